/*
 * Carries out the user-interface services with Qt widgets. Requests arrive as UTF-8 strings and
 * the program's own enums, are translated by the helpers at the top, and the user's choice is
 * translated back. Message boxes and file dialogs run modally over the active window and return
 * only once they are closed, whereas the error report is shown and left open. The only state kept
 * here is whether the busy pointer is on.
 */
#include "support/gui/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "support/file_dialogs.h"
#include "support/gui/frmShowError.h"

namespace support {
namespace {

using support::MsgButtons;
using support::MsgIcon;
using support::MsgResult;

// The explicit size carries embedded zero characters through instead of ending the text at the
// first.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& q) { return q.toUtf8().toStdString(); }

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  MsgResult result;
};

// The buttons of a set, in the order they are offered (the first is the
// default unless the request names another).
std::vector<ButtonAnswer> buttons_of(MsgButtons set) {
  switch (set) {
    case MsgButtons::OK: return {{QMessageBox::Ok, MsgResult::OK}};
    case MsgButtons::OKCancel: return {{QMessageBox::Ok, MsgResult::OK}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
      return {{QMessageBox::Abort, MsgResult::Abort},
              {QMessageBox::Retry, MsgResult::Retry},
              {QMessageBox::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
      return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::RetryCancel: return {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
  }
  // Reached only by a value outside the enum; message_box() relies on the list never being empty.
  return {{QMessageBox::Ok, MsgResult::OK}};
}

QMessageBox::Icon icon_of(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// "Drawings (*.cdm)|*.cdm|All Files|*.*" as Qt name filters.
QStringList name_filters(const std::string& filter) {
  QStringList parts = q(filter).split('|');
  QStringList filters;
  // Takes text and pattern in pairs; a last text without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(';', ' ');
    // In a Qt filter "*.*" matches only names with a dot, while "*" matches names without one too.
    if (patterns == "*.*") patterns = "*";
    // Qt reads the patterns from the parentheses. "All Files" becomes "All Files (*)", while a
    // text already ending in ")" stays as it is, and its own patterns count.
    filters << (text.endsWith(')') ? text : text + " (" + patterns + ")");
  }
  return filters;
}

QString folder(const std::string& dir) { return dir.empty() ? QString() : q(dir); }

}  // namespace

MsgResult QtUi::message_box(const support::MessageBoxRequest& request) {
  QMessageBox box(icon_of(request.icon), q(request.title), q(request.text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  // Keeps Qt from reading a text with angle brackets, such as a file name, as markup.
  box.setTextFormat(Qt::PlainText);
  if (!request.detail.empty()) box.setDetailedText(q(request.detail));
  auto answers = buttons_of(request.buttons);
  QMessageBox::StandardButtons set;
  for (const auto& a : answers) set |= a.button;
  box.setStandardButtons(set);
  box.setDefaultButton(answers.front().button);
  // A requested default that is not among the offered buttons leaves the first one as default.
  for (const auto& a : answers)
    if (request.default_answer == a.result) box.setDefaultButton(a.button);
  auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& a : answers)
    if (a.button == clicked) return a.result;
  // Closed without a button: Cancel when offered, else the only answer.
  for (const auto& a : answers)
    if (a.result == MsgResult::Cancel) return a.result;
  // Without a Cancel this is the last button of the set: No for YesNo, Ignore for
  // AbortRetryIgnore.
  return answers.back().result;
}

void QtUi::beep() { QApplication::beep(); }

void QtUi::set_busy_pointer(int mode) {
  bool busy = mode != 0;
  // Qt stacks override cursors, so setting one twice would need two restores. Passing on only real
  // changes keeps at most one of ours on the stack.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

std::string QtUi::open_file_dialog(const std::string& dir, const std::string& pattern, const std::string& title) {
  const std::string shown = pattern.empty() ? "*.*" : pattern;
  QFileDialog dialog(QApplication::activeWindow(), q(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(shown == "*.*" ? "*" : q(shown));
  dialog.setDirectory(folder(dir));
  dialog.selectFile(q(dir + shown));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return s(dialog.selectedFiles().front());
}

std::string QtUi::save_file_dialog(const std::string& dir, const std::string& name, const std::string& title,
                                   const std::string& filter, bool asks_before_replacing) {
  QFileDialog dialog(QApplication::activeWindow(), q(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Appended to a name without "." before the dialog checks for an
  // existing file, so that "part" cannot replace "part.cdm" unasked.
  dialog.setDefaultSuffix(q(support::default_extension(filter)));
  // Qt's option is the negative of the parameter. DlgSaveFile() passes false because it asks
  // through may_replace() afterwards.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !asks_before_replacing);
  QStringList filters = name_filters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
  }
  dialog.setDirectory(folder(dir));
  // Selected after the folder is set, so that a name with a full path takes the dialog to its own
  // folder.
  if (!name.empty()) dialog.selectFile(q(name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return s(dialog.selectedFiles().front());
}

void QtUi::show_error_report(const std::string& report) { frmShowError::instance().ErrorReport(report); }

// Handles the events now pending and returns without waiting for more.
void QtUi::process_events() { QCoreApplication::processEvents(); }

}  // namespace support
