#pragma once
// Every pick command in one table.  A pick command waits for clicks on the
// drawing: it arms a pending action, the status bar prompts for the click,
// and the click runs the command's step.  Its row holds all that the rest
// of the program needs to know of it, so that the prompt, the arming from
// the menu and the keys, the click step, the repeat keys, the tool that
// starts it and the edit target it works on can never disagree:
//
//   status bar      Tesk37_A::pending_prompt   prompt / prompt_of
//   click engine    frmMain::do_pending        on_click, stays
//   Edit/Draw menu  editing::edit_menu_commands   start == Start::Table
//   command keys    frmMain::KeyPress          key, records_last
//   repeat keys     editing::repeat_procedure  repeats, procedure
//   tool dispatch   frmMain::abMain_ToolClick  tool, procedure
//   edit target     the "miEditSegsOrPaths" switch and the start layout
//                                              target
//
// The pending-action numbers are stored and compared as numbers (the
// repeat code LastCommand, the negative next steps): a row's code keeps its
// value for good.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editing {

// How a pick command's pending action is armed.
enum class Start : uint8_t {
  None,   // nothing arms it: a code kept for its prompt, or a code of the repeat keys only
  Table,  // the procedure is made from this row (editing::edit_menu_commands)
  Own,    // a procedure of its own arms it, as part of more (a dialog, a choice)
  Step,   // a later click of the command whose procedure the row names
};

// The edit target a command works on.  Its tool is shown only while the
// edit target ("miEditSegsOrPaths") is that one.
enum class EditTarget : uint8_t { Both, Drawing, Paths };

struct PickCommand {
  int32_t code = 0;  // a PendingActionCode
  Start start = Start::None;
  // The main-window procedure that starts the command ("" none); a step
  // names that of its command.
  const char* procedure = "";
  // The tool (menu item or button) that runs the procedure ("" none); its
  // place and caption are the menu layout's (shell/toolbar_control.cpp).
  const char* tool = "";
  // The status-bar prompt while the code is pending; prompt_of, when set,
  // makes it at that moment.  No prompt: "Pending Function #" and the code.
  const char* prompt = nullptr;
  std::string (*prompt_of)() = nullptr;
  // The step the click completes (frmMain::do_pending); nullptr when the
  // drawing's mouse handlers finish the command with a drag, or nothing
  // does.  A step that needs a further click leaves the negative code of
  // that step's row.
  void (*on_click)() = nullptr;
  // What arming from the table sets besides the pending action: the draw
  // mode (nullopt leaves it), LastCommand := code (menu and key alike);
  // guarded: nothing unless the edit target holds items; passes_on: errors
  // go to the caller (the tool dispatcher reports them).
  std::optional<int32_t> draw_mode = std::nullopt;
  bool records_last = false;
  bool guarded = false;
  bool passes_on = false;
  // The command key that arms the code (letters in capitals; 0 none).  A key
  // arms the pending action only, and LastCommand by records_last.
  char key = 0;
  // F3 / F12 run the procedure again while LastCommand holds the code.
  bool repeats = false;
  // The code stays armed after its click.
  bool stays = false;
  EditTarget target = EditTarget::Both;
};

// Every row, by code ascending.
const std::vector<PickCommand>& pick_commands();
// The row of a code; nullptr for none (0, a negative next step, unknown).
const PickCommand* pick_command(int32_t code);
// The row a command key arms; nullptr when the key arms none.
const PickCommand* pick_command_of_key(int key);

// The tools shown only while the edit target is `target` (Drawing or
// Paths): the pick commands' tools and the other tools that work on one
// target only.
std::vector<std::string> edit_target_tools(EditTarget target);

}  // namespace editing
