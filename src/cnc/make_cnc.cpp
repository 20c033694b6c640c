#include "cnc/make_cnc.h"

#include <set>

#include "cnc/program_writer.h"
#include "document/cnc_output.h"
#include "document/drawing_file.h"
#include "document/file_state.h"
#include "document/setup.h"
#include "document/undo.h"
#include "model/attributes.h"
#include "model/tables.h"
#include "model/tools.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/file_dialogs.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/ui.h"

namespace cnc {
namespace {

// The tools the paths call that the tool chest does not hold (a slot
// without a name: deleted, or never filled in this chest), each with the
// paths it placed: "Tool #3 (2 paths), Tool #5 (1 path)", "" when none.  A
// program would call them with no name and no size.
std::string tools_not_in_chest() {
  const auto& t = model::tables();
  std::set<int> slots;
  for (int row = 1; row <= t.pathcount; ++row) slots.insert(model::path_tool(t.psattr[row]));
  std::string missing;
  for (const int slot : slots) {
    if (!model::tool_slot_free(slot)) continue;
    missing += (missing.empty() ? "" : ", ") + model::tool_in_messages(slot) + " (" +
               model::paths_text(model::paths_placed_with(slot)) + ")";
  }
  return missing;
}

// The first path row holding a value a drawing does not hold (a tool of
// any size once placed rows beyond it), 0 when none: Save refuses such a
// drawing, and a program of it would send the machine there.
int first_row_beyond_drawing() {
  const auto& t = model::tables();
  for (int row = 1; row <= t.pathcount; ++row)
    for (const float v : {t.psx0[row], t.psy0[row], t.psx1[row], t.psy1[row], t.psxc[row], t.psyc[row], t.psz[row],
                          t.psfeed[row]})
      if (!support::drawing_holds(v)) return row;
  return 0;
}

// Make CNC Mill File and Make CNC Lathe File.
void make_and_show(const std::string& kind) {
  Tesk37_A::disable_undo();
  if (model::tables().pathcount == 0) {
    int answer = 0;
    Tesk37_A::ask_user("No Path Segments Placed!", 1, answer);
    return;
  }
  if (!frmMain::make_cnc(kind)) return;
  if (auto& show = make_cnc_hooks().show_program) show(output_dir() + cncfilename());
}

}  // namespace

std::string command_caption(const std::string& kind) {
  return kind == "Lathe" ? "Make CNC Lathe File" : "Make CNC File";
}

MakeCncHooks& make_cnc_hooks() {
  static MakeCncHooks* p = support::module_instance<MakeCncHooks>();
  return *p;
}

}  // namespace cnc

namespace frmMain {

bool make_cnc(const std::string& kind) {
  try {
    if (const std::string missing = cnc::tools_not_in_chest(); !missing.empty()) {
      int answer = 0;
      Tesk37_A::ask_user("No CNC file written: the paths call tools that are not in the tool chest: " + missing +
                             ".\nAdd them in CAM > Select Tool first.",
                         1, answer);
      return false;
    }
    if (const int row = cnc::first_row_beyond_drawing(); row > 0) {
      support::msg_box("No CNC file written: a value of path element " + std::to_string(row) + " is " +
                           support::outside_drawing_range() + ", and Save would refuse the drawing for it.",
                       support::MsgButtons::OK, support::MsgIcon::Exclamation,
                       cnc::command_caption(kind));
      return false;
    }
    auto& t = model::tables();
    if (drawing_changed()) {
      // Declining the save writes the program from the unsaved drawing; the
      // drawing still counts as changed, so closing will ask again.
      t.drawingsaved = 0;
      int answer = 0;
      Tesk37_A::ask_user("Drawing not saved! Save now?", 3, answer);
      if (answer == 3) return false;
      if (answer == 1 && document::setup_hooks().smart_save) document::setup_hooks().smart_save();
    }
    const auto& s = document::file_state();
    if (s.currentfile.empty()) {
      int answer = 0;
      Tesk37_A::ask_user("No CNC file written: the drawing has no name yet. Save the drawing first.", 1, answer);
      return false;
    }
    std::string dir;
    cnc::cncfilename() = Tesk37_X::QualifyFileName(dir, s.currentfile, ".CNC");
    // A drawing saved under a name ending in ".cnc" would have its program
    // written over itself.
    if (support::same_file(cnc::output_dir() + cnc::cncfilename(), s.drawingdir + s.currentfile)) {
      int answer = 0;
      Tesk37_A::ask_user("No CNC file written: " + cnc::cncfilename() +
                             " is the name of the drawing file itself. Save the drawing under a name ending in "
                             "\".CDM\" (File > Save As) first.",
                         1, answer);
      return false;
    }
    try {
      WriteCncFinish(kind);
    } catch (const support::VbError& e) {
      // The writer's refusal of what the table holds (an arc whose ends lie
      // on two circles, a cutting move without a feed) is a message for the
      // user, under the command that wrote: nothing was written.
      if (!HuntERR31::IsAppError(e.Number)) throw;
      support::msg_box(e.Description, support::MsgButtons::OK, support::MsgIcon::Exclamation,
                       cnc::command_caption(kind));
      return false;
    }
    return true;
  } catch (...) {
    HuntERR31::Report("frmMain.make_cnc(kind$)", {kind});
    return false;
  }
}

void mnuCAMMakeCNCFile_Click() {
  try {
    cnc::make_and_show("Mill");
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMMakeCNCFile_Click");
  }
}

void mnuCAMMakeCNCLatheFile_Click() {
  try {
    cnc::make_and_show("Lathe");
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMMakeCNCLatheFile_Click");
  }
}

void mnuCAMBrowseCNCFile_Click() {
  try {
    auto& s = document::cnc_output();
    auto& files = document::file_state();
    const std::string chosen = support::ui().open_file_dialog(files.drawingdir, "*.CNC", "CNC File Selector");
    if (chosen.empty()) return;
    std::string dir;
    const std::string name = Tesk37_X::QualifyFileName(dir, chosen, ".CNC");
    s.cncoutputpath = dir;
    // The name now ends in ".CNC"; on disk it may be written in any case.
    if (auto& show = cnc::make_cnc_hooks().show_program) show(platform::resolve_path(s.cncoutputpath + name));
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMBrowseCNCFile_Click");
  }
}

}  // namespace frmMain
