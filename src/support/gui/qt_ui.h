#pragma once
// The user-interface services of the Qt build: message boxes, file
// dialogs, the beep, the busy pointer and the "Error Report" window.
#include <string>

#include "support/ui.h"

namespace support {

class QtUi : public support::UiServices {
 public:
  support::MsgResult message_box(const support::MessageBoxRequest& request) override;
  void beep() override;
  void set_busy_pointer(int mode) override;
  // The file-name box starts as dir & pattern ("*.*" when pattern is empty).
  std::string open_file_dialog(const std::string& dir, const std::string& pattern,
                               const std::string& title) override;
  // Starts in dir with name proposed; filter as "Text|*.ext|Text|*.ext"
  // (its first entry selected).  A chosen name without "." gets the
  // extension of the filter's first pattern before the dialog asks about
  // replacing an existing file.
  std::string save_file_dialog(const std::string& dir, const std::string& name, const std::string& title,
                               const std::string& filter, bool asks_before_replacing = true) override;
  void show_error_report(const std::string& report) override;
  void process_events() override;

 private:
  bool busy_ = false;
};

}  // namespace support
