#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QStatusBar>

#include "document/gui/file_commands.h"
#include "document/gui/frmDXF.h"
#include "display/blink.h"
#include "display/gui/install.h"
#include "display/gui/picture_widget.h"
#include "display/gui/redraw_timers.h"
#include "display/redraw.h"
#include "display/targets.h"
#include "display/view.h"
#include "document/gui/picture_window.h"
#include "document/picture_commands.h"
#include "editing/gui/drawing_input.h"
#include "editing/gui/frm_properties.h"
#include "editing/keys.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "shell/bands.h"
#include "shell/frm_main.h"
#include "shell/frm_statistics.h"
#include "shell/recent_files.h"
#include "shell/shell_windows.h"
#include "support/gui/main_window_host.h"
#include "support/shell_hooks.h"

namespace shell {
namespace {

MainWindow* the_window = nullptr;

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The main window as the subsystems' windows see it.
class WindowHost : public support::MainWindowHost {
 public:
  explicit WindowHost(MainWindow& w) : w_(w) {}

  QWidget* window() const override { return &w_; }
  QWidget* drawing() const override { return w_.picDrawing(); }
  QStringList band_names() const override { return w_.abMain().band_names(); }
  QWidget* band(const QString& name) const override { return w_.abMain().band(name); }
  void host_window(const QString& band, QWidget* window) override { w_.abMain().host_window(band, window); }
  void set_band_visible(const QString& band, bool visible) override { w_.abMain().set_band_visible(band, visible); }
  // The connections reach the window itself, never this host: band events
  // still come while the window's parts go, after the host is gone.
  void watch_bands(QObject* context, BandWatcher changed) override {
    MainWindow* w = &w_;
    QObject::connect(&w_.abMain(), &ToolbarControl::bandOpen, context,
                     [w, changed](const QString& name) { changed(name, w->abMain().band(name), true); });
    QObject::connect(&w_.abMain(), &ToolbarControl::bandClose, context,
                     [w, changed](const QString& name) { changed(name, w->abMain().band(name), false); });
  }

 private:
  MainWindow& w_;
};

// The core's tool states and status texts, shown on the real window.
class WindowHooks : public support::ShellHooks {
 public:
  explicit WindowHooks(MainWindow& w) : w_(w) {}

  void set_tool_enabled(const std::string& tool, bool enabled) override {
    // A tool with nothing behind it in this build stays disabled.
    if (QAction* a = w_.abMain().tool(q(tool))) a->setEnabled(enabled && frmMain::tool_has_handler(tool));
  }
  bool tool_enabled(const std::string& tool) const override {
    QAction* a = w_.abMain().tool(q(tool));
    return a && a->isEnabled();
  }
  void set_tool_checked(const std::string& tool, bool checked) override {
    if (QAction* a = w_.abMain().tool(q(tool))) a->setChecked(checked);
  }
  bool tool_checked(const std::string& tool) const override {
    QAction* a = w_.abMain().tool(q(tool));
    return a && a->isChecked();
  }
  void set_prompt(const std::string& text) override { w_.panel(2)->setText(q(text)); }
  std::string prompt() const override { return w_.panel(2)->text().toStdString(); }
  void set_status_panel(int panel, const std::string& text) override {
    if (panel >= 1 && panel <= 5) w_.panel(panel)->setText(q(text));
  }
  std::string status_panel(int panel) const override {
    return panel >= 1 && panel <= 5 ? w_.panel(panel)->text().toStdString() : std::string();
  }
  void set_statistics(const std::string& entities, const std::string& paths, const std::string& zoom) override {
    w_.set_statistics(q(entities), q(paths), q(zoom));
  }
  void show_properties(const std::vector<int>& entities) override {
    ShellHooks::show_properties(entities);
    if (auto* f = frmProperties::find(&w_)) f->show_entities(entities);
  }
  void select_property_entity(int entity) override {
    ShellHooks::select_property_entity(entity);
    if (auto* f = frmProperties::find(&w_)) f->select_entity(entity);
  }
  void drawing_redrawn() override {
    ShellHooks::drawing_redrawn();
    if (auto* f = frmProperties::find(&w_)) f->follow_drawing();
  }
  void add_recent_file(const std::string& path) override { frmMain::add_MRU_file(path); }
  void update_status_bar() override { Tesk37_A::update_status_bar(); }
  void update_title() override { Tesk37_A::update_title(); }
  void request_redraw() override { frmMain::redrawscreen(nullptr, true, true, true); }
  void blink_path_row(int row, int32_t colour, float radius) override {
    ShellHooks::blink_path_row(row, colour, radius);
    Utilities::DrawPathSegmentBlink(row, display::ScreenProxy(), static_cast<float>(colour), radius);
  }
  void blink_path_group(int group) override {
    ShellHooks::blink_path_group(group);
    Utilities::BlinkPath(static_cast<int16_t>(group), display::ScreenProxy());
  }
  // Start-up messages stay in the status bar, one after the other, until the
  // status bar shows another message (a tool's tip, say).
  void print_on_main_window(const std::string& text) override {
    ShellHooks::print_on_main_window(text);
    QString shown;
    for (const auto& line : printed()) shown += (shown.isEmpty() ? "" : "   ") + q(line);
    w_.statusBar()->showMessage(shown);
  }

