#pragma once
// The program window "View File": shows a CNC program and hands it to the
// machine-control program (the mill control, or the lathe control for a
// program written for a lathe).
#include <QDialog>

#include <cstdint>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace modMain {
// The first peer window whose title starts with Title (exact case) and is
// less than 23 characters longer; it is brought to the front.  0 when none.
int32_t FindWindowPartial(const std::string& Title);
}  // namespace modMain

class dlgMenuHelper : public QDialog {
  Q_OBJECT
 public:
  // Shows the window (created on first use) with the program at CncPath.
  // A file that cannot be read raises its error to the caller.
  static void helpmenuer(const std::string& CncPath);
  // The window while it exists, else nullptr.
  static dlgMenuHelper* current();

  void cmdAutoLoad2ZELCORE_Click();
  void cmdExit_Click();

  QPlainTextEdit* txtFile = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdAutoLoad2ZELCORE = nullptr;
  std::string CncPath;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  explicit dlgMenuHelper(QWidget* owner);
  void Form_Load();
  void Form_Resize();
  void show_program(const std::string& path);
};
