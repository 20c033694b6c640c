// The dispatch of tool clicks: every menu item and toolbar button arrives
// here by its name and runs the main-window procedure behind it.
//
// HOW TO WIRE A COMMAND
//   1. Find its tool in kToolTable below; it names the procedure to run
//      ("miOpen" -> "frmMain.mnuFileOpen_Click").  A pick command's tool
//      and procedure are in its row of editing/pick_commands.cpp instead.
//   2. Register the procedure with the function that implements it: a
//      subsystem's command in its gui/install.cpp through
//      support::register_procedure, a command of the shell itself in
//      own_procedures() below, e.g.
//      {"frmMain.mnuFileOpen_Click", frmMain::mnuFileOpen_Click}.
//   That is all: the tool becomes enabled (a tool whose procedure is not
//   registered stays disabled) and the repeat keys (F3/F12), Delete and F1
//   find the procedure by the same name.
#include <QAction>
#include <functional>
#include <map>

#include "display/zoom.h"
#include "document/commands.h"
#include "document/gui/file_commands.h"
#include "document/setup.h"
#include "document/undo_commands.h"
#include "editing/gui/path_commands.h"
#include "editing/pick_commands.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/procedures.h"
#include "toolpath/gui/dlgEditPath.h"
#include "toolpath/gui/dlgSelectCycle.h"
#include "toolpath/gui/dlgToolPrms.h"
#include "toolpath/gui/frmFinishPath.h"
#include "toolpath/path_queries.h"

