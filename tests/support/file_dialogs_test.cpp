// The save dialog completes a bare name with the caller's own extension,
// and every save asks before it replaces a file the name will write.
#include "support/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"

namespace {

namespace fs = std::filesystem;
using support::MsgResult;
using testing_support::write_file;

TEST(DefaultExtension, FromTheFiltersFirstPattern) {
  const struct {
    const char* filter;
    const char* ext;
  } cases[] = {
      {"Drawing Files (*.cdm)|*.cdm", "cdm"},
      {"Setup Files (*.msu)|*.msu", "msu"},
      {"Layout Files (*.tb3)|*.tb3|All Files (*.*)|*.*", "tb3"},
      {"Text|*.txt;*.log", "txt"},
      {"All Files|*.*", ""},
      {"Any|*", ""},
      {"Odd|*.c?m", ""},
      {"no patterns", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(support::default_extension(c.filter), c.ext) << c.filter;
}

TEST(DlgSaveFile, CompletesABareNameWithTheCallersExtension) {
  auto& ui = testing_support::ui();
  const struct {
    const char* chosen;
    const char* filter;
    const char* result;
  } cases[] = {
      {"/w/CNC/part", "Drawing Files (*.cdm)|*.cdm", "/w/CNC/part.cdm"},
      {"/w/shop", "Setup Files (*.msu)|*.msu", "/w/shop.msu"},
      {"/w/mine", "Layout Files (*.tb3)|*.tb3|All Files (*.*)|*.*", "/w/mine.tb3"},
      {"/w/part.v2", "Drawing Files (*.cdm)|*.cdm", "/w/part.v2"},  // a dot anywhere: unchanged
      {"/w.old/part", "Drawing Files (*.cdm)|*.cdm", "/w.old/part.cdm"},  // a dot in the folder does not count
      {"/w/any", "All Files|*.*", "/w/any"},
      {"", "Drawing Files (*.cdm)|*.cdm", ""},  // cancelled
  };
  for (const auto& c : cases) {
    ui.file_answers = {c.chosen};
    EXPECT_EQ(DlgSaveFile::DlgSaveFile("/w/", "old.cdm", "Save As", c.filter, DlgSaveFile::one_file), c.result)
        << c.chosen;
  }
}

TEST(DlgSaveFile, FolderNameAndTheDialogNeverAsksItself) {
  auto& ui = testing_support::ui();
  ui.file_answers = {"", ""};
  DlgSaveFile::DlgSaveFile("/w/", "part.cdm", "Save As", "Drawing Files (*.cdm)|*.cdm", DlgSaveFile::one_file);
  DlgSaveFile::DlgSaveFile("/w/", "/elsewhere/part.cdm", "Save Layout As", "Layout Files (*.tb3)|*.tb3",
                           DlgSaveFile::one_file);
  ASSERT_EQ(ui.dialog_requests.size(), 2u);
  EXPECT_EQ(ui.dialog_requests[0].dir, "/w/");
  EXPECT_EQ(ui.dialog_requests[0].name, "part.cdm");
  EXPECT_EQ(ui.dialog_requests[1].dir, "") << "a full path ignores the folder";
  // It sees only the name as typed; the program asks about the files it writes.
  for (const auto& r : ui.dialog_requests) EXPECT_FALSE(r.asks_before_replacing);
  EXPECT_EQ(ui.dialogs, (std::vector<std::string>{"save:Save As", "save:Save Layout As"}));
}

// The files a save writes, looked for as the writers find them: any letter
// case, a folder left to the writer, each file named once.
TEST(MayReplace, AsksAboutTheFilesThatExistNamedAsOnTheDisk) {
  const std::string dir = testing_support::home() + "/jobs";
  write_file(dir + "/KEEP.CDM", "d");
  write_file(dir + "/KEEP.TPM", "p");
  write_file(dir + "/ALONE.TPM", "p");
  write_file(dir + "/a.msu", "s");
  fs::create_directories(dir + "/FOLDER.CDM");
  const struct {
    std::vector<std::string> files;
    const char* question;  // "" when nothing is asked
  } cases[] = {
      {{dir + "/NEW.CDM", dir + "/NEW.TPM"}, ""},
      {{dir + "/KEEP.CDM", dir + "/KEEP.TPM"},
       "KEEP.CDM and KEEP.TPM already exist in /jobs.\nDo you want to replace them?"},
      {{dir + "/keep.CDM", dir + "/KEEP.TPM"},
       "KEEP.CDM and KEEP.TPM already exist in /jobs.\nDo you want to replace them?"},
      {{dir + "/ALONE.CDM", dir + "/ALONE.TPM"}, "ALONE.TPM already exists in /jobs.\nDo you want to replace it?"},
      {{dir + "/A.MSU"}, "a.msu already exists in /jobs.\nDo you want to replace it?"},
      {{dir + "/a.msu", dir + "/A.msu"}, "a.msu already exists in /jobs.\nDo you want to replace it?"},
      {{dir + "/FOLDER.CDM"}, ""},
      {{dir + "/KEEP.CDM", testing_support::home() + "/KEEP.CDM", dir + "/a.msu"},
       "KEEP.CDM and a.msu already exist in /jobs.\nDo you want to replace them?"},
  };
  for (const auto& c : cases) {
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
      auto& ui = testing_support::ui();
      ui.boxes.clear();
      ui.answers = {answer};
      const bool asks = *c.question != '\0';
      EXPECT_EQ(support::may_replace(c.files, "Save As"), !asks || answer == MsgResult::Yes) << c.question;
      ASSERT_EQ(ui.boxes.size(), asks ? 1u : 0u) << c.files.front();
      if (!asks) continue;
      std::string text = ui.boxes[0].text;
      const size_t at = text.find(dir);
      ASSERT_NE(at, std::string::npos) << text;
      text.replace(at, dir.size(), "/jobs");
      EXPECT_EQ(text, c.question);
      EXPECT_EQ(ui.boxes[0].title, "Save As");
      EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::YesNo);
      EXPECT_EQ(ui.boxes[0].default_answer, MsgResult::No) << "a hasty Enter replaces nothing";
    }
  }
}

// A refused name is told and the dialog comes back in its own folder; a No
// brings it back where the user was; Yes or a new name ends it.
TEST(DlgSaveFile, RefusedOrDeclinedNamesBringTheDialogBack) {
  const std::string dir = testing_support::home() + "/w/";
  write_file(dir + "taken.msu", "s");
  auto targets = [&](const std::string& chosen) -> support::SaveTargets {
    if (chosen.rfind(dir, 0) != 0) return {{}, "Not here."};
    return {{chosen}, {}};
  };
  auto& ui = testing_support::ui();
  ui.file_answers = {"/elsewhere/mine", dir + "taken", dir + "taken", dir + "free"};
  ui.answers = {MsgResult::OK, MsgResult::No, MsgResult::Yes};
  EXPECT_EQ(DlgSaveFile::DlgSaveFile(dir, "start.msu", "Save Setup As", "Setup Files (*.msu)|*.msu", targets),
            dir + "taken.msu");
  ASSERT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(ui.boxes[0].text, "Not here.");
  EXPECT_EQ(ui.boxes[0].title, "Save Setup As");
  EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
  ASSERT_EQ(ui.dialog_requests.size(), 3u);
  EXPECT_EQ(ui.dialog_requests[0].dir, dir);
  EXPECT_EQ(ui.dialog_requests[0].name, "start.msu");
  EXPECT_EQ(ui.dialog_requests[1].dir, dir) << "refused: again in the folder it started in";
  EXPECT_EQ(ui.dialog_requests[1].name, "mine.msu");
  EXPECT_EQ(ui.dialog_requests[2].name, dir + "taken.msu") << "No: again where the user was";
  EXPECT_EQ(ui.file_answers, std::deque<std::string>{dir + "free"});

  // Cancelled after a No: nothing chosen.
  ui.file_answers = {dir + "taken"};
  ui.answers = {MsgResult::No};
  EXPECT_EQ(DlgSaveFile::DlgSaveFile(dir, "", "Save Setup As", "Setup Files (*.msu)|*.msu", targets), "");
}

}  // namespace
