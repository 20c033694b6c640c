/*
 * Hands the main window pairs of a procedure name and the function to run for it; a static flag,
 * set before the first registration, makes every later call return at once.
 */
#include "shell/shell_windows.h"

#include <string>

#include "shell/dlg_title_block.h"
#include "shell/frm_main.h"
#include "shell/help.h"
#include "shell/layouts.h"
#include "shell/recent_files.h"

namespace shell {

void install_shell_windows() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  frmMain::register_procedure("frmMain.mnuOptionsDrawTitleBlock_Click", frmMain::mnuOptionsDrawTitleBlock_Click);
  frmMain::register_procedure("frmMain.LoadLayout", [] { frmMain::LoadLayout(""); });
  frmMain::register_procedure("frmMain.SaveLayoutAs", frmMain::SaveLayoutAs);
  frmMain::register_procedure("abMain.Customize", frmMain::Customize);
  frmMain::register_procedure("frmMain.mnuHelpContents_Click", frmMain::mnuHelpContents_Click);
  frmMain::register_procedure("frmMain.mnuHelpIndex_Click", frmMain::mnuHelpIndex_Click);
  frmMain::register_procedure("frmMain.mnuAboutFerrowen_Click", frmMain::mnuAboutFerrowen_Click);
  // The lambda holds its own copy of n, so OpenRecentFile3 still asks for entry 3 after the loop
  // has ended.
  for (int n = 1; n <= 9; ++n)
    frmMain::register_procedure("frmMain.OpenRecentFile" + std::to_string(n), [n] { frmMain::open_recent_file(n); });
}

}  // namespace shell
