#pragma once
// The user-interface seam of the core.
//
// The core never shows a window itself: message boxes, the beep, the busy
// pointer, file dialogs and the error report window go through the one
// UiServices object installed here.  The Qt layer installs the real one at
// start-up; tests install a ScriptedUi that answers from a script and
// records every request.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace support {

// Button sets and icons of a message box (values as the classic MsgBox flags).
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
// Answers (values as the classic MsgBox results).
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string title;
  std::string text;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  // More text, offered on request below the message (empty: none): the
  // whole of a list the message shows only the start of.
  std::string detail;
  // The button Enter presses; none: the first of the set.  A question whose
  // Yes loses something answers No to a hasty Enter.
  std::optional<MsgResult> default_answer = std::nullopt;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  // A modal message box; returns the button pressed.
  virtual MsgResult message_box(const MessageBoxRequest& request) = 0;
  virtual void beep() = 0;
  // 2 the hourglass, 0 the arrow.
  virtual void set_busy_pointer(int mode) = 0;
  // Open-file dialog: returns the chosen path, or "" when cancelled.
  virtual std::string open_file_dialog(const std::string& dir, const std::string& pattern,
                                       const std::string& title) = 0;
  // Save-file dialog: returns the chosen path, or "" when cancelled.  A
  // name typed without "." gets the extension of the filter's first pattern
  // (support::default_extension) before the dialog looks for an existing
  // file; asks_before_replacing: it then asks before replacing one.
  virtual std::string save_file_dialog(const std::string& dir, const std::string& name,
                                       const std::string& title, const std::string& filter,
                                       bool asks_before_replacing = true) = 0;
  // The "Error Report" window, showing the report text.
  virtual void show_error_report(const std::string& report) = 0;
  // Lets pending window events run (long loops call it after each step).
  virtual void process_events() {}
};

// The installed services (a ScriptedUi with an empty script until one is set).
UiServices& ui();
// Installs services; nullptr restores the default.  The caller keeps ownership.
void set_ui(UiServices* services);

// Test double: answers message boxes and dialogs from queues, records all.
class ScriptedUi : public UiServices {
 public:
  std::deque<MsgResult> answers;            // next message-box answers
  std::deque<std::string> file_answers;     // next open/save dialog answers
  std::vector<MessageBoxRequest> boxes;     // every message box shown
  std::vector<std::string> reports;         // every error report shown
  std::vector<std::string> dialogs;         // "open:<title>" / "save:<title>"
  struct DialogRequest {
    std::string dir, name, filter;
    bool asks_before_replacing = true;
  };
  std::vector<DialogRequest> dialog_requests;  // what each dialog was given
  int beeps = 0;
  std::vector<int> busy_modes;

  MsgResult message_box(const MessageBoxRequest& request) override;
  void beep() override { ++beeps; }
  void set_busy_pointer(int mode) override { busy_modes.push_back(mode); }
  std::string open_file_dialog(const std::string& dir, const std::string& pattern,
                               const std::string& title) override;
  std::string save_file_dialog(const std::string& dir, const std::string& name,
                               const std::string& title, const std::string& filter,
                               bool asks_before_replacing = true) override;
  void show_error_report(const std::string& report) override { reports.push_back(report); }
};

// Shorthand used by the core: a message box through the installed services.
MsgResult msg_box(const std::string& text, MsgButtons buttons = MsgButtons::OK,
                  MsgIcon icon = MsgIcon::None, const std::string& title = "Ferrowen Mill",
                  const std::string& detail = {});

}  // namespace support