 private:
  MainWindow& w_;
};

// VB key codes of the keys the main window handles itself.
int16_t vb_key(int qt_key) {
  switch (qt_key) {
    case Qt::Key_F1: return 112;
    case Qt::Key_F3: return 114;
    case Qt::Key_F12: return 123;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

// The character code of a key press as the command keys take it (0: none):
// Ctrl with a letter gives its control character, Tab 9, Enter 13, Esc 27,
// otherwise the character typed.
int16_t key_ascii(const QKeyEvent* event) {
  const Qt::KeyboardModifiers m = event->modifiers();
  const int key = event->key();
  if (m & Qt::AltModifier) return 0;
  if (m & Qt::ControlModifier)
    return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<int16_t>(key - Qt::Key_A + 1) : int16_t{0};
  switch (key) {
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127)
    return static_cast<int16_t>(text[0].unicode());
  return 0;
}

void run_by_name(const std::string& name) { frmMain::run_procedure(name); }

// Whether w lies in the main window itself: in its own widgets, a docked
// band, or a band floated off it.  A dialog over the window is a window of
// its own, with its own access keys.
bool within(const QWidget* w, const QWidget* main) {
  const QWidget* top = w->window();
  if (top == main) return true;
  const auto* dock = qobject_cast<const QDockWidget*>(top);
  return dock && dock->parentWidget() == main;
}

// The menu titles' access keys (Alt+F for "&File", ...) open their menus
// whatever else in the window carries the same key: a docked tool window's
// labels ("&Font Name:" of the text tool) would otherwise take every other
// press of it, and Alt+F S would type into the text tool.
class MenuKeysFirst : public QObject {
 public:
  explicit MenuKeysFirst(QMainWindow& window) : QObject(&window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    QMenuBar* bar = window_.menuBar();
    if (!w || w == bar || !within(w, &window_)) return false;
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    for (QAction* title : bar->actions()) {
      if (!title->menu() || !title->isVisible() || !title->isEnabled()) continue;
      if (QKeySequence::mnemonic(title->text()) != key) continue;
      window_.activateWindow();
      bar->setActiveAction(title);
      return true;
    }
    return false;
  }

 private:
  QMainWindow& window_;
};

// The drawing picture's key presses go to its own handler (Enter is a click
// there) and stop there, so that the main window does not see them again.
class PictureKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    int16_t ascii = key_ascii(static_cast<QKeyEvent*>(event));
    if (ascii == 0) return false;
    frmMain::picDrawing_KeyPress(ascii, run_by_name);
    return true;
  }
};

int16_t vb_shift(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

}  // namespace

MainWindow* main_window() { return the_window; }

MainWindow::MainWindow() {
  setObjectName("frmMain");
  setWindowTitle("Ferrowen 2013");
  abMain_ = new ToolbarControl(this);
  abMain_->build_default_layout();
  connect(abMain_, &ToolbarControl::toolClick, this, &MainWindow::run_tool);

  picDrawing_ = new display::PictureWidget(this);
  picDrawing_->setObjectName("picDrawing");
  picDrawing_->setFocusPolicy(Qt::StrongFocus);
  picDrawing_->installEventFilter(new PictureKeys(picDrawing_));
  setCentralWidget(picDrawing_);
  document::accept_file_drops(picDrawing_);
  document::install_dxf_import_window(this);
  display::set_screen_picture(picDrawing_);
  timers_ = new display::RedrawTimers(this);
  document::install_picture_window(this);
  display::install_display_commands(this);
  host_ = std::make_unique<WindowHost>(*this);
  editing::install_drawing_input(*host_, run_by_name, frmMain::Form_KeyUp);
  add_picture_commands();

  auto* sb = new QStatusBar(this);
  sb->setObjectName("sbStatusBar");
  setStatusBar(sb);
  const int widths[5] = {220, 0, 110, 110, 110};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QString("panel%1").arg(i + 1));
    if (widths[i]) panels_[i]->setMinimumWidth(widths[i]);
    sb->addWidget(panels_[i], widths[i] ? 0 : 1);
  }

