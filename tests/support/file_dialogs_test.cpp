// The save dialog completes a bare name with the caller's own extension.
#include "support/file_dialogs.h"

#include <gtest/gtest.h>

#include "common/test_support.h"

namespace {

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
    EXPECT_EQ(DlgSaveFile::DlgSaveFile("/w/", "old.cdm", "Save As", c.filter), c.result) << c.chosen;
  }
}

TEST(DlgSaveFile, FolderNameAndReplacing) {
  auto& ui = testing_support::ui();
  ui.file_answers = {"", ""};
  DlgSaveFile::DlgSaveFile("/w/", "part.cdm", "Save As", "Drawing Files (*.cdm)|*.cdm");
  DlgSaveFile::DlgSaveFile("/w/", "/elsewhere/part.cdm", "Save Layout As", "Layout Files (*.tb3)|*.tb3", false);
  ASSERT_EQ(ui.dialog_requests.size(), 2u);
  EXPECT_EQ(ui.dialog_requests[0].dir, "/w/");
  EXPECT_EQ(ui.dialog_requests[0].name, "part.cdm");
  EXPECT_TRUE(ui.dialog_requests[0].asks_before_replacing);
  EXPECT_EQ(ui.dialog_requests[1].dir, "") << "a full path ignores the folder";
  EXPECT_FALSE(ui.dialog_requests[1].asks_before_replacing);
  EXPECT_EQ(ui.dialogs, (std::vector<std::string>{"save:Save As", "save:Save Layout As"}));
}

}  // namespace
