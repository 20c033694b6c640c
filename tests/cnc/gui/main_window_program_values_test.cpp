// Values that reach a CNC program, through the real main window: a start
// height typed as no number is refused in the G-code setup, and a path row
// without a feed refuses the program, in a box titled with the command.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cnc/gui/dlg_gcode_gen.h"
#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "shell/frm_main.h"

namespace {

using MainWindowProgramValues = testing_support::MainWindowFixture;

TEST_F(MainWindowProgramValues, GcodeSetupRefusesAStartHeightThatIsNoNumber) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  s.zstartpos = 1;
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  bool open_after_refusal = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<dlgGcodeGen*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->txtzstart->setText("abc");
    dialog->cmdAccept->click();
    open_after_refusal = dialog->isVisible();
    dialog->txtzstart->setText("0.75 in");
    dialog->cmdAccept->click();
  });
  tool("miG-codeControlSetup")->trigger();
  EXPECT_TRUE(open_after_refusal);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "G-code Control Parameters");
  EXPECT_EQ(ui.boxes[0].text, "Start Pos Z must be a number: \"abc\" was not stored.");
  EXPECT_EQ(s.zstartpos, 0.75f);
}

// "1e400" typed key by key passes through "1e4" (10000) and "1e40" (too
// large) on its way: nothing of it may stay in the start height once the
// dialog is cancelled, after a refused OK or without one.
TEST_F(MainWindowProgramValues, GcodeSetupKeepsTheStartHeightWhenAHalfTypedValueIsCancelled) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  auto& ui = testing_support::ui();
  for (const bool try_ok_first : {false, true}) {
    SCOPED_TRACE(try_ok_first);
    s.zstartpos = 1;
    ui.boxes.clear();
    std::vector<float> while_typing;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<dlgGcodeGen*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->txtzstart->setFocus();
      dialog->txtzstart->selectAll();
      for (const char key : std::string("1e400")) {
        QTest::keyClick(dialog->txtzstart, key);
        while_typing.push_back(s.zstartpos);
      }
      if (try_ok_first) dialog->cmdAccept->click();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    tool("miG-codeControlSetup")->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog closed";
    EXPECT_EQ(while_typing, std::vector<float>(5, 1.0f));
    EXPECT_EQ(s.zstartpos, 1.0f);
    ASSERT_EQ(ui.boxes.size(), try_ok_first ? 1u : 0u);
    if (try_ok_first) {
      EXPECT_EQ(ui.boxes[0].text,
                "Start Pos Z is outside the range a drawing holds (-1000000 to 1000000): \"1e400\" was not stored.");
    }
  }
}

TEST_F(MainWindowProgramValues, MakeCncRefusesAPathRowWithoutAFeed) {
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  t.sgattr[1] = 8;
  t.x1[1] = 2;
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, -0.125f, 2, -0.125f, 0, 0, -0.1f, 10, 100));
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 2, -0.125f, 2, 1, 0, 0, -0.1f, 0, 100));
  testing_support::write_file(prog_ + "CNC/PART.CDM", document::drawing_file_text());
  testing_support::write_file(prog_ + "CNC/PART.TPM", document::path_file_text());
  t.segcount = 0;
  t.pathcount = 0;
  ASSERT_TRUE(frmMain::Form_Initialize(prog_ + "CNC/PART.CDM"));
  ASSERT_EQ(t.pathcount, 2);

  // From the toolbar and from the keys that make a program (Enter and
  // Ctrl+M on the window the mill's, Ctrl+L the lathe's): the refusal is
  // titled with the command that wrote.
  auto& ui = testing_support::ui();
  const struct {
    const char* road;
    std::function<void()> make;
    const char* title;
  } roads[] = {
      {"toolbar", [&] { tool("miMakeCNCFile")->trigger(); }, "Make CNC File"},
      {"Enter", [&] { QTest::keyClick(&w(), Qt::Key_Return); }, "Make CNC File"},
      {"Ctrl+M", [&] { QTest::keyClick(&w(), Qt::Key_M, Qt::ControlModifier); }, "Make CNC File"},
      {"Ctrl+L", [&] { QTest::keyClick(&w(), Qt::Key_L, Qt::ControlModifier); }, "Make CNC Lathe File"},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    ui.boxes.clear();
    ui.answers = {support::MsgResult::No};  // not saved first
    r.make();
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().title, r.title);
    EXPECT_EQ(ui.boxes.back().text,
              "Path segment 2: The feed rate 0 cannot cut: a cutting move needs a feed rate above 0.");
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_FALSE(std::filesystem::exists(document::settings().drawingdir + "PART.CNC"));
  }
}

}  // namespace