  qApp->installEventFilter(new MenuKeysFirst(*this));

  install_shell_windows();
  // The property window, made whenever its band opens, lists the selection
  // of the moment.
  set_tool_window("barProperties", "frmProperties",
                  [] {
                    auto* f = new frmProperties;
                    f->show_entities(support::shell().properties());
                    return static_cast<QWidget*>(f);
                  },
                  false);
  // The statistics window shows the last figures of the status refresh.
  set_tool_window("barStatistics", "frmStatistics",
                  [] {
                    auto* w = new frmStatistics;
                    if (MainWindow* m = main_window()) m->show_statistics_in(w);
                    return static_cast<QWidget*>(w);
                  },
                  false);
  connect_band_events(*this, *abMain_, *picDrawing_);

  for (const QString& name : abMain_->tool_names())
    abMain_->tool(name)->setEnabled(frmMain::tool_has_handler(name.toStdString()));

  the_window = this;
  support::set_main_window_host(host_.get());
  hooks_ = std::make_unique<WindowHooks>(*this);
  support::set_shell(hooks_.get());
  // The bands the built-in layout opens have their windows from the start.
  attach_tool_windows(true);
}

// The picture commands are items of the File menu alone, not tools of the
// toolbar control: no toolbar offers them and no layout file names them.
// They follow the print items.
void MainWindow::add_picture_commands() {
  auto* file = qobject_cast<QMenu*>(abMain_->band("miFile"));
  QAction* preview = abMain_->tool("miPrintPreview");
  if (!file || !preview) return;
  const QList<QAction*> items = file->actions();
  const qsizetype at = items.indexOf(preview);
  QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
  auto* save = new QAction("Save Pic&ture", this);
  save->setObjectName("mnuFileSavePic");
  connect(save, &QAction::triggered, this, [] { frmMain::mnuFileSavePic_Click(); });
  auto* view = new QAction("View Pi&cture...", this);
  view->setObjectName("mnuFileViewPic");
  connect(view, &QAction::triggered, this, [] { frmMain::mnuFileViewPic_Click(); });
  file->insertAction(before, save);
  file->insertAction(before, view);
}

frmStatistics* MainWindow::statistics() const {
  return qobject_cast<frmStatistics*>(abMain_->hosted_window("barStatistics"));
}
QLabel* MainWindow::lblEntities() const { return statistics() ? statistics()->lblEntities : nullptr; }
QLabel* MainWindow::lblToolPaths() const { return statistics() ? statistics()->lblToolPaths : nullptr; }
QLabel* MainWindow::lblZoomLevel() const { return statistics() ? statistics()->lblZoomLevel : nullptr; }

void MainWindow::show_statistics_in(frmStatistics* window) {
  if (window) window->set_figures(figures_[0], figures_[1], figures_[2]);
}

void MainWindow::set_statistics(const QString& entities, const QString& paths, const QString& zoom) {
  figures_ = {entities, paths, zoom};
  show_statistics_in(statistics());
}

void MainWindow::run_tool(const QString& name) {
  QPointer<QWidget> before = focusWidget();
  frmMain::abMain_ToolClick(name.toStdString());
  // The drawing takes the keys again after a command (its keys, Enter as a
  // click), unless the command put the focus somewhere of its own (the text
  // tool's text box).
  if (unloaded_ || name == "miText") return;
  QWidget* after = focusWidget();
  if (after && after != before.data() && after != picDrawing_) return;
  picDrawing_->TakeFocus();
}

MainWindow::~MainWindow() {
  if (the_window == this) {
    support::set_shell(nullptr);
    display::set_screen_picture(nullptr);
    support::set_main_window_host(nullptr);
    the_window = nullptr;
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The picture has its new size by now.
  frmMain::Form_Resize();
  frmMain::abMain_Resize();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (unloaded_) return event->accept();
  int16_t cancel = 0;
  frmMain::Form_QueryUnload(cancel, 0);
  if (cancel) return event->ignore();
  Form_Unload();
  event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (int16_t ascii = key_ascii(event)) {
    frmMain::Form_KeyPress(ascii, run_by_name);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
  if (int16_t key = vb_key(event->key())) {
    frmMain::Form_KeyUp(key, vb_shift(event->modifiers()));
    return;
  }
  QMainWindow::keyReleaseEvent(event);
}

}  // namespace shell
