#pragma once
// The main window: the drawing picture in the middle, the menus, toolbars
// and bands of its toolbar control around it, the status bar below (panel 1
// the drawing's name, 2 the prompt or status text, 3 to 5 the cursor
// coordinates) and the docked tool windows (statistics: entities, tool
// paths, zoom level).
#include <QLabel>
#include <QMainWindow>
#include <array>
#include <memory>

#include "support/gui/main_window_host.h"
#include "support/shell_hooks.h"

#include "shell/toolbar_control.h"

namespace display {
class PictureWidget;
class RedrawTimers;
}  // namespace display

class frmStatistics;

namespace shell {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  ToolbarControl& abMain() { return *abMain_; }
  display::PictureWidget* picDrawing() const { return picDrawing_; }
  // Status-bar panels 1 to 5.
  QLabel* panel(int n) const { return panels_.at(n - 1); }
  // The statistics window while its band hosts one (nullptr otherwise).
  frmStatistics* statistics() const;
  QLabel* lblEntities() const;
  QLabel* lblToolPaths() const;
  QLabel* lblZoomLevel() const;
  // Writes the last figures of the status refresh into a new statistics
  // window (and keeps doing so while it is there).
  void show_statistics_in(frmStatistics* window);
  void set_statistics(const QString& entities, const QString& paths, const QString& zoom);

  // True once the unload sequence ran (it runs once).
  bool unloaded() const { return unloaded_; }
  // The unload sequence (layout save, system-parameters question, ...).
  void Form_Unload();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A tool click: the command, then the keyboard focus back to the drawing.
  void run_tool(const QString& name);

  ToolbarControl* abMain_;
  display::PictureWidget* picDrawing_;
  display::RedrawTimers* timers_;
  std::array<QLabel*, 5> panels_{};
  std::array<QString, 3> figures_{"0", "0", "0"};
  bool unloaded_ = false;

  void add_picture_commands();
  std::unique_ptr<support::MainWindowHost> host_;
  std::unique_ptr<support::ShellHooks> hooks_;
};

// The one main window while it exists (nullptr before and after).
MainWindow* main_window();

}  // namespace shell
