#pragma once
// The main window's menus, toolbars and docked bands as one control: every
// tool has a name ("miOpen", "VGrid", ...) and is one QAction shared by its
// menu item and its toolbar button, with enabled, checked, visible and
// caption states; every band (a menu, a toolbar or a docked window) has a
// name.  A click on any tool is one signal carrying the tool's name.
//
// Layout files ("*.tb3") are text of our own format, one item a line:
//
//   FERROWEN LAYOUT 1
//   tool <name> checked=<0|1> visible=<0|1> caption=<text to the line end>
//   band <name> visible=<0|1>
//   state <hex of QMainWindow::saveState()>
//
// Lines for tools or bands the control does not have are skipped; tools and
// bands without a line keep their states; without a "state" line the
// arrangement stays as it is.  Enabled states are not kept: the program
// sets them from what it can do.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace shell {

class ToolbarControl : public QObject {
  Q_OBJECT

 public:
  explicit ToolbarControl(QMainWindow* window);

  // The built-in layout: the menus File, Edit, Draw, View, CAM, Options and
  // Help, the toolbars, and the docked bands.  Every tool starts disabled.
  void build_default_layout();

  // The tool of that name, nullptr when there is none.
  QAction* tool(const QString& name) const;
  QStringList tool_names() const;
  // Bands: "miFile" ... "miHelp" (menus), the toolbars, "barStatistics",
  // "barText", "barProperties".
  QWidget* band(const QString& name) const;
  QStringList band_names() const;
  void set_band_visible(const QString& name, bool visible);
  // Docks a window into a docked band (the band keeps its name).
  void host_window(const QString& band_name, QWidget* window);

  // Writes the layout; false when the file cannot be written.
  bool save_layout(const QString& path) const;
  // Reads a layout; false when the file is missing or not a layout.
  bool load_layout(const QString& path);

  // Drops every tool (at unload, after the layout save).
  void clear_tools();

 signals:
  // A tool was clicked (its checked state is left as it was: the command
  // decides what its tool shows).
  void toolClick(const QString& name);
  void bandOpen(const QString& name);
  void bandClose(const QString& name);

 private:
  QAction* add_tool(QMenu* menu, QToolBar* bar, const QString& name, const QString& caption, bool checkable);
  QMenu* add_menu(const QString& name, const QString& title);
  QToolBar* add_toolbar(const QString& name, const QString& title);

  QMainWindow* window_;
  QHash<QString, QAction*> tools_;
  QStringList tool_order_;
  QHash<QString, QWidget*> bands_;
  QStringList band_order_;
};

}  // namespace shell
