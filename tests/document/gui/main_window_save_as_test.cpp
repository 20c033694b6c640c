// Save As through the real main window: a bare name is written as the
// drawing file rules give it, the same name on disk and in the status bar;
// whatever name is typed, the real dialog's save asks before it replaces a
// drawing or a path file of the pair it writes.
#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/main_window_fixture.h"
#include "common/real_dialogs.h"
#include "common/test_support.h"
#include "model/records.h"
#include "model/tables.h"
#include "shell/frm_main.h"

namespace {

namespace fs = std::filesystem;
using MainWindowSaveAs = testing_support::MainWindowFixture;

// A drawing of one line, 2 long, with one path element below it.
void line_with_a_path() {
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  t.sgattr[1] = 8;
  t.x1[1] = 2;
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, -0.125f, 2, -0.125f, 0, 0, -0.1f, 10, 100));
}

TEST_F(MainWindowSaveAs, BareNameIsOneNameOnDiskAndOnScreen) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  line_with_a_path();
  const std::string dir = prog_ + "jobs/";
  fs::create_directories(dir);
  testing_support::ui().file_answers = {dir + "NAME"};
  tool("miSaveAs")->trigger();
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"NAME.CDM", "NAME.TPM"}));
  EXPECT_EQ(w().panel(1)->text().toStdString(), "Drawing:NAME.CDM");
}

class MainWindowSaveAsAsks : public testing_support::MainWindowFixture {
 protected:
  void TearDown() override {
    support::set_ui(&testing_support::ui());
    MainWindowFixture::TearDown();
  }
  std::set<std::string> names(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }
  testing_support::RealDialogs ui_;
};

TEST_F(MainWindowSaveAsAsks, AnyNameOfAnExistingPairAsksAndNoLeavesBoth) {
  using testing_support::cancel_dialog;
  using testing_support::press;
  using testing_support::type_name;
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  line_with_a_path();
  auto& t = model::tables();
  const std::string dir = prog_ + "jobs/";
  const std::string folder = prog_ + "jobs";
  testing_support::write_file(dir + "KEEP.CDM", "another drawing\r\n");
  testing_support::write_file(dir + "KEEP.TPM", "its paths\r\n");
  testing_support::write_file(dir + "ALONE.TPM", "paths left alone\r\n");
  const std::set<std::string> before{"ALONE.TPM", "KEEP.CDM", "KEEP.TPM"};
  support::set_ui(&ui_);

  for (const char* typed : {"KEEP", "keep", "KEEP.cdm"}) {
    SCOPED_TRACE(typed);
    std::string question;
    {
      testing_support::ModalSteps steps({type_name(dir + typed), press(QMessageBox::No, &question, "save_as_pair"),
                                         cancel_dialog()});
      tool("miSaveAs")->trigger();
    }
    EXPECT_EQ(question, "KEEP.CDM and KEEP.TPM already exist in " + folder + ".\nDo you want to replace them?");
    EXPECT_EQ(testing_support::read_file(dir + "KEEP.CDM"), "another drawing\r\n");
    EXPECT_EQ(testing_support::read_file(dir + "KEEP.TPM"), "its paths\r\n");
    EXPECT_EQ(names(dir), before);
    EXPECT_TRUE(frmMain::drawing_changed());
  }

  // The path file alone asks too.
  std::string question;
  {
    testing_support::ModalSteps steps({type_name(dir + "alone"), press(QMessageBox::No, &question), cancel_dialog()});
    tool("miSaveAs")->trigger();
  }
  EXPECT_EQ(question, "ALONE.TPM already exists in " + folder + ".\nDo you want to replace it?");
  EXPECT_EQ(testing_support::read_file(dir + "ALONE.TPM"), "paths left alone\r\n");
  EXPECT_EQ(names(dir), before);

  // Yes replaces the pair under the names it has on the disk, and the pair
  // written opens again.
  {
    testing_support::ModalSteps steps({type_name(dir + "keep"), press(QMessageBox::Yes)});
    tool("miSaveAs")->trigger();
  }
  EXPECT_EQ(names(dir), before);
  EXPECT_NE(testing_support::read_file(dir + "KEEP.CDM"), "another drawing\r\n");
  EXPECT_EQ(w().panel(1)->text().toStdString(), "Drawing:KEEP.CDM");
  EXPECT_FALSE(frmMain::drawing_changed());
  tool("miNew")->trigger();
  ASSERT_EQ(t.pathcount, 0);
  {
    testing_support::ModalSteps steps({type_name(dir + "KEEP.CDM")});
    tool("miOpen")->trigger();
  }
  ASSERT_EQ(t.segcount, 1);
  EXPECT_EQ(t.x1[1], 2.0f);
  ASSERT_EQ(t.pathcount, 1);
  EXPECT_EQ(t.psz[1], -0.1f);
}

}  // namespace
