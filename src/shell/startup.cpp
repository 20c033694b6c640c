// Start-up: from a bare process to the idle main window.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <optional>

#include "display/draw.h"
#include "display/state.h"
#include "display/view.h"
#include "document/clipboard.h"
#include "document/cnc_output.h"
#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/file_state.h"
#include "document/number_formats.h"
#include "document/setup.h"
#include "document/undo.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/help.h"
#include "shell/recent_files.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"

namespace frmMain {
namespace {

bool tool_checked(const char* name) {
  QAction* a = shell::main_window()->abMain().tool(name);
  return a && a->isChecked();
}

// The setup file the defaults file names is in neither its own folder nor
// the program folder (load_setup has told the user).
bool setup_file_missing() {
  const auto& s = document::file_state();
  return !s.setupname.empty() && !MWin32API::FileExists(platform::resolve_path(s.setupdir + s.setupname));
}

}  // namespace

std::string Caption() { return std::string("Ferrowen 2013 - Version ") + FERROWEN_VERSION; }

bool Main(const std::string& command_line) {
  auto& s = document::file_state();
  auto& prog = document::cnc_output();
  auto& fmt = document::number_formats();
  // Number-format defaults; the post-processor file may replace the CNC pair.
  fmt.inchreadoutformat = "##0.0000";
  fmt.mmreadoutformat = "####0.0000";
  fmt.inchcncformat = "##0.0####";
  fmt.mmcncformat = "####0.0###";
  // The tables start with rows 0 to 10 (model::Tables).
  prog.axismap = "XYZIJK";

  std::string cmd = command_line;
  if (cmd.size() >= 2 && cmd.front() == '"' && cmd.back() == '"') cmd = cmd.substr(1, cmd.size() - 2);

  // While the settings are read, the post-processor reader prints what it
  // finds wrong onto the main window rather than stopping start-up with a
  // box; once they are read (or their reading failed) it shows boxes again.
  struct StartingUp {
    StartingUp() { support::shell().set_starting_up(true); }
    ~StartingUp() { support::shell().set_starting_up(false); }
  };
  std::optional<StartingUp> starting_up(std::in_place);
  s.programdir = platform::program_dir();
  s.drawingdir = s.programdir + "CNC/";

  // What a setup read or a setup command asks of the other modules.
  auto& hooks = document::setup_hooks();
  hooks.set_display_colors = [] { Tesk37_A::set_display_colors(true); };
  hooks.full_view = [](int keep) { Tesk37_A::full_view(static_cast<int16_t>(keep)); };
  hooks.recover = recover;
  hooks.smart_save = smart_save;
  hooks.update_menu_checks = Update_menu_checks;

  const bool setup_read = load_defaults("Start-up");
  if (!setup_read && setup_file_missing()) return false;
  applydefaults();
  readcfg();
  recover();
  new_drawing();
  set_num_formats();
  // A setup refused (the user was told which line): the program runs
  // without one, and exit does not ask to save settings nobody changed.
  // Whatever saves them later asks before it replaces the refused file.
  if (!setup_read) document::file_state().systemparamschanged = 0;
  starting_up.reset();

  editing::AppState().pendingaction(editing::paNone);
  MWin32API::SetBusyPointer(0);
  editing::AppState().DrawMode(editing::dmNone);
  Update_menu_checks();
  Tesk37_A::disable_undo();
  Clear_Paste();
  Utilities::ResetUndo();

  if (cmd.size() > 1) {
    s.selectedname = Tesk37_X::QualifyFileName(s.selecteddir, cmd, ".CDM");
    if (!MWin32API::FileExists(s.selecteddir + s.selectedname)) {
      // A drawing named on the command line that is not there: start untitled.
      s.currentfile.clear();
      cmd.clear();
    }
  }
  if (cmd.size() > 1) {
    load_Drawing();
    Tesk37_A::update_title();
  }
  return true;
}

bool Form_Load(const std::string& command_line) {
  try {
    if (!Main(command_line)) return false;
    auto& s = document::file_state();
    auto& vs = document::view_settings();
    LoadLayout(s.programdir + "Layout.tb3");
    // The switches as the layout left their tools.
    vs.osnapenabled = tool_checked("OSnap") ? -1 : 0;
    editing::AppState().RevertOSnapFeatures();
    vs.visualgridf = tool_checked("VGrid") ? 1 : 0;
    vs.cursorgridf = tool_checked("CGrid") ? 1 : 0;
    editing::main_fields().EditPaths = tool_checked("miEditSegsOrPaths") ? -1 : 0;
    load_MRU_list();
    if (!command_line.empty()) add_MRU_file(s.drawingdir + s.currentfile);
    Tesk37_A::full_view(0);
  } catch (...) {
    HuntERR31::Report("frmMain.Form_Load");
  }
  return true;
}

bool Form_Initialize(const std::string& command_line) {
  auto* w = shell::main_window();
  if (!Form_Load(command_line)) return false;
  std::unique_ptr<frmSplash> splash;
  try {
    w->setWindowTitle(QString::fromStdString(Caption()));
    // Terms of use not accepted: the program ends without a word.
    if (!check_terms_of_use()) return false;
    // A staged redraw still queued by the load sequence is dropped.
    display::main_fields().TaskQueueState = display::TQ_IDLE;
    Utilities::InitUndoBuffer();
    support::shell().set_tool_enabled("miUndo", false);
    support::shell().set_tool_enabled("miRedo", false);
    editing::AppState().DrawMode(editing::dmNone);
    Tesk37_A::update_title();
    Tesk37_A::update_status_bar();
    splash = std::make_unique<frmSplash>();
    splash->show();
    splash->repaint();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect avail = screen->availableGeometry();
      if (w->width() < 0.8 * avail.width()) w->resize(static_cast<int>(0.8 * avail.width()),
                                                      static_cast<int>(0.8 * avail.height()));
    }
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    // The splash stays its time while window events go on.
    QEventLoop wait;
    QTimer::singleShot(static_cast<int>(shell::splash_seconds() * 1000), &wait, &QEventLoop::quit);
    wait.exec();
    w->show();
    // The window has its maximised size once its resize events ran.
    QApplication::processEvents();
    Tesk37_A::full_view(0);
    QApplication::processEvents();
  } catch (...) {
    HuntERR31::Report("frmMain.Form_Initialize");
    w->show();
  }
  return true;
}

}  // namespace frmMain
