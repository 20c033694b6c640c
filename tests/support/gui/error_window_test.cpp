/*
 * Runs the Qt side of the user interface for real: the error report window, message boxes and the
 * open and save dialogs. A fixture makes one QtUi the interface in use, so calls through
 * support::msg_box and HuntERR31::Report end in Qt windows. A modal box holds up its caller, so
 * the tests hand when_modal a handler first and make the blocking call after it. The handler
 * copies what the box shows into local variables and closes it; the checks follow once the call
 * has returned.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "common/modal.h"
#include "common/test_support.h"
#include "support/errors.h"
#include "support/gui/frmShowError.h"
#include "support/gui/qt_ui.h"

namespace {

using support::MsgButtons;
using support::MsgIcon;
using support::MsgResult;

using testing_support::when_modal;

// The interface in use is one global pointer, and it points at the fixture's own member. It has to
// be set before a test body runs and withdrawn before that member is destroyed.
class QtUiTest : public ::testing::Test {
 protected:
  void SetUp() override { support::set_ui(&qt); }
  // Runs while qt still exists, so the pointer never outlives it. The report window is a single
  // instance shared by the tests, so it is hidden here; otherwise a later isVisible() check could
  // pass on a window left open.
  void TearDown() override {
    support::set_ui(nullptr);
    frmShowError::instance().hide();
  }
  support::QtUi qt;
};

TEST_F(QtUiTest, ErrorReportWindowShowsTheReportOfAReportingHandler) {
  // A pause made through this hook takes no time in the test.
  HuntERR31::hooks().sleep_ms = [](int) {};
  try {
    throw std::out_of_range("row 12");
  } catch (...) {
    // Report is given only the procedure's name, so it must be called inside the handler, where
    // the exception is still the current one. Its "row 12" turns up in the first line of the
    // report.
    HuntERR31::Report("frmMain.Zoom_In");
  }
  frmShowError& w = frmShowError::instance();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Error Report");
  // 828 x 373 where the screen has room; never larger than its free area.
  const QRect free = w.screen()->availableGeometry();
  // boundedTo takes the smaller width and the smaller height separately: with 640 x 1000 free, the
  // width becomes 640 less kFrameSides while the height stays 373.
  EXPECT_EQ(w.size(), QSize(828, 373).boundedTo(free.size() - QSize(frmShowError::kFrameSides, frmShowError::kFrameTitle)));
  EXPECT_TRUE(w.txtError()->isReadOnly());
  QFontMetrics metrics(w.txtError()->font());  // monospace: every column the same width
  EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
  QString expected = QString::fromStdString(HuntERR31::ErrReportText());
  // QPlainTextEdit hands its lines back separated by "\n" alone, so the report's line ends are
  // changed before the comparison.
  expected.replace("\r\n", "\n");
  EXPECT_EQ(w.txtError()->toPlainText(), expected);
  EXPECT_TRUE(w.txtError()->toPlainText().startsWith("Subscript out of range (row 12) \n"));

  // A second report replaces the text in the same window.
  qt.show_error_report("second\r\n");
  EXPECT_EQ(&frmShowError::instance(), &w);
  EXPECT_EQ(w.txtError()->toPlainText(), "second\n");
}

// The window stays on the screen: a report on a window left partly off it
// (or grown past it) brings it back whole, its text scrolled, not cut.
TEST_F(QtUiTest, ErrorReportWindowFitsTheScreen) {
  frmShowError& w = frmShowError::instance();
  const QRect free = w.screen()->availableGeometry();
  // size() leaves out the window frame, so the frame's share is taken off the free area first.
  const QSize room = free.size() - QSize(frmShowError::kFrameSides, frmShowError::kFrameTitle);
  // One line of 4000 characters and 500 short ones make the text too wide and too tall for the
  // window at once.
  const std::string long_line(4000, 'x');
  std::string many_lines;
  for (int i = 0; i < 500; ++i) many_lines += "  Call Stack: frmMain.load_Drawing\r\n";
  // Each case sets the window's size and place before the report. The second leaves 828 - 400 =
  // 428 by 373 - 300 = 73 pixels inside the free area. The window isn't hidden between cases, so
  // the later ones report on a window that is already open.
  const struct {
    QPoint at;
    QSize size;
  } cases[] = {
      {free.bottomRight() - QPoint(100, 100), QSize(828, 373)},  // mostly past the right and bottom edges
      {free.topLeft() - QPoint(400, 300), QSize(828, 373)},      // past the left and top edges
      {free.topLeft(), free.size() * 2},                         // larger than the screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    w.resize(c.size);
    w.move(c.at);
    qt.show_error_report(long_line + "\r\n" + many_lines);
    EXPECT_TRUE(w.isVisible());
    EXPECT_LE(w.width(), room.width());
    EXPECT_LE(w.height(), room.height());
    EXPECT_TRUE(free.contains(QRect(w.pos(), w.size()))) << w.pos().x() << "," << w.pos().y();
    EXPECT_EQ(w.txtError()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.txtError()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
}

TEST_F(QtUiTest, MessageBoxIsAnsweredByItsButtons) {
  // The first two fields are what the caller asks for, click is the button pressed, and the last
  // two are the answer and the Qt icon that must result. Exclamation, for instance, shows as Qt's
  // Warning.
  struct Case {
    MsgButtons buttons;
    MsgIcon icon;
    QMessageBox::StandardButton click;
    MsgResult expected;
    QMessageBox::Icon shown_icon;
  };
  const Case cases[] = {
      {MsgButtons::YesNoCancel, MsgIcon::Information, QMessageBox::No, MsgResult::No, QMessageBox::Information},
      {MsgButtons::YesNo, MsgIcon::Question, QMessageBox::Yes, MsgResult::Yes, QMessageBox::Question},
      {MsgButtons::OKCancel, MsgIcon::Exclamation, QMessageBox::Cancel, MsgResult::Cancel, QMessageBox::Warning},
      {MsgButtons::OK, MsgIcon::None, QMessageBox::Ok, MsgResult::OK, QMessageBox::NoIcon},
      {MsgButtons::AbortRetryIgnore, MsgIcon::Critical, QMessageBox::Ignore, MsgResult::Ignore, QMessageBox::Critical},
      {MsgButtons::RetryCancel, MsgIcon::None, QMessageBox::Retry, MsgResult::Retry, QMessageBox::NoIcon},
  };
  for (const auto& c : cases) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    when_modal<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      // The click comes last because it ends the box. button() gives null for a button the box
      // does not have, so each case must click one from its own set.
      box->button(c.click)->click();
    });
    MsgResult r = support::msg_box("Drawing <Untitled> not saved!", c.buttons, c.icon, "Ferrowen Mill");
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(title, "Ferrowen Mill");
    EXPECT_EQ(text, "Drawing <Untitled> not saved!");
    EXPECT_EQ(icon, c.shown_icon);
    // One button for OK, three for YesNoCancel and AbortRetryIgnore, two for the other sets.
    EXPECT_EQ(buttons, static_cast<int>(c.buttons == MsgButtons::OK ? 1 : c.buttons == MsgButtons::YesNoCancel ||
                                                                           c.buttons == MsgButtons::AbortRetryIgnore
                                                                       ? 3
                                                                       : 2));
  }
}

// An error raised with an application number goes to a plain message box holding just its
// description, not to the report window. The source "Tesk" is not part of the text.
TEST_F(QtUiTest, ApplicationErrorShowsTheExceptionBox) {
  QString title, text;
  when_modal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  try {
    support::vb_raise(HuntERR31::APP_ERROR_FIRST, "Tesk", "No tool selected.");
  } catch (...) {
    HuntERR31::Report("frmMain.do_pending");
  }
  EXPECT_EQ(title, "Exception");
  EXPECT_EQ(text, "No tool selected.");
}

// Types a name into an open file dialog and accepts it.
void answer_file_dialog(const QString& name, QString* box_text = nullptr) {
  // The lambda copies name and the pointer because this function returns before the dialog opens.
  // The string behind box_text must therefore live until the dialog call is over.
  when_modal<QFileDialog>([=](QFileDialog* dialog) {
    // This is the object name inside Qt's own file dialog; a native dialog of the platform has no
    // such child.
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    if (box_text) *box_text = edit->text();
    edit->setText(name);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object, and
    // directly, within this handler.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
}

TEST_F(QtUiTest, OpenDialogStartsWithThePatternAndReturnsTheChoice) {
  std::string dir = testing_support::home() + "/open/";
  testing_support::write_file(dir + "bracket.cdm", "x");
  QString box_text;
  answer_file_dialog("bracket.cdm", &box_text);
  EXPECT_EQ(qt.open_file_dialog(dir, "*.cdm", "Open Drawing"), dir + "bracket.cdm");
  EXPECT_EQ(box_text, "*.cdm");
}

TEST_F(QtUiTest, SaveDialogAppendsCdmBeforeAskingToReplace) {
  std::string dir = testing_support::home() + "/save/";
  std::filesystem::create_directories(dir);
  answer_file_dialog("part");
  EXPECT_EQ(qt.save_file_dialog(dir, "", "Save Drawing As", "Drawings (*.cdm)|*.cdm|All Files|*.*"), dir + "part.cdm");

  // With "part.cdm" on disk the dialog asks before replacing it.
  testing_support::write_file(dir + "part.cdm", "x");
  // Only "part.cdm" exists, not "part". The question can come up only if the extension is added
  // before the dialog looks for the file.
  bool asked = false;
  answer_file_dialog("part");
  // Accepting the file dialog opens this second box from inside the same call, so both handlers
  // must be in place before save_file_dialog starts.
  when_modal<QMessageBox>([&](QMessageBox* box) {
    asked = true;
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(qt.save_file_dialog(dir, "old.cdm", "Save Drawing As", "Drawings (*.cdm)|*.cdm"), dir + "part.cdm");
  EXPECT_TRUE(asked);
}

// A setup saved under a bare name gets the setup extension, not ".cdm"; a
// filter that names no extension completes nothing.
TEST_F(QtUiTest, SaveDialogAppendsTheFiltersExtension) {
  std::string dir = testing_support::home() + "/save/";
  std::filesystem::create_directories(dir);
  answer_file_dialog("shop");
  // The extension comes from the filter's pattern: "*.msu" turns "shop" into "shop.msu", while
  // "*.*" below leaves "any" as typed.
  EXPECT_EQ(qt.save_file_dialog(dir, "", "Save Setup As", "Setup Files (*.msu)|*.msu"), dir + "shop.msu");
  answer_file_dialog("any");
  EXPECT_EQ(qt.save_file_dialog(dir, "", "Save", "All Files|*.*"), dir + "any");
}

}  // namespace
