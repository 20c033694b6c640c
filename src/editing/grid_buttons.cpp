#include "editing/grid_buttons.h"

#include "document/settings.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace frmMain {

void UpdateGridButtons() {
  try {
    const auto& s = document::settings();
    support::shell().set_tool_checked("VGrid", s.visualgridf != 0);
    support::shell().set_tool_checked("CGrid", s.cursorgridf != 0);
  } catch (...) {
    HuntERR31::PassOn("frmMain.UpdateGridButtons");
  }
}

}  // namespace frmMain