namespace frmMain {
namespace {

using Procedure = std::function<void()>;

void toggle_edit_target();
void update_osnap(int16_t toggle, int32_t kind) { editing::AppState().UpdateOSnapFeature(toggle, kind); }

// The main-window procedures the shell builds itself, by name.
const std::map<std::string, Procedure>& own_procedures() {
  static const std::map<std::string, Procedure> p = {
      // File
      {"frmMain.mnuFileExit_Click", file_EXIT},
      {"frmMain.mnuFileNew_Click", smart_New},
      {"frmMain.mnuFileOpen_Click", mnuFileOpen_Click},
      {"frmMain.mnuFileRevert_Click", mnuFileRevert_Click},
      {"frmMain.mnuFileImport_Click", mnuFileImport_Click},
      {"frmMain.mnuFileSave_Click", mnuFileSave_Click},
      {"frmMain.mnuFileSaveAs_Click", mnuFileSaveAs_Click},
      {"frmMain.mnuFileDelete_Click", mnuFileDelete_Click},
      // Edit
      {"frmMain.mnuEditUndo_Click", Undo_Last_Change},  // Edit > Undo only takes back the last change
      {"frmMain.Redo_Last_Change", Redo_Last_Change},
      {"frmMain.ToggleEditTarget", toggle_edit_target},
      {"frmMain.Handle_esc", Handle_esc},  // the Esc key
      // View
      {"frmMain.mnuViewZoomExtents", mnuViewZoomExtents},
      // CAM
      {"frmMain.mnuCAMSelectTool_Click", mnuCAMSelectTool_Click},
      {"frmMain.mnuCAMPlace1PathSeg_Click", mnuCAMPlace1PathSeg_Click},
      {"frmMain.mnuCAMPlaceFinishPath_Click", [] { mnuCAMPlaceFinishPath_Click(); }},
      {"frmMain.mnuCAMUndoLastPlace_Click", mnuCAMUndoLastPlace_Click},
      {"frmMain.mnuClearAllPaths_Click", mnuClearAllPaths_Click},
      {"frmMain.mnuRevPathDir_Click", mnuRevPathDir_Click},
      {"frmMain.quick_place_paths", quick_place_paths},
      {"frmMain.CAMAddMachCycleDeferred", CAMAddMachCycleDeferred},
      {"frmMain.mnuCAMEditPathCycle_Click", mnuCAMEditPathCycle_Click},
      {"Utilities.SetSelectedPathsVisible(True)", [] { Utilities::SetSelectedPathsVisible(-1); }},
      {"Utilities.SetSelectedPathsVisible(False)", [] { Utilities::SetSelectedPathsVisible(0); }},
      // Options
      {"frmMain.mnuOptionsSaveAsDefault_Click", mnuOptionsSaveAsDefault_Click},
      {"frmMain.mnuOptionsRevertSaved_Click", mnuOptionsRevertSaved_Click},
      {"frmMain.mnuOptionLoadSetup_Click", mnuOptionLoadSetup_Click},
      {"frmMain.mnuOptionsSaveSetup_Click", mnuOptionsSaveSetup_Click},
      {"frmMain.mnuOptionsSaveSetupAs_Click", mnuOptionsSaveSetupAs_Click},
      // Object snap kinds: toggled (configured and active) or for the next pick only.
      {"AppState.UpdateOSnapFeature(-1,1)", [] { update_osnap(-1, 1); }},
      {"AppState.UpdateOSnapFeature(-1,2)", [] { update_osnap(-1, 2); }},
      {"AppState.UpdateOSnapFeature(-1,3)", [] { update_osnap(-1, 3); }},
      {"AppState.UpdateOSnapFeature(-1,4)", [] { update_osnap(-1, 4); }},
      {"AppState.UpdateOSnapFeature(-1,5)", [] { update_osnap(-1, 5); }},
      {"AppState.UpdateOSnapFeature(0,1)", [] { update_osnap(0, 1); }},
      {"AppState.UpdateOSnapFeature(0,2)", [] { update_osnap(0, 2); }},
      {"AppState.UpdateOSnapFeature(0,3)", [] { update_osnap(0, 3); }},
      {"AppState.UpdateOSnapFeature(0,4)", [] { update_osnap(0, 4); }},
      {"AppState.UpdateOSnapFeature(0,5)", [] { update_osnap(0, 5); }},
  };
  return p;
}

// The shell's own procedures join those the subsystems registered, once,
// before any is run or looked up.  A name a subsystem took first keeps its
// procedure, as a later registration would replace the shell's.
void load_own_procedures() {
  static const bool loaded = [] {
    for (const auto& [name, procedure] : own_procedures())
      if (!support::has_procedure(name)) support::register_procedure(name, procedure);
    return true;
  }();
  (void)loaded;
}

struct ToolRow {
  const char* tool;
  const char* procedure;
};

// Every tool of the main window and the procedure a click on it runs,
// besides the tools of the pick commands (editing::pick_commands()).  Menu
// titles ("miFile", ...) are menus, not tools: a click on one does nothing.
const ToolRow kToolTable[] = {
    // File
    {"miNew", "frmMain.mnuFileNew_Click"},
    {"miOpen", "frmMain.mnuFileOpen_Click"},
    {"miReverttoSaved", "frmMain.mnuFileRevert_Click"},
    {"miImportDXFfile", "frmMain.mnuFileImport_Click"},
    {"miSave", "frmMain.mnuFileSave_Click"},
    {"miSaveAs", "frmMain.mnuFileSaveAs_Click"},
    {"miDeleteFile", "frmMain.mnuFileDelete_Click"},
    {"miPrintPicture", "frmMain.mnuFilePrint_Click"},
    {"miPrintPreview", "frmMain.mnuPrintPreview_Click"},
    // The recent drawings, slot 1 the most recent.
    {"miRecentFile1", "frmMain.OpenRecentFile1"},
    {"miRecentFile2", "frmMain.OpenRecentFile2"},
    {"miRecentFile3", "frmMain.OpenRecentFile3"},
    {"miRecentFile4", "frmMain.OpenRecentFile4"},
    {"miRecentFile5", "frmMain.OpenRecentFile5"},
    {"miRecentFile6", "frmMain.OpenRecentFile6"},
    {"miRecentFile7", "frmMain.OpenRecentFile7"},
    {"miRecentFile8", "frmMain.OpenRecentFile8"},
    {"miRecentFile9", "frmMain.OpenRecentFile9"},
    {"miExit", "frmMain.mnuFileExit_Click"},
    // Edit
    {"miUndo", "frmMain.mnuEditUndo_Click"},
    {"miEditSegsOrPaths", "frmMain.ToggleEditTarget"},
    {"miRedo", "frmMain.Redo_Last_Change"},
    {"miCut", "frmMain.mnuEditCut_Click"},
    {"miPaste", "frmMain.mnuEditPaste_Click"},
    {"miEnterPosition", "frmMain.mnuEditEnterPos_Click"},
    {"miScaleDrawing", "frmMain.mnuEditScaleDraw_Click"},
    {"miMirror", "frmMirror.Show"},
    {"miRotate", "frmRotate.Show"},
    // Draw
    {"miLine", "frmMain.mnuDrawLine_Click"},
    {"miRectangle", "frmMain.mnuDrawRect_Click"},
    {"miArc3P", "frmMain.mnuDrawArc3P_Click"},
    {"miArcC+2P", "frmMain.mnuDrawArcC2P_Click"},
    {"miCircle3P", "frmMain.mnuDrawCircle3P_Click"},
    {"miCircleC+1P", "frmMain.mnuDrawCircleC1P_Click"},
    {"miBoltCircle", "BoltCircle.Show"},
    {"miText", "frmMain.OpenTextTool"},
    {"miToolChest", "frmMain.mnuCAMSelectTool_Click"},
    {"miSelectAll", "frmMain.mnuDrawSelectAll_Click"},
    {"miUnselectAll", "frmMain.mnuDrawUnselectAll_Click"},
    // View
    {"miReDraw", "frmMain.mnuViewReDraw_Click"},
    {"miCenter", "frmMain.mnuViewCenter_Click"},
    {"miZoomIn", "frmMain.mnuViewZoomIn_Click"},
    {"miZoomOut", "frmMain.mnuViewZoomOut_Click"},
    {"miZoomExtents", "frmMain.mnuViewZoomExtents"},
    // Zoom to the extents of what there is, or the stock when there is nothing.
    {"miFullView", "frmMain.FullViewTool"},
    {"miShowPartTemplate", "frmMain.mnuViewShowPartTemp_Click"},
    {"miShowEndMarkers", "frmMain.mnuViewShowEndMark_Click"},
    {"miShowToolPaths", "frmMain.mnuViewShowToolPath_Click"},
    {"miToolRadiusOutline", "frmMain.mnuViewToolRadOutline_Click"},
    // Options
    {"miDrawingTitleBlock", "frmMain.mnuOptionsDrawTitleBlock_Click"},
    {"miG-codeControlSetup", "frmMain.mnuOptionsGcodeSetup_Click"},
    {"miGrid/SnapSelections", "frmMain.mnuOptionsGridSelection_Click"},
    {"miPrinterOptions", "frmMain.mnuOptionsPrinter_Click"},
    {"miSaveAsDefault", "frmMain.mnuOptionsSaveAsDefault_Click"},
    {"miReverttoSavedDefaults", "frmMain.mnuOptionsRevertSaved_Click"},
    {"miLoadSetup", "frmMain.mnuOptionLoadSetup_Click"},
    {"miSaveSetup", "frmMain.mnuOptionsSaveSetup_Click"},
    {"miSaveSetupAs", "frmMain.mnuOptionsSaveSetupAs_Click"},
    {"miLoadLayout", "frmMain.LoadLayout"},
    {"miCustomize", "abMain.Customize"},
    {"miSaveLayoutAs", "frmMain.SaveLayoutAs"},
    // CAM
    {"miSelectTool", "frmMain.mnuCAMSelectTool_Click"},
    {"miPocketingSpecs", "frmMain.mnuCAMPocketSpecs_Click"},
    {"miVerify/AcceptPocket", "frmMain.mnuCAMVerifyAcceptPocket_Click"},
    {"miVerify/AcceptIsland", "frmMain.mnuCAMVerifyAcceptIsland_Click"},
    {"miPlaceFinishPath", "frmMain.mnuCAMPlaceFinishPath_Click"},
    {"miUndoLastPlace", "frmMain.mnuCAMUndoLastPlace_Click"},
    {"miEditPath/Cycle", "frmMain.mnuCAMEditPathCycle_Click"},
    {"miClearAllPaths", "frmMain.mnuClearAllPaths_Click"},
    {"miMakeCNCFile", "frmMain.mnuCAMMakeCNCFile_Click"},
    {"miMakeCNCLatheFile", "frmMain.mnuCAMMakeCNCLatheFile_Click"},
    {"miBrowseCNCFile", "frmMain.mnuCAMBrowseCNCFile_Click"},
    {"miQuickPlace", "frmMain.quick_place_paths"},
    // Help
    {"miContents", "frmMain.mnuHelpContents_Click"},
    {"miSearchforHelpon", "frmMain.mnuHelpIndex_Click"},
    {"miAboutFerrowenMill", "frmMain.mnuAboutFerrowen_Click"},
    // Switches and snap kinds
    {"VGrid", "frmMain.Vgrid_ButtonClick"},
    {"CGrid", "frmMain.Cgrid_ButtonClick"},
    {"OSnap", "frmMain.OSnap_ButtonClick"},
    {"miOSnapEndpoints", "AppState.UpdateOSnapFeature(-1,1)"},
    {"miOSnapCenter", "AppState.UpdateOSnapFeature(-1,2)"},
    {"miOSnapMidpoint", "AppState.UpdateOSnapFeature(-1,3)"},
    {"miOSnapQuadrant", "AppState.UpdateOSnapFeature(-1,4)"},
    {"miOSnapPerpendicular", "AppState.UpdateOSnapFeature(-1,5)"},
    {"miOSnapEndpointsSingle", "AppState.UpdateOSnapFeature(0,1)"},
    {"miOSnapCenterSingle", "AppState.UpdateOSnapFeature(0,2)"},
    {"miOSnapMidpointSingle", "AppState.UpdateOSnapFeature(0,3)"},
    {"miOSnapQuadrantSingle", "AppState.UpdateOSnapFeature(0,4)"},
    {"miOSnapPerpendicularSingle", "AppState.UpdateOSnapFeature(0,5)"},
    // The rest
    {"miCleanupDrawing", "frmCleanupDrawing.Show"},
    {"miVisible", "Utilities.SetSelectedPathsVisible(True)"},
    {"miInvisible", "Utilities.SetSelectedPathsVisible(False)"},
};

const char* procedure_of(const std::string& tool) {
  for (const auto& row : kToolTable)
    if (tool == row.tool) return row.procedure;
  for (const auto& command : editing::pick_commands())
    if (tool == command.tool) return command.procedure;
  return nullptr;
}

// The edit target: drawing entities or tool-path segments.
void toggle_edit_target() {
  auto* w = shell::main_window();
  if (!w) return;
  QAction* t = w->abMain().tool("miEditSegsOrPaths");
  t->setChecked(!t->isChecked());
  const bool paths = t->isChecked();
  editing::main_fields().EditPaths = paths ? -1 : 0;
  for (const std::string& name : editing::edit_target_tools(editing::EditTarget::Drawing))
    if (QAction* a = w->abMain().tool(QString::fromStdString(name))) a->setVisible(!paths);
  for (const std::string& name : editing::edit_target_tools(editing::EditTarget::Paths))
    if (QAction* a = w->abMain().tool(QString::fromStdString(name))) a->setVisible(paths);
}

}  // namespace

bool run_procedure(const std::string& name) {
  load_own_procedures();
  return support::run_procedure(name);
}

std::function<void()> register_procedure(const std::string& name, std::function<void()> procedure) {
  load_own_procedures();
  return support::register_procedure(name, std::move(procedure));
}

std::string procedure_of_tool(const std::string& tool) {
  const char* proc = procedure_of(tool);
  return proc ? proc : "";
}

bool tool_has_handler(const std::string& tool) {
  const char* proc = procedure_of(tool);
  load_own_procedures();
  return proc && support::has_procedure(proc);
}

void abMain_ToolClick(const std::string& tool) {
  try {
    if (const char* proc = procedure_of(tool)) run_procedure(proc);
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_ToolClick(tool)", {tool});
  }
}

}  // namespace frmMain
