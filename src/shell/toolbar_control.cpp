/*
 * Builds the main window's menus, toolbars, docks and tools from the tables below, and saves and
 * restores their arrangement as a text layout. Bands and tools are kept in maps by object name,
 * with separate lists for their order, and build_default_layout fills these before the lookups can
 * find anything. A click on a tool goes out as toolClick, and changes to bands go out as bandOpen,
 * bandClose, bandMove and bandDock. For toolbars and docks, open_ holds the last settled
 * visibility, which tells a real change from a passing one. While load_layout runs, loading_ keeps
 * the signals of toolbars and docks back.
 */
#include "shell/toolbar_control.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTextStream>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

#include <string_view>

#include "editing/pick_commands.h"
#include "platform/replace_together.h"
#include "platform/text_file.h"

namespace shell {
namespace {

// First line of a saved layout; load_layout turns away a file that starts with anything else, so
// changing this text shuts out the layouts users already have.
constexpr const char* kHeader = "FERROWEN LAYOUT 1";
// A layout is a few dozen lines; a file many times that is none.
constexpr platform::ReadLimit kLayoutRead{1u << 20, "a layout file"};

// One tool of the built-in layout.  menu: the menu band it sits in ("" none;
// "OSnapMenu" the Object Snap submenu of Options); bar: the toolbar band it
// also sits on ("" none); short_text: the toolbar button's text.
struct ToolDef {
  const char* menu;
  const char* bar;
  // Object name, key in tools_ and second word of a "tool" line in the layout file, so it must be
  // unique and hold no blanks.
  const char* name;
  const char* caption;
  const char* short_text;
  bool checkable;
  // Puts a separator before the tool in its menu only; toolbars get none.
  bool separator_before;
};

// Menu order and captions follow the usual desktop CAD arrangement.
const ToolDef kTools[] = {
    // File
    {"miFile", "Standard", "miNew", "&New", "New", false, false},
    {"miFile", "Standard", "miOpen", "&Open...", "Open", false, false},
    {"miFile", "", "miReverttoSaved", "&Revert to Saved", "", false, false},
    {"miFile", "", "miImportDXFfile", "&Import DXF File...", "", false, true},
    {"miFile", "Standard", "miSave", "&Save", "Save", false, true},
    {"miFile", "", "miSaveAs", "Save &As...", "", false, false},
    {"miFile", "", "miDeleteFile", "&Delete File...", "", false, false},
    {"miFile", "Standard", "miPrintPicture", "&Print...", "Print", false, true},
    {"miFile", "", "miPrintPreview", "Print Pre&view", "", false, false},
    {"miFile", "", "miRecentFile1", "&1", "", false, true},
    {"miFile", "", "miRecentFile2", "&2", "", false, false},
    {"miFile", "", "miRecentFile3", "&3", "", false, false},
    {"miFile", "", "miRecentFile4", "&4", "", false, false},
    {"miFile", "", "miRecentFile5", "&5", "", false, false},
    {"miFile", "", "miRecentFile6", "&6", "", false, false},
    {"miFile", "", "miRecentFile7", "&7", "", false, false},
    {"miFile", "", "miRecentFile8", "&8", "", false, false},
    {"miFile", "", "miRecentFile9", "&9", "", false, false},
    {"miFile", "", "miExit", "E&xit", "", false, true},
    // Edit
    {"miEdit", "Standard", "miUndo", "&Undo", "Undo", false, false},
    {"miEdit", "Standard", "miRedo", "&Redo", "Redo", false, false},
    {"miEdit", "Options", "miEditSegsOrPaths", "Edit Tool Pat&hs", "Edit Paths", true, true},
    {"miEdit", "", "miDelete", "&Delete", "", false, true},
    {"miEdit", "Standard", "miCut", "Cu&t", "Cut", false, false},
    {"miEdit", "Standard", "miCopy", "&Copy", "Copy", false, false},
    {"miEdit", "Standard", "miPaste", "&Paste", "Paste", false, false},
    {"miEdit", "", "miFlipArc", "&Flip Arc", "", false, true},
    {"miEdit", "", "miRevArcDir", "Re&verse Arc Direction", "", false, false},
    {"miEdit", "", "miJoinEndpoints", "&Join End Points", "", false, false},
    {"miEdit", "", "miJoinEndPtsArc", "Join End Points with &Arc", "", false, false},
    {"miEdit", "", "miMoveEndpoints", "&Move End Point", "", false, false},
    {"miEdit", "", "miBreakSegment", "&Break Segment", "", false, false},
    {"miEdit", "", "miDeleteVertex", "Remove Verte&x", "", false, false},
    {"miEdit", "", "miChangeRadius", "Chan&ge Radius", "", false, false},
    {"miEdit", "", "miAddFillet", "Add Fi&llet", "", false, false},
    {"miEdit", "", "miTrimEntity", "Trim Entit&y", "", false, false},
    {"miEdit", "", "miMoveProfile", "M&ove Profile", "", false, true},
    {"miEdit", "", "miMirror", "Mi&rror...", "", false, false},
    {"miEdit", "", "miRotate", "Rotat&e...", "", false, false},
    {"miEdit", "", "miScaleDrawing", "&Scale Drawing...", "", false, false},
    {"miEdit", "", "miSetOrigin", "Set &Origin", "", false, false},
    {"miEdit", "", "miEnterPosition", "E&nter Position...", "", false, false},
    {"miEdit", "", "miEntityInfo", "Entity &Information", "", false, false},
    {"miEdit", "", "miCleanupDrawing", "Clean Up Dra&wing...", "", false, false},
    {"miEdit", "", "miRevPath", "Reverse &Path Direction", "", false, true},
    {"miEdit", "", "miVisible", "Make Paths &Visible", "", false, false},
    {"miEdit", "", "miInvisible", "Make Paths &Invisible", "", false, false},
    // Draw
    {"miDraw", "Draw", "miSelect", "&Select", "Select", true, false},
    {"miDraw", "Draw", "miUnselect", "&Unselect", "Unselect", true, false},
    {"miDraw", "", "miSelectContiguous", "Select &Contiguous", "", false, false},
    {"miDraw", "", "miUnselectContiguous", "Unselect C&ontiguous", "", false, false},
    {"miDraw", "", "miSelectAll", "Select &All", "", false, false},
    {"miDraw", "", "miUnselectAll", "U&nselect All", "", false, false},
    {"miDraw", "Draw", "miLine", "&Line", "Line", true, true},
    {"miDraw", "Draw", "miRectangle", "&Rectangle", "Rectangle", true, false},
    {"miDraw", "Draw", "miArc3P", "Arc &3 Points", "Arc 3P", true, false},
    {"miDraw", "Draw", "miArcC+2P", "Arc C&enter + 2 Points", "Arc C+2P", true, false},
    {"miDraw", "Draw", "miCircle3P", "Circle 3 &Points", "Circle 3P", true, false},
    {"miDraw", "Draw", "miCircleC+1P", "Circle Center + 1 Poin&t", "Circle C+1P", true, false},
    {"miDraw", "", "miBoltCircle", "&Bolt Circle...", "", false, true},
    {"miDraw", "", "miText", "Te&xt...", "", false, false},
    {"miDraw", "", "miMeasureDist", "&Measure Distance", "", false, true},
    {"miDraw", "", "miToolChest", "Tool C&hest...", "", false, false},
    // View
    {"miView", "View", "miReDraw", "&Redraw", "Redraw", false, false},
    {"miView", "", "miCenter", "&Center", "", false, false},
    {"miView", "View", "miZoomIn", "Zoom &In", "Zoom In", false, false},
    {"miView", "View", "miZoomOut", "Zoom &Out", "Zoom Out", false, false},
    {"miView", "View", "miZoomWindow", "Zoom &Window", "Window", false, false},
    {"miView", "", "miZoomExtents", "Zoom &Extents", "", false, false},
    {"miView", "View", "miFullView", "&Full View", "Full View", false, false},
    {"miView", "View", "miPan", "&Pan", "Pan", true, false},
    {"miView", "", "miShowPartTemplate", "Show Part &Template", "", true, true},
    {"miView", "", "miShowEndMarkers", "Show End &Markers", "", true, false},
    {"miView", "", "miShowToolPaths", "Show Tool Pat&hs", "", true, false},
    {"miView", "", "miToolRadiusOutline", "Tool Ra&dius Outline", "", true, false},
    // CAM
    {"miCAM", "", "miSelectTool", "Select &Tool...", "", false, false},
    {"miCAM", "", "miPocketingSpecs", "Pocketing/Profiling &Specs", "Pocketing Specs.", false, true},
    {"miCAM", "", "miVerify/AcceptPocket", "Verify/Accept &Pocket", "", false, false},
    {"miCAM", "", "miVerify/AcceptIsland", "Verify/Accept &Island", "", false, false},
    {"miCAM", "", "miRoughCutPocket", "&Rough Cut Pocket", "", false, false},
    {"miCAM", "", "miGougeAvoidance", "&Gouge Avoidance", "", false, false},
    {"miCAM", "CAM", "miPlaceOnePathSegment", "Place &One Path Segment", "Place Path", false, true},
    {"miCAM", "", "miPlaceFinishPath", "Place &Finish Path", "", false, false},
    {"miCAM", "", "miQuickPlace", "&Quick Place Paths", "", false, false},
    {"miCAM", "", "miAddMachineCycle", "Add &Machine Cycle...", "", false, false},
    {"miCAM", "", "miUndoLastPlace", "&Undo Last Place", "", false, false},
    {"miCAM", "", "miEditPath/Cycle", "&Edit Path/Cycle...", "", false, false},
    {"miCAM", "", "miClearAllPaths", "Clear &All Paths", "", false, false},
    {"miCAM", "CAM", "miMakeCNCFile", "Make &CNC File", "Make CNC", false, true},
    {"miCAM", "", "miMakeCNCLatheFile", "Make CNC &Lathe File", "", false, false},
    {"miCAM", "", "miBrowseCNCFile", "&Browse CNC File...", "", false, false},
    // Options
    {"miOptions", "", "miDrawingTitleBlock", "Drawing &Title Block...", "", false, false},
    {"miOptions", "", "miG-codeControlSetup", "&G-code Control Setup...", "", false, false},
    {"miOptions", "", "miGrid/SnapSelections", "Grid/&Snap Selections...", "", false, false},
    {"miOptions", "", "miPrinterOptions", "&Printer Options...", "", false, false},
    {"miOptions", "", "miSaveAsDefault", "Save as &Default", "", false, true},
    {"miOptions", "", "miReverttoSavedDefaults", "&Revert to Saved Defaults", "", false, false},
    {"miOptions", "", "miLoadSetup", "&Load Setup...", "", false, false},
    {"miOptions", "", "miSaveSetup", "Sa&ve Setup", "", false, false},
    {"miOptions", "", "miSaveSetupAs", "Save Setup &As...", "", false, false},
    {"miOptions", "", "miLoadLayout", "Load La&yout...", "", false, true},
    {"miOptions", "", "miSaveLayoutAs", "Save Layout As...", "", false, false},
    {"miOptions", "", "miCustomize", "&Customize...", "", false, false},
    {"OSnapMenu", "", "miOSnapEndpoints", "&End Points", "", true, false},
    {"OSnapMenu", "", "miOSnapCenter", "&Center", "", true, false},
    {"OSnapMenu", "", "miOSnapMidpoint", "&Midpoint", "", true, false},
    {"OSnapMenu", "", "miOSnapQuadrant", "&Quadrant", "", true, false},
    {"OSnapMenu", "", "miOSnapPerpendicular", "&Perpendicular", "", true, false},
    {"OSnapMenu", "", "miOSnapEndpointsSingle", "End Point (next pick only)", "", false, true},
    {"OSnapMenu", "", "miOSnapCenterSingle", "Center (next pick only)", "", false, false},
    {"OSnapMenu", "", "miOSnapMidpointSingle", "Midpoint (next pick only)", "", false, false},
    {"OSnapMenu", "", "miOSnapQuadrantSingle", "Quadrant (next pick only)", "", false, false},
    {"OSnapMenu", "", "miOSnapPerpendicularSingle", "Perpendicular (next pick only)", "", false, false},
    {"", "Options", "VGrid", "Visual Grid", "Grid", true, false},
    {"", "Options", "CGrid", "Cursor Grid Snap", "Snap", true, false},
    {"", "Options", "OSnap", "Object Snap", "OSnap", true, false},
    // Help
    {"miHelp", "", "miContents", "&Contents", "", false, false},
    {"miHelp", "", "miSearchforHelpon", "&Search for Help On...", "", false, false},
    {"miHelp", "", "miAboutFerrowenMill", "&About Ferrowen Mill", "", false, true},
};

// Menu bar order. The entry "miOptions" must stay, because build_default_layout hangs the snap
// submenu on it without checking the lookup.
const struct {
  const char* name;
  const char* title;
} kMenus[] = {{"miFile", "&File"}, {"miEdit", "&Edit"},       {"miDraw", "&Draw"}, {"miView", "&View"},
              {"miCAM", "&CAM"},   {"miOptions", "&Options"}, {"miHelp", "&Help"}};

// The snap menu's tools: the configured kinds (selector 0, shown while
// object snap is on, found by the keys of their kinds) and the kinds for
// the next pick only (shown while it is off).
const struct {
  const char* name;
  // Stored as the action's "key" property for tool_by_key; a tool whose key is empty cannot be
  // found that way.
  const char* key;
  int selector;
} kSnapTools[] = {
    {"miOSnapEndpoints", "93", 0},         {"miOSnapCenter", "94", 0},          {"miOSnapMidpoint", "103", 0},
    {"miOSnapQuadrant", "107", 0},         {"miOSnapPerpendicular", "105", 0},  {"miOSnapEndpointsSingle", "", 1},
    {"miOSnapCenterSingle", "", 1},        {"miOSnapMidpointSingle", "", 1},    {"miOSnapQuadrantSingle", "", 1},
    {"miOSnapPerpendicularSingle", "", 1},
};

// The docked tool-window bands, where they dock and whether the built-in
// layout shows them (the text tool's starts closed).
const struct {
  // Also the dock's object name, by which Qt matches docks when it restores a saved window state;
  // a renamed dock loses its saved place.
  const char* name;
  const char* title;
  Qt::DockWidgetArea area;
  bool visible;
} kDocks[] = {{"barStatistics", "Statistics", Qt::RightDockWidgetArea, true},
              {"barText", "Text", Qt::BottomDockWidgetArea, false},
              {"barProperties", "Properties", Qt::RightDockWidgetArea, true}};

// Toolbars in the order they are added; build_default_layout starts the second row at the one
// named "View", so moving that entry moves the row break.
const struct {
  const char* name;
  const char* title;
} kBars[] = {{"Standard", "Standard"}, {"Draw", "Draw"}, {"View", "View"}, {"CAM", "CAM"}, {"Options", "Options"}};

QString flag(bool on) { return on ? "1" : "0"; }

}  // namespace

// The window is also the QObject parent, so it deletes this control. No bands exist until
// build_default_layout is called.
ToolbarControl::ToolbarControl(QMainWindow* window) : QObject(window), window_(window) {}

// A menu goes into bands_ but not into open_, so it is not watched for showing and hiding, and
// band_open answers false for it.
QMenu* ToolbarControl::add_menu(const QString& name, const QString& title) {
  QMenu* menu = window_->menuBar()->addMenu(title);
  menu->setObjectName(name);
  bands_.insert(name, menu);
  band_order_ << name;
  return menu;
}

QToolBar* ToolbarControl::add_toolbar(const QString& name, const QString& title) {
  QToolBar* bar = window_->addToolBar(title);
  bar->setObjectName(name);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Fires both when the bar starts to float and when it docks again. The test of loading_ keeps
  // restoreState from passing for a move by the user.
  connect(bar, &QToolBar::topLevelChanged, this, [this, name] {
    if (!loading_) emit bandMove(name);
  });
  bands_.insert(name, bar);
  band_order_ << name;
  // Comes after the insert into bands_, because settle_all_bands_quietly looks up each watched
  // name there and uses the result without a null test.
  watch_band(bar, name);
  return bar;
}

QDockWidget* ToolbarControl::add_dock(const QString& name, const QString& title, Qt::DockWidgetArea area,
                                      bool visible) {
  auto* dock = new QDockWidget(title, window_);
  dock->setObjectName(name);
  window_->addDockWidget(area, dock);
  // Set before watch_band installs the event filter, so the starting visibility is recorded as the
  // known state and not reported as a change.
  dock->setVisible(visible);
  connect(dock, &QDockWidget::dockLocationChanged, this, [this, name] {
    if (!loading_) emit bandDock(name);
  });
  connect(dock, &QDockWidget::topLevelChanged, this, [this, name] {
    if (!loading_) emit bandMove(name);
  });
  bands_.insert(name, dock);
  band_order_ << name;
  watch_band(dock, name);
  return dock;
}

void ToolbarControl::watch_band(QWidget* band, const QString& name) {
  // isHidden tells whether the band itself was hidden. isVisible would be false for every band as
  // long as the main window is not shown.
  open_.insert(name, !band->isHidden());
  band->installEventFilter(this);
}

// Only looks on: the event always goes to the base class. ShowToParent and HideToParent also
// arrive while the main window itself is hidden, so changes made before it appears are noticed
// too.
bool ToolbarControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
    // Settle once the change is complete: floating a band hides and shows
    // it again within one call.
    const QString name = watched->objectName();
    QMetaObject::invokeMethod(this, [this, name] { settle_band(name); }, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

// Compares the band's present visibility with the recorded one and signals only a difference.
// Floating an open band queues two calls, one for the hide and one for the show; both run when the
// band is open again, find true equal to true, and emit nothing.
void ToolbarControl::settle_band(const QString& name) {
  QWidget* b = band(name);
  if (!b || !open_.contains(name)) return;
  const bool open = !b->isHidden();
  if (open == open_.value(name)) return;
  // Recorded even while loading, so that a change made by a layout is not reported later as if the
  // user had made it.
  open_[name] = open;
  if (loading_) return;
  if (open) emit bandOpen(name); else emit bandClose(name);
}

// Takes the present state of every watched band as known. Calls to settle_band queued during a
// load run only after loading_ is false again; this makes them find no difference and stay silent.
void ToolbarControl::settle_all_bands_quietly() {
  for (auto it = open_.begin(); it != open_.end(); ++it) it.value() = !bands_.value(it.key())->isHidden();
}

// Makes one action shared by its menu and its toolbar, so enabling, checking or hiding it acts on
// both. The action belongs to the window and starts disabled; either menu or bar may be null.
QAction* ToolbarControl::add_tool(QMenu* menu, QToolBar* bar, const QString& name, const QString& caption,
                                  bool checkable) {
  auto* a = new QAction(caption, window_);
  a->setObjectName(name);
  a->setCheckable(checkable);
  a->setEnabled(false);
  connect(a, &QAction::triggered, this, [this, a, name] {
    // A click does not toggle the tool by itself.
    if (a->isCheckable()) {
      // Qt has already flipped the check mark when triggered arrives, so it is flipped back with
      // the action's signals blocked. If VGrid is off and gets clicked, the receiver of toolClick
      // still reads it as off and has to set the new state itself.
      QSignalBlocker block(a);
      a->setChecked(!a->isChecked());
    }
    emit toolClick(name);
  });
  if (menu) menu->addAction(a);
  if (bar) {
    bar->addAction(a);
    // Keeps the bar's full order, including tools later taken off it; set_bar_tool_shown needs it
    // to find a tool's old place.
    bar_tools_[bar->objectName()] << name;
  }
  tools_.insert(name, a);
  tool_order_ << name;
  return a;
}

// The order of steps matters: menus, the snap submenu and toolbars come first because the tools
// look up their bands by name, and the snap properties and hidden slots follow because they look
// up the tools. Meant for one call, as nothing here removes what an earlier call added.
void ToolbarControl::build_default_layout() {
  for (const auto& m : kMenus) add_menu(m.name, m.title);
  QMenu* snap = static_cast<QMenu*>(bands_.value("miOptions"))->addMenu("&Object Snap");
  snap->setObjectName("OSnapMenu");
  // Registered by hand because add_menu would put it on the menu bar; with this entry, tools whose
  // menu is "OSnapMenu" are found like the rest.
  bands_.insert("OSnapMenu", snap);
  band_order_ << "OSnapMenu";
  // This menu is not in open_, so its bandOpen and bandClose come straight from the popup, each
  // time it drops down, and do not depend on loading_.
  connect(snap, &QMenu::aboutToShow, this, [this] { emit bandOpen("OSnapMenu"); });
  connect(snap, &QMenu::aboutToHide, this, [this] { emit bandClose("OSnapMenu"); });
  for (const auto& b : kBars) {
    // Two rows: file, edit and draw tools above, view, CAM and switches below.
    if (QString(b.name) == "View") window_->addToolBarBreak();
    add_toolbar(b.name, b.title);
  }

  for (const auto& t : kTools) {
    // An empty name gives null, which add_tool takes as "not in a menu"; VGrid, for example, sits
    // on the Options bar only.
    QMenu* menu = *t.menu ? static_cast<QMenu*>(bands_.value(t.menu)) : nullptr;
    QToolBar* bar = *t.bar ? static_cast<QToolBar*>(bands_.value(t.bar)) : nullptr;
    if (menu && t.separator_before) menu->addSeparator();
    QAction* a = add_tool(menu, bar, t.name, t.caption, t.checkable);
    // Text-only buttons show the icon text. Where none is set, Qt derives it from the caption
    // without its ampersand and dots; once set, it stays when a layout changes the caption.
    if (*t.short_text) a->setIconText(t.short_text);
  }
  for (const auto& t : kSnapTools) {
    // Used without a null test, so every name in kSnapTools must also stand in kTools.
    QAction* a = tools_.value(t.name);
    a->setProperty("selector", t.selector);
    a->setProperty("key", QString(t.key));
  }
  // The snap menu also drops down from the object-snap switch.
  if (auto* options = static_cast<QToolBar*>(bands_.value("Options")))
    if (auto* button = qobject_cast<QToolButton*>(options->widgetForAction(tools_.value("OSnap")))) {
      button->setMenu(snap);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  // Until the recent-file list gives them captions, its slots stay hidden.
  for (int i = 1; i <= 9; ++i) tools_.value(QString("miRecentFile%1").arg(i))->setVisible(false);
  // The edit target starts as the drawing: the path-only tools are hidden.
  for (const std::string& name : editing::edit_target_tools(editing::EditTarget::Paths))
    if (QAction* a = tools_.value(QString::fromStdString(name))) a->setVisible(false);

  for (const auto& d : kDocks) add_dock(d.name, d.title, d.area, d.visible);
}

// Gives null for an unknown name, which callers have to test.
QAction* ToolbarControl::tool(const QString& name) const { return tools_.value(name, nullptr); }
QStringList ToolbarControl::tool_names() const { return tool_order_; }
QWidget* ToolbarControl::band(const QString& name) const { return bands_.value(name, nullptr); }
QStringList ToolbarControl::band_names() const { return band_order_; }

// Searches the actions now on the band and returns the first match: "OSnapMenu" with "94" gives
// miOSnapCenter. An empty key is refused first, because separators and tools without a key read as
// empty text and would match.
QAction* ToolbarControl::tool_by_key(const QString& band_name, const QString& key) const {
  QWidget* b = band(band_name);
  if (!b || key.isEmpty()) return nullptr;
  for (QAction* a : b->actions())
    if (a->property("key").toString() == key) return a;
  return nullptr;
}

// A tool without the property, and a null tool, also give 0, so 0 alone does not prove that a tool
// is one of the configured snap kinds.
int ToolbarControl::selector(const QAction* tool) { return tool ? tool->property("selector").toInt() : 0; }

// Menus drop out because only toolbars and docks have an entry in open_; the rest keep the order
// in which they were added.
QStringList ToolbarControl::toolbar_and_dock_names() const {
  QStringList names;
  for (const QString& name : band_order_)
    if (open_.contains(name)) names << name;
  return names;
}

void ToolbarControl::set_band_visible(const QString& name, bool visible) {
  if (QWidget* b = band(name)) {
    // A menu is hidden through its entry in the parent menu or menu bar; calling setVisible on the
    // QMenu itself would pop it up as a window.
    if (qobject_cast<QMenu*>(b)) {
      static_cast<QMenu*>(b)->menuAction()->setVisible(visible);
      return;
    }
    b->setVisible(visible);
    // Settles at once, so bandOpen or bandClose goes out before this returns, unless a layout is
    // loading. The call queued by the event filter then finds nothing left to report.
    settle_band(name);
  }
}

// Answers from the recorded state, which can lag behind the widget until a queued settle_band has
// run. Menus and unknown names give false.
bool ToolbarControl::band_open(const QString& name) const { return open_.value(name, false); }

// Puts w into the dock, which becomes its parent. If the name is not a dock's, nothing happens and
// w stays with the caller.
void ToolbarControl::host_window(const QString& band_name, QWidget* w) {
  auto* dock = qobject_cast<QDockWidget*>(band(band_name));
  if (!dock) return;
  QWidget* old = dock->widget();
  // Hosting the same window again must stop here, or the window would be deleted below while still
  // in use.
  if (old == w) return;
  dock->setWidget(w);
  // Deleted from the event loop, not at once, since the call may come from the old window's own
  // code. Pointers to it must not be kept.
  if (old) old->deleteLater();
}

QWidget* ToolbarControl::hosted_window(const QString& band_name) const {
  auto* dock = qobject_cast<QDockWidget*>(band(band_name));
  return dock ? dock->widget() : nullptr;
}

void ToolbarControl::size_band(const QString& band_name, QSize size) {
  auto* dock = qobject_cast<QDockWidget*>(band(band_name));
  if (!dock) return;
  // A floating dock is a window of its own and takes the size directly; a docked one shares space
  // with its neighbours and must be sized through the main window.
  if (dock->isFloating()) {
    dock->resize(size);
    return;
  }
  recalc_layout();  // the band's place first, then its size
  // resizeDocks works in one direction per call, hence one call for the width and one for the
  // height. The size is a request: the limits of the dock and its neighbours can make the result
  // differ.
  window_->resizeDocks({dock}, {size.width()}, Qt::Horizontal);
  window_->resizeDocks({dock}, {size.height()}, Qt::Vertical);
  recalc_layout();
}

// Invalidating drops the cached sizes and activating lays the window out now, so that the code
// that follows does not work with old positions.
void ToolbarControl::recalc_layout() {
  if (QLayout* l = window_->layout()) {
    l->invalidate();
    l->activate();
  }
}

// Lists the bar's tools in their built-in order, including those taken off it; bar_tool_shown
// tells which are on it.
QStringList ToolbarControl::bar_tools(const QString& bar) const { return bar_tools_.value(bar); }

bool ToolbarControl::bar_tool_shown(const QString& bar, const QString& tool) const {
  auto* b = qobject_cast<QToolBar*>(band(bar));
  QAction* a = this->tool(tool);
  // Tests whether the bar holds the action, not whether the action is visible: a tool hidden with
  // setVisible(false) still counts as shown here.
  return b && a && b->actions().contains(a);
}

// Takes a tool off its bar or puts it back. Nothing happens for an unknown bar or tool, for a tool
// that was not added to this bar, or when the state is already as asked.
void ToolbarControl::set_bar_tool_shown(const QString& bar, const QString& tool, bool shown) {
  auto* b = qobject_cast<QToolBar*>(band(bar));
  QAction* a = this->tool(tool);
  const QStringList& order = bar_tools_[bar];
  const qsizetype at = order.indexOf(tool);
  if (!b || !a || at < 0 || bar_tool_shown(bar, tool) == shown) return;
  if (!shown) {
    // Only the button goes; the action lives on in its menu and in tools_.
    b->removeAction(a);
    return;
  }
  // Back in its place: before the next of the bar's tools that is shown.
  QAction* before = nullptr;
  // Example: Standard starts with miNew, miOpen, miSave, miPrintPicture. With miOpen and miSave
  // both off, showing miOpen starts at index 2, skips miSave and stops at miPrintPicture. If no
  // later tool is on the bar, before stays null and insertAction appends.
  for (qsizetype i = at + 1; i < order.size() && !before; ++i)
    if (QAction* next = this->tool(order[i]); next && b->actions().contains(next)) before = next;
  b->insertAction(before, a);
}

// Writes one line per item, its kind first, such as "tool miLine checked=0 visible=1
// caption=&Line". The words and field names must match what load_layout looks for.
void ToolbarControl::save_layout(const QString& path) const {
  QString text;
  QTextStream out(&text);
  out << kHeader << "\n";
  for (const QString& name : tool_order_) {
    QAction* a = tools_.value(name);
    // The caption comes last because it can hold blanks and is read to the end of the line; a
    // field written after it would be taken as part of it.
    out << "tool " << name << " checked=" << flag(a->isChecked()) << " visible=" << flag(a->isVisible())
        << " caption=" << a->text() << "\n";
  }
  for (const QString& bar : band_order_)
    for (const QString& name : bar_tools_.value(bar))
      out << "bartool " << bar << " " << name << " shown=" << flag(bar_tool_shown(bar, name)) << "\n";
  for (const QString& name : band_order_) {
    QWidget* b = bands_.value(name);
    if (qobject_cast<QMenu*>(b)) continue;
    out << "band " << name << " visible=" << flag(!b->isHidden()) << "\n";
  }
  // Hex keeps Qt's binary window state in one word on one line. It identifies toolbars and docks
  // by their object names.
  out << "state " << window_->saveState().toHex() << "\n";
  out.flush();
  // Written beside the old layout and renamed over it only when complete,
  // as drawings are: a full disk never leaves an empty layout behind.
  const QByteArray bytes = text.toUtf8();
  platform::write_file_atomic(path.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Returns false for a file that cannot be read, has the wrong first line or holds a window state
// Qt does not accept; a FileRefused goes on to the caller. Unknown names and kinds of line are
// passed over, so a layout need not match the present set of tools.
bool ToolbarControl::load_layout(const QString& path) {
  platform::FileBytes bytes;
  try {
    bytes = platform::read_bytes(path.toStdString(), kLayoutRead);
  } catch (const platform::FileRefused&) {
    throw;
  } catch (const std::system_error&) {
    return false;
  }
  // The views own no text, so bytes must stay alive until the lines have been copied into QStrings
  // below.
  const std::vector<std::string_view> text = platform::split_lines(bytes);
  if (text.empty() || QString::fromUtf8(text.front().data(), qsizetype(text.front().size())).trimmed() != kHeader)
    return false;
  QStringList lines;
  for (size_t k = 1; k < text.size(); ++k) lines << QString::fromUtf8(text[k].data(), qsizetype(text[k].size()));

  // Ends the quiet time on every way out, including the early return. The bands are settled before
  // the flag is cleared, so that event calls still queued find nothing new.
  struct Loading {
    ToolbarControl& c;
    explicit Loading(ToolbarControl& control) : c(control) { c.loading_ = true; }
    ~Loading() {
      c.settle_all_bands_quietly();
      c.loading_ = false;
    }
  } loading(*this);
  // The arrangement first: when it is not one, nothing has changed yet.
  for (const QString& line : lines)
    if (line.section(' ', 0, 0) == "state" && !window_->restoreState(QByteArray::fromHex(line.section(' ', 1, 1).toLatin1())))
      return false;
  // This pass follows restoreState, so where a "band" line disagrees with the window state about
  // visibility, the line wins.
  for (const QString& line : lines) {
    const QString kind = line.section(' ', 0, 0);
    const QString name = line.section(' ', 1, 1);
    // Finds " key=" and returns the word after it. For "visible" the value starts at + 7 + 2, past
    // the blank, the name and the equals sign. The first match counts, so similar text inside a
    // caption does no harm as long as the real field stands before it. A missing field gives an
    // empty string.
    auto field = [&line](const QString& key) {
      const qsizetype at = line.indexOf(" " + key + "=");
      if (at < 0) return QString();
      const qsizetype from = at + key.size() + 2;
      if (key == "caption") return line.mid(from);  // to the line end, blanks included
      return line.mid(from).section(' ', 0, 0);
    };
    if (kind == "tool") {
      QAction* a = tool(name);
      if (!a) continue;
      // setChecked does not emit triggered, so no toolClick goes out. A missing field leaves the
      // tool unchecked, while a missing "visible" below leaves it shown.
      if (a->isCheckable()) a->setChecked(field("checked") == "1");
      a->setVisible(field("visible") != "0");
      // Tested separately because field gives the same empty text for a missing caption and an
      // empty one; only a missing one keeps the present caption.
      if (line.contains(" caption=")) a->setText(field("caption"));
    } else if (kind == "bartool") {
      // Here the second word is the bar and the third the tool.
      set_bar_tool_shown(name, line.section(' ', 2, 2), field("shown") != "0");
    } else if (kind == "band") {
      set_band_visible(name, field("visible") != "0");
    }
  }
  return true;
}

// The tools can no longer be looked up once this returns, but the actions themselves go later,
// from the event loop, so a tool's own click may lead here.
void ToolbarControl::clear_tools() {
  for (QAction* a : std::as_const(tools_)) a->deleteLater();
  tools_.clear();
  tool_order_.clear();
}

}  // namespace shell
