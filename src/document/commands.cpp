#include "document/commands.h"

#include <filesystem>
#include <system_error>

#include "document/clipboard.h"
#include "document/drawing_file.h"
#include "document/drawing_reactions.h"
#include "document/dxf_import.h"
#include "document/file_state.h"
#include "document/setup.h"
#include "document/undo.h"
#include "document/view_switches.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/file_dialogs.h"
#include "support/helpers.h"
#include "support/ui.h"

namespace fs = std::filesystem;

namespace frmMain {

namespace {

bool folder_exists(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(platform::resolve_path(dir), ec);
}

// Removes a file when it exists (a name in any letter case).
void remove_file(const std::string& name) {
  const std::string real = platform::resolve_path(name);
  std::error_code ec;
  if (fs::is_regular_file(real, ec) && !fs::remove(real, ec) && ec) throw std::system_error(ec, real);
}

struct DrawingName {
  std::string folder, file;
};

// The folder and the drawing file a name chosen in Save As is written as:
// the save dialog's ".cdm" is the drawing file's ".CDM", and a file that
// is on the disk in another letter case keeps its own name, so that the
// name on screen is the one on the disk.  A file of the very name typed is
// that file, even where others differ from it only in letter case
// (plate.cdm beside PLATE.CDM).
DrawingName drawing_name(const std::string& chosen) {
  DrawingName n;
  const std::string typed = Tesk37_X::QualifyFileName(n.folder, chosen, "CDM");
  n.file = document::drawing_file_name(typed);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(n.folder + typed, ec))) {
    n.file = typed;
    return n;
  }
  const fs::path on_disk = support::file_written(n.folder + n.file);
  if (fs::exists(fs::symlink_status(on_disk, ec))) n.file = on_disk.filename().string();
  return n;
}

}  // namespace

bool safe_EXIT(bool frmunloading, const std::function<void()>& file_exit) {
  try {
    if (!drawing_changed()) {
      if (frmunloading && file_exit) file_exit();
      return true;
    }
    auto& t = model::tables();
    t.drawingsaved = 0;
    switch (support::msg_box("Drawing not saved! Save now?", support::MsgButtons::YesNoCancel,
                             support::MsgIcon::Information)) {
      case support::MsgResult::No: return true;
      case support::MsgResult::Yes:
        smart_save();
        // Saved: the close, or the open that asked, goes on.
        return t.drawingsaved != 0;
      default: return false;
    }
  } catch (...) {
    HuntERR31::Report("frmMain.safe_EXIT(frmunloading)", {frmunloading});
    // Whatever failed, the drawing is kept.
    return false;
  }
}

void smart_save() {
  if (!document::file_state().currentfile.empty())
    save_Drawing();
  else
    save_file_As();
}

void save_file_As() {
  auto& s = document::file_state();
  try {
    std::string proposed = s.currentfile.empty() && !s.DXFFileName.empty() ? s.DXFFileName : s.currentfile;
    DrawingName n;
    for (;;) {
      s.chosenpath = DlgSaveFile::DlgSaveFile(s.drawingdir, proposed, "Save As", "Drawing Files (*.cdm)|*.cdm",
                                              [](const std::string& chosen) {
                                                support::SaveTargets pair;
                                                if (chosen.find('*') != std::string::npos) return pair;
                                                const DrawingName n = drawing_name(chosen);
                                                pair.files = {n.folder + n.file};
                                                // A path file another drawing names too is
                                                // asked about in its own words, below.
                                                if (!shares_path_file(n.folder + n.file))
                                                  pair.files.push_back(document::path_file_name(n.folder + n.file));
                                                return pair;
                                              });
      if (s.chosenpath.empty() || s.chosenpath.find('*') != std::string::npos) return;
      n = drawing_name(s.chosenpath);
      if (may_change_shared_path_file(n.folder + n.file, "Save As")) break;
      proposed = s.chosenpath;  // No: back to the dialog, where the user was
    }
    s.chosenpath = n.folder + n.file;
    s.drawingdir = n.folder;
    s.currentfile = n.file;
    s.selectedname = n.file;
    s.selecteddir = n.folder;
    save_Drawing(SharedPaths::Agreed);
  } catch (...) {
    HuntERR31::Report("frmMain.save_file_As");
  }
}

void select_file() {
  auto& s = document::file_state();
  const std::string start = folder_exists(s.drawingdir) ? s.drawingdir : s.programdir;
  s.chosenpath = support::ui().open_file_dialog(start, "*.CDM", "Drawing File Selector");
  if (s.chosenpath.empty()) return;
  std::string folder = s.selecteddir;
  s.selectedname = Tesk37_X::QualifyFileName(folder, s.chosenpath, "CDM");
  s.selecteddir = folder;
}

void new_drawing() {
  auto& t = model::tables();
  auto& s = document::file_state();
  auto& react = document::drawing_reactions();
  Tesk37_A::disable_undo();
  document::react(react.unselect_all);
  Clear_Paste();
  Update_menu_checks();
  t.segcount = 0;
  // The paths go with the entities, before the setup's defaults are
  // copied: should the copy fail, no path is left without its drawing.
  t.pathcount = 0;
  s.currentfile.clear();
  (void)Tesk37_A::grow_seg_arrays(0);
  t.drawingsaved = -1;
  t.savedsegcount = t.segcount;
  t.savedpathcount = 0;
  applydefaults();
  document::react(react.reset_marker);
  Utilities::ResetUndo();
  document::react(react.refresh_properties);
}

void mnuFileRevert_Click() {
  auto& s = document::file_state();
  try {
    if (s.currentfile.empty()) return;
    s.selecteddir = s.drawingdir;
    s.selectedname = s.currentfile;
    load_Drawing(LoadFor::Revert);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileRevert_Click");
  }
}

void mnuFileImport_Click() {
  try {
    auto& w = document::dxf_import();
    w.Form_Load();
    w.OpenDXFFile();
    if (auto& show = document::show_dxf_import_window()) show();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileImport_Click");
  }
}

void mnuFileSave_Click() {
  try {
    smart_save();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileSave_Click");
  }
}

void mnuFileSaveAs_Click() {
  try {
    save_file_As();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileSaveAs_Click");
  }
}

void mnuFileDelete_Click() {
  auto& s = document::file_state();
  const std::string keep = s.currentfile;
  try {
    select_file();
    if (!s.chosenpath.empty()) {
      // Asked before anything goes: the path file of another drawing too.
      const bool paths_go = may_remove_shared_path_file(s.chosenpath);
      remove_file(s.chosenpath);
      // The path file would otherwise come back with a new drawing of that name.
      if (paths_go) remove_file(document::path_file_name(s.chosenpath));
    }
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFileDelete_Click");
  }
  s.currentfile = keep;
}

}  // namespace frmMain
