// File > Import DXF File through the real main window on a file of 2,000
// long TEXT values: the box after the import is the program's own message
// box, short enough for the screen, its whole list behind Show Details.
// And on files that were read otherwise than written (a CR alone before an
// empty value, a section after the end-of-file marker).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "common/pictures.h"
#include "common/test_support.h"
#include "document/gui/frmDXF.h"
#include "model/tables.h"
#include "shell/frm_main.h"
#include "support/gui/qt_ui.h"

namespace {

// File dialogs answered from the test's script, message boxes shown by the
// program's own Qt services (and recorded).
class RealBoxes : public support::ScriptedUi {
 public:
  support::MsgResult message_box(const support::MessageBoxRequest& request) override {
    boxes.push_back(request);
    return qt_.message_box(request);
  }

 private:
  support::QtUi qt_;
};

class MainWindowDxfBox : public testing_support::MainWindowFixture {
 protected:
  void TearDown() override {
    support::set_ui(&testing_support::ui());
    MainWindowFixture::TearDown();
  }
  RealBoxes ui_;
};

TEST_F(MainWindowDxfBox, TheBoxOfManyNotesFitsTheScreenWithEveryNoteInItsDetails) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  support::set_ui(&ui_);
  // The section on lines 1 to 4, each TEXT on 6 lines from there.
  std::string bytes = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  for (int k = 0; k < 2000; ++k) bytes += "0\r\nTEXT\r\n8\r\n0\r\n1\r\n" + std::string(1500, 'x') + "\r\n";
  bytes += "0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n10\r\n21\r\n5\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
  const std::string path = home_ + "/NOTES.DXF";
  testing_support::write_file(path, bytes);
  ui_.file_answers = {path};

  QString text, detail;
  bool fits = false, shown = false;
  testing_support::when_modal<frmDXF>([&](frmDXF* w) {
    testing_support::when_modal<QMessageBox>([&](QMessageBox* box) {
      shown = true;
      text = box->text();
      detail = box->detailedText();
      fits = box->frameGeometry().height() <= box->screen()->availableGeometry().height();
      testing_support::keep_picture(box, "dxf_import_many_notes");
      // The details open below the message.
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::ActionRole) b->click();
      QApplication::processEvents();
      testing_support::keep_picture(box, "dxf_import_many_notes_details");
      box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(w->cmdImport2Tesk, Qt::LeftButton);
  });
  tool("miImportDXFfile")->trigger();

  ASSERT_TRUE(shown);
  EXPECT_TRUE(fits);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(model::tables().segcount, 1);  // the LINE
  // The type and the first 9 notes, the count of the rest; none beyond.
  auto has = [](const QString& s, const std::string& part) { return s.contains(QString::fromStdString(part)); };
  const std::string first = "TEXT at line 6: the value of group 1 on line 10 has 1500 characters";
  const std::string ninth = "TEXT at line 54: the value of group 1 on line 58 has 1500 characters";
  const std::string tenth = "TEXT at line 60: the value of group 1 on line 64";
  const std::string last = "TEXT at line 12000: the value of group 1 on line 12004";
  EXPECT_TRUE(has(text, first));
  EXPECT_TRUE(has(text, ninth));
  EXPECT_TRUE(has(text, "... and 1991 more, listed under Show Details"));
  EXPECT_FALSE(has(text, tenth));
  EXPECT_TRUE(has(detail, tenth));
  EXPECT_TRUE(has(detail, last));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].title, "DXF Conversion Error");
}

// File > Import DXF File through the real main window on the files of two
// faults: one in CR LF whose header's `  1` ends in a CR alone before its
// empty value comes in whole (it was refused), and one with a second
// ENTITIES section after its end-of-file marker comes in without that
// section's LINE.  Each part is 7 rows; the box names the TEXT and MTEXT.
TEST_F(MainWindowDxfBox, FilesOfAMixedLineEndAndOfASectionAfterTheEndComeInAsWritten) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& ui = testing_support::ui();
  const struct {
    const char* name;
    int rows;
  } cases[] = {{"EOL_CR_THEN_EMPTY_CRLF.dxf", 7}, {"ENTITIES_AFTER_EOF.dxf", 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    const std::string path = testing_support::fixture(std::string("platform/dxf/") + c.name);
    ui.file_answers = {path};
    bool shown = false;
    testing_support::when_modal<frmDXF>([&](frmDXF* w) {
      shown = true;
      QTest::mouseClick(w->cmdImport2Tesk, Qt::LeftButton);
    });
    tool("miImportDXFfile")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(model::tables().segcount, c.rows);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "DXF Conversion Error");
    EXPECT_NE(ui.boxes[0].text.find(path + " but were not able to be converted."), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find("\r\n\r\nTEXT\r\nMTEXT\r\n\r\n"), std::string::npos) << ui.boxes[0].text;
  }
}

}  // namespace
