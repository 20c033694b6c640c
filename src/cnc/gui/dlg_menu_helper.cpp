/*
 * Shows a CNC program in one reusable window and hands it to a machine control. helpmenuer makes
 * or reuses the window, and show_program loads the file, keeps its path and sets the transfer
 * button's caption for mill or lathe. That caption is the only record of the kind, and the
 * transfer reads it back to choose the product. The transfer then sends the path to a control
 * found among the peer windows, or starts the executable with it when none is found.
 */
#include "cnc/gui/dlg_menu_helper.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include "cnc/control_program.h"
#include "platform/handoff.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/ui.h"

namespace {

const QString kMillCaption = "&Transfer to Stavelock Pro";
const QString kLatheCaption = "&Transfer to Corvale Pro";
// A program of a full path table at many depths is tens of megabytes.
constexpr platform::ReadLimit kProgramRead{256u << 20, "a CNC program"};

// Closing deletes the window (WA_DeleteOnClose) and the QPointer then turns null by itself, so the
// next helpmenuer makes a new window instead of using a deleted one.
QPointer<dlgMenuHelper>& instance() {
  static QPointer<dlgMenuHelper> window;
  return window;
}

}  // namespace

namespace modMain {

int32_t FindWindowPartial(const std::string& Title) {
  for (const auto& peer : platform::list_peers()) {
    // The length limit rejects longer titles that merely begin alike: for "Corvale Pro 2010" (16
    // characters) a title of at most 38 characters matches.
    if (!peer.title.empty() && peer.title.compare(0, Title.size(), Title) == 0 &&
        peer.title.size() < Title.size() + 23) {
      platform::show_peer(peer.handle);
      QApplication::processEvents();
      return peer.handle;
    }
  }
  return 0;
}

}  // namespace modMain

dlgMenuHelper::dlgMenuHelper(QWidget* owner) : QDialog(owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("View File");
  txtFile = new QPlainTextEdit(this);
  txtFile->setReadOnly(true);
  txtFile->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtFile->setFont(QFont("Courier New"));
  cmdExit = new QPushButton("&Close", this);
  cmdAutoLoad2ZELCORE = new QPushButton(kMillCaption, this);
  cmdAutoLoad2ZELCORE->setToolTip("Automatically loads current CNC file into Stavelock Pro for Windows");
  connect(cmdExit, &QPushButton::clicked, this, &dlgMenuHelper::cmdExit_Click);
  connect(cmdAutoLoad2ZELCORE, &QPushButton::clicked, this, &dlgMenuHelper::cmdAutoLoad2ZELCORE_Click);
  resize(640, 480);
  Form_Load();
}

dlgMenuHelper* dlgMenuHelper::current() { return instance().data(); }

void dlgMenuHelper::Form_Load() {
  const std::string exe = cnc::control_executable(false);
  cmdAutoLoad2ZELCORE->setEnabled(MWin32API::FileExists(exe));
}

void dlgMenuHelper::helpmenuer(const std::string& CncPath) {
  auto& window = instance();
  if (!window) window = new dlgMenuHelper(QApplication::activeWindow());
  window->show_program(CncPath);
}

void dlgMenuHelper::show_program(const std::string& path) {
  support::ui().set_busy_pointer(2);
  try {
    // Read before anything is changed: when this throws, a window already open keeps its former
    // program, caption and CncPath.
    const auto lines = platform::read_lines(path, kProgramRead);
    setModal(false);
    show();
    CncPath = path;
    bool lathe = false;
    // One line holding the marker anywhere is enough to treat the program as a lathe's.
    for (const auto& line : lines) lathe = lathe || line.find("Corvale Pro (tm)") != std::string::npos;
    cmdAutoLoad2ZELCORE->setText(lathe ? kLatheCaption : kMillCaption);
    setWindowTitle(QString::fromStdString("View File - " + path));
    QString text;
    for (const auto& line : lines) text += QString::fromStdString(line) + "\n";
    txtFile->setPlainText(text);
  } catch (...) {
    // The busy pointer must be reset on this way out too, before the caller gets the error.
    support::ui().set_busy_pointer(0);
    throw;
  }
  support::ui().set_busy_pointer(0);
}

void dlgMenuHelper::cmdExit_Click() { close(); }

void dlgMenuHelper::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

void dlgMenuHelper::Form_Resize() {
  const QRect area = contentsRect();
  // The lowest 50 pixels stay free for the buttons; the max keeps the height from going negative
  // in a very low window.
  txtFile->setGeometry(area.left(), area.top(), area.width(), std::max(0, area.height() - 50));
  // bottom() is the last row inside the text box, hence the + 1. With an area 480 high from 0, the
  // box ends at row 429 and the buttons start at 442.
  const int top = txtFile->geometry().bottom() + 1 + 12;
  const QSize transfer = cmdAutoLoad2ZELCORE->sizeHint();
  const QSize close = cmdExit->sizeHint();
  cmdAutoLoad2ZELCORE->setGeometry(area.left() + 12, top, transfer.width(), transfer.height());
  cmdExit->setGeometry(area.right() - 12 - close.width(), top, close.width(), close.height());
}

void dlgMenuHelper::cmdAutoLoad2ZELCORE_Click() {
  // Shown only on failure, where the last entry tells which step was reached.
  std::string log = "\r\n\r\nError Log:\r\nBefore FindWindowPartial ()";
  auto step = [&log](const std::string& entry) { log += "\r\n" + entry; };
  // text() includes the "&", so this holds only while show_program sets the caption from the same
  // constant.
  const bool lathe = cmdAutoLoad2ZELCORE->text() == kLatheCaption;
  const std::string product = lathe ? "Corvale Pro " : "Stavelock Pro ";
  std::string exe;
  try {
    int32_t handle = 0;
    // The years are tried upwards and the search stops at the first hit, so with several controls
    // running the earliest year gets the program.
    for (int year = 2010; year <= 2013 && handle == 0; ++year) {
      handle = modMain::FindWindowPartial(product + std::to_string(year));
    }
    step("After FindWindowPartial ()  handle = " + std::to_string(handle));
    if (handle == 0) {
      exe = cnc::control_executable(lathe);
      step("Before Shell ()");
      platform::start_program(exe, CncPath);
      step("After Shell ()");
      QApplication::processEvents();
    } else {
      step("Before CopyMemory ()");
      // The record carries the whole path and its terminating zero.
      const std::string record = CncPath + '\0';
      step("After CopyMemory ()");
      step("Before ShowWindow ()");
      platform::show_peer(handle);
      step("After ShowWindow ()");
      QApplication::processEvents();
      step("Before SendMessage ()");
      platform::send_copy_data(handle, static_cast<uint64_t>(winId()), 3, record);
      step("After SendMessage ()");
    }
  } catch (...) {
    // exe is still empty here when a running control was found, so the message then quotes the
    // program's path alone.
    const support::VbError e = support::current_error();
    support::msg_box("Error #" + std::to_string(e.Number) + " - " + e.Description + "\r\n\r\n\"" + exe + " " + CncPath +
                         "\"" + log,
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Autoload Stavelock Pro");
  }
}
