// Options > Save Setup As and Save Setup through the real main window and
// its real dialogs: setups are kept in the program folder, so a name typed
// into another folder is refused with a message (never written to the
// program folder instead), a setup there is replaced only after the
// question, and the setup saved is opened again with its values.
#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/main_window_fixture.h"
#include "common/real_dialogs.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "shell/frm_main.h"

namespace {

namespace fs = std::filesystem;
using testing_support::cancel_dialog;
using testing_support::ModalSteps;
using testing_support::press;
using testing_support::type_name;

class MainWindowSaveSetupAs : public testing_support::MainWindowFixture {
 protected:
  void TearDown() override {
    support::set_ui(&testing_support::ui());
    MainWindowFixture::TearDown();
  }
  testing_support::RealDialogs ui_;
};

TEST_F(MainWindowSaveSetupAs, AnotherFolderIsRefusedAndTheProgramFoldersSetupIsReplacedOnlyOnYes) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  std::string mine = testing_support::read_file(prog_ + "standard.msu");
  const std::string title = "drawing title =New Part";
  ASSERT_NE(mine.find(title), std::string::npos);
  mine.replace(mine.find(title), title.size(), "drawing title =MINE SETUP");
  testing_support::write_file(prog_ + "MINE.msu", mine);
  const std::string other = home_ + "/another/";
  fs::create_directories(other);
  auto& s = document::settings();
  s.drawingtitle = "Saved Here";
  support::set_ui(&ui_);

  std::string refusal, question;
  {
    ModalSteps steps({type_name(other + "MINE.msu"), press(QMessageBox::Ok, &refusal, "save_setup_as_refused"),
                      type_name("MINE"), press(QMessageBox::No, &question, "save_setup_as_replace"),
                      cancel_dialog()});
    tool("miSaveSetupAs")->trigger();
  }
  EXPECT_EQ(refusal, "Setups are kept in the program folder:\n" + prog_ + "\n\nMINE.msu was not saved in " + home_ +
                         "/another. Choose a name in the program folder.");
  EXPECT_EQ(question, "MINE.msu already exists in " + prog_.substr(0, prog_.size() - 1) +
                          ".\nDo you want to replace it?");
  EXPECT_TRUE(fs::is_empty(other));
  EXPECT_EQ(testing_support::read_file(prog_ + "MINE.msu"), mine);
  ASSERT_GE(ui_.dialog_requests.size(), 2u);
  EXPECT_EQ(ui_.dialog_requests[1].dir, prog_) << "the dialog comes back in the program folder";

  {
    ModalSteps steps({type_name("mine"), press(QMessageBox::Yes)});
    tool("miSaveSetupAs")->trigger();
  }
  EXPECT_TRUE(fs::is_empty(other));
  EXPECT_FALSE(fs::exists(prog_ + "mine.msu")) << "the setup of that name replaced, not a second one";
  EXPECT_NE(testing_support::read_file(prog_ + "MINE.msu").find("drawing title =Saved Here"), std::string::npos);

  // Opened again: its values read back.
  s.defaultdrawingtitle.clear();
  s.drawingtitle.clear();
  {
    ModalSteps steps({type_name(prog_ + "MINE.msu")});
    tool("miLoadSetup")->trigger();
  }
  EXPECT_EQ(s.defaultdrawingtitle, "Saved Here");
  EXPECT_EQ(s.drawingtitle, "Saved Here");
  EXPECT_TRUE(ui_.reports.empty());
}

// A setup loaded from another folder: Save Setup writes it into the program
// folder and asks before it replaces the setup of its name there (No offers
// Save Setup As); once written, Save As Default names it without a question.
TEST_F(MainWindowSaveSetupAs, SaveSetupOfASetupFromAnotherFolderAsksFirst) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string mine = testing_support::read_file(prog_ + "standard.msu");
  testing_support::write_file(prog_ + "SHOP.msu", mine);
  const std::string stick = home_ + "/stick/";
  testing_support::write_file(stick + "SHOP.msu", mine);
  auto& s = document::settings();
  support::set_ui(&ui_);
  {
    ModalSteps steps({type_name(stick + "SHOP.msu")});
    tool("miLoadSetup")->trigger();
  }
  s.drawingtitle = "Shop Title";
  const std::string question =
      "SHOP.msu already exists in " + prog_.substr(0, prog_.size() - 1) + ".\nDo you want to replace it?";

  std::string asked;
  {
    ModalSteps steps({press(QMessageBox::No, &asked), cancel_dialog()});
    tool("miSaveSetup")->trigger();
  }
  EXPECT_EQ(asked, question);
  EXPECT_EQ(ui_.dialogs.back(), "save:Save Setup As");
  EXPECT_EQ(testing_support::read_file(prog_ + "SHOP.msu"), mine);

  asked.clear();
  {
    ModalSteps steps({press(QMessageBox::Yes, &asked)});
    tool("miSaveSetup")->trigger();
  }
  EXPECT_EQ(asked, question);
  EXPECT_NE(testing_support::read_file(prog_ + "SHOP.msu").find("drawing title =Shop Title"), std::string::npos);
  EXPECT_EQ(testing_support::read_file(stick + "SHOP.msu"), mine);

  ui_.boxes.clear();
  tool("miSaveAsDefault")->trigger();
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(testing_support::read_file(prog_ + "tesk.def"), "1.0\r\nSHOP.msu\r\n");
}

}  // namespace
