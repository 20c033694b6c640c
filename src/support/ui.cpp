/*
 * Routes user-interface requests to the installed services, or to a scripted default that lives as
 * long as the program. The scripted object records each request first, then takes the front answer
 * from its queue. Open and save dialogs draw on the same file_answers queue, so a script must list
 * its paths in the order the dialogs appear.
 */
#include "support/ui.h"

namespace support {
namespace {
UiServices* installed = nullptr;

ScriptedUi& default_ui() {
  static ScriptedUi d;
  return d;
}

// The answer a box gives when the script is empty: its first button.
MsgResult first_button(MsgButtons b) {
  switch (b) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgResult::OK;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
  }
  return MsgResult::OK;
}
}  // namespace

UiServices& ui() { return installed ? *installed : default_ui(); }
void set_ui(UiServices* services) { installed = services; }

MsgResult ScriptedUi::message_box(const MessageBoxRequest& request) {
  boxes.push_back(request);
  // Without a scripted answer a YesNo box returns Yes; default_answer is not consulted here.
  if (answers.empty()) return first_button(request.buttons);
  MsgResult r = answers.front();
  answers.pop_front();
  return r;
}

std::string ScriptedUi::open_file_dialog(const std::string& dir, const std::string& pattern,
                                         const std::string& title) {
  dialogs.push_back("open:" + title);
  // The pattern goes into the name field; filter stays empty for an open dialog.
  dialog_requests.push_back({dir, pattern, "", true});
  if (file_answers.empty()) return "";
  std::string r = file_answers.front();
  file_answers.pop_front();
  return r;
}

std::string ScriptedUi::save_file_dialog(const std::string& dir, const std::string& name, const std::string& title,
                                         const std::string& filter, bool asks_before_replacing) {
  dialogs.push_back("save:" + title);
  dialog_requests.push_back({dir, name, filter, asks_before_replacing});
  // An exhausted script reads as a cancelled dialog.
  if (file_answers.empty()) return "";
  std::string r = file_answers.front();
  file_answers.pop_front();
  return r;
}

MsgResult msg_box(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                  const std::string& detail) {
  // default_answer is left unset, so callers needing another default must build the request
  // themselves.
  return ui().message_box({title, text, buttons, icon, detail});
}

}  // namespace support
