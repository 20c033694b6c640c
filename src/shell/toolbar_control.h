#pragma once
// The main window's menus, toolbars and docked bands as one control: every
// tool has a name ("miOpen", "VGrid", ...) and is one QAction shared by its
// menu item and its toolbar button, with enabled, checked, visible and
// caption states; every band (a menu, a toolbar or a docked window) has a
// name.  A click on any tool is one signal carrying the tool's name.
//
// Bands are the menus, the toolbars, the docked tool-window bands
// ("barStatistics", "barText", "barProperties", each holding the window of
// its tool "frmStatistics", "frmText", "frmProperties" while that window is
// loaded) and the object-snap pop-up menu "OSnapMenu".  A toolbar or docked
// band opening or closing (by the program, the user's close box, the
// toolbar area's context menu or the customise dialog) is one bandOpen or
// bandClose signal once it has settled: a band that is hidden and shown
// again in one go (floated, say) neither closes nor opens.
//
// Layout files ("*.tb3") are text of our own format, one item a line:
//
//   FERROWEN LAYOUT 1
//   tool <name> checked=<0|1> visible=<0|1> caption=<text to the line end>
//   bartool <toolbar> <tool> shown=<0|1>
//   band <name> visible=<0|1>
//   state <hex of QMainWindow::saveState()>
//
// "bartool" says whether a toolbar shows the button of one of its tools
// (the customise dialog takes buttons off a toolbar and puts them back; the
// tool itself and its menu item stay).  Lines for tools or bands the
// control does not have are skipped; tools and bands without a line keep
// their states; without a "state" line the arrangement stays as it is.
// Enabled states are not kept: the program sets them from what it can do.
// A file whose first line is not the header, or whose "state" is not an
// arrangement, is not a layout and changes nothing.
#include <QHash>
#include <QSize>
#include <QEvent>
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
  // A tool of a band found by its key (the snap kinds "93", "94", "103",
  // "105", "107" of "OSnapMenu"); nullptr when there is none.
  QAction* tool_by_key(const QString& band_name, const QString& key) const;
  // The tool's selector value (0 or not 0, kept with the built-in layout).
  static int selector(const QAction* tool);
  // Bands: "miFile" ... "miHelp" (menus), "OSnapMenu", the toolbars
  // ("Standard", "Draw", "View", "CAM", "Options") and the docked bands.
  QWidget* band(const QString& name) const;
  QStringList band_names() const;
  // The toolbars and docked bands, which the user opens and closes.
  QStringList toolbar_and_dock_names() const;
  void set_band_visible(const QString& name, bool visible);
  // True while the band is open (shown, or to be shown with the window).
  bool band_open(const QString& name) const;
  // Docks a window into a docked band (the band keeps its name); nullptr
  // takes the hosted window out and unloads it.
  void host_window(const QString& band_name, QWidget* window);
  // The window a docked band hosts; nullptr when it hosts nothing.
  QWidget* hosted_window(const QString& band_name) const;
  // Gives a docked band a size (that of the window it is to show).
  void size_band(const QString& band_name, QSize size);
  // Re-arranges the bands and the client area at once.
  void recalc_layout();

  // The tools a toolbar can show, in their order, and whether it shows one.
  QStringList bar_tools(const QString& bar) const;
  bool bar_tool_shown(const QString& bar, const QString& tool) const;
  void set_bar_tool_shown(const QString& bar, const QString& tool, bool shown);

  // Writes the layout, replacing the file only once the new one is
  // complete; throws std::system_error (the file's name and the reason)
  // when it cannot be written, and the old file stays.
  void save_layout(const QString& path) const;
  // Reads a layout; false when the file is missing or not a layout.
  // Throws platform::FileRefused (its message naming the file) when it is
  // no plain file (a pipe, a device, a folder) or too large to be one.
  bool load_layout(const QString& path);

  // Drops every tool (at unload, after the layout save).
  void clear_tools();

 signals:
  // A tool was clicked (its checked state is left as it was: the command
  // decides what its tool shows).
  void toolClick(const QString& name);
  void bandOpen(const QString& name);
  void bandClose(const QString& name);
  // A docked band was docked into another area, or was floated or docked
  // again (a toolbar too).
  void bandDock(const QString& name);
  void bandMove(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* add_tool(QMenu* menu, QToolBar* bar, const QString& name, const QString& caption, bool checkable);
  QMenu* add_menu(const QString& name, const QString& title);
  QToolBar* add_toolbar(const QString& name, const QString& title);
  QDockWidget* add_dock(const QString& name, const QString& title, Qt::DockWidgetArea area, bool visible);
  void watch_band(QWidget* band, const QString& name);
  // Emits bandOpen or bandClose when a band's open state has changed.
  void settle_band(const QString& name);
  void settle_all_bands_quietly();

  QMainWindow* window_;
  QHash<QString, QAction*> tools_;
  QStringList tool_order_;
  QHash<QString, QWidget*> bands_;
  QStringList band_order_;
  QHash<QString, bool> open_;           // settled open state of toolbars and docks
  QHash<QString, QStringList> bar_tools_;  // every tool a toolbar can show
  bool loading_ = false;                // no band events while a layout loads
};

}  // namespace shell
