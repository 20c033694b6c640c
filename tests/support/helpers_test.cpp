/*
 * Holds the small helpers to tables of inputs and exact results: rounding, lenient number reading,
 * file names, prompts and files. Prompts and pointer changes go to testing_support::ui(), which
 * records them and gives back the answers a test has queued, so no window opens. The file tests
 * work mainly below testing_support::home().
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"
#include "support/helpers.h"

namespace {

using support::MsgButtons;
using support::MsgIcon;
using support::MsgResult;

// The results match floor(x * 10^n + 0.5): -0.125 to 2 places is floor(-12.5 + 0.5) = -12, so
// -0.12, where 0.125 gives 13 and 0.13.
TEST(RoundTo, HalvesTowardsPlusInfinity) {
  // Holds only if the product keeps more than single precision: as a single, 1.005f * 100 becomes
  // 100.5 and would give 1.01.
  EXPECT_EQ(Tesk37_X::RoundTo(1.005f, 2), 1.0f);  // the single lies below 1.005
  EXPECT_EQ(Tesk37_X::RoundTo(2.5f, 0), 3.0f);
  EXPECT_EQ(Tesk37_X::RoundTo(-2.5f, 0), -2.0f);
  EXPECT_EQ(Tesk37_X::RoundTo(1.23456f, 4), 1.2346f);
  EXPECT_EQ(Tesk37_X::RoundTo(-1.23456f, 4), -1.2346f);
  EXPECT_EQ(Tesk37_X::RoundTo(0.015f, 2), 0.01f);  // 0.015f lies below 0.015 too
  EXPECT_EQ(Tesk37_X::RoundTo(0.125f, 2), 0.13f);  // exact halves
  EXPECT_EQ(Tesk37_X::RoundTo(-0.125f, 2), -0.12f);
  EXPECT_EQ(Tesk37_X::RoundTo(1234.5678f, 0), 1235.0f);
}

// Negative zero equals zero and gets the same positive substitute. -1e-9 is closer to zero than
// the substitute, yet it stays.
TEST(NonZero, ReplacesExactZeroOnly) {
  EXPECT_EQ(Tesk37_X::NonZero(0.0f), 0.000001f);
  EXPECT_EQ(Tesk37_X::NonZero(-0.0f), 0.000001f);
  EXPECT_EQ(Tesk37_X::NonZero(2.0f), 2.0f);
  EXPECT_EQ(Tesk37_X::NonZero(-1e-9f), -1e-9f);
}

TEST(ParseNumber, Lenient) {
  // Characters that don't fit are skipped, not taken as the end: "1e3" reads as 13, and "1.2.3"
  // loses its second point. A minus counts while the value is still 0, so "0-5" is -5 but "12-3"
  // is 123.
  const std::pair<const char*, double> cases[] = {
      {"1,234.5", 1234.5}, {"$12", 12}, {"-0.5", -0.5}, {"12-3", 123}, {"0-5", -5}, {"1.2.3", 1.23},
      {"1e3", 13},         {"abc", 0},  {"", 0},        {"-", 0},      {"--5", -5}, {" 7 ", 7},
      {"0.25 in", 0.25},   {"-.125", -0.125},
  };
  for (const auto& [text, v] : cases) EXPECT_DOUBLE_EQ(Utilities::ParseNumber(text), v) << text;
}

TEST(QualifyFileName, ExtensionRules) {
  struct Case {
    const char* name;
    const char* ext;
    const char* result;
    const char* dir;  // Dir after the call ("keep" when unchanged)
  };
  // An extension given with a dot replaces everything from the first dot of the file name:
  // "part.rev.dxf" becomes "part.CNC". Given without one, it is added only where the name has
  // none, so "part.txt" stays. A colon marks a drive in "C:part" but not in "part:2".
  const Case cases[] = {
      {"part.rev.dxf", ".CNC", "part.CNC", "keep"},
      {"part", "CDM", "part.CDM", "keep"},
      {"part.txt", "CDM", "part.txt", "keep"},
      {"part", ".CNC", "part.CNC", "keep"},
      {"  part  ", "CDM", "part.CDM", "keep"},
      {"C:\\CNC\\part", "CDM", "part.CDM", "C:\\CNC\\"},
      {"C:part", ".msx", "part.msx", "C:"},
      {"setups\\shop.msu", ".msx", "shop.msx", "setups\\"},
      {" /home/u/CNC/Part.cdm ", "CDM", "Part.cdm", "/home/u/CNC/"},
      {"/home/u/v1.2/part", "CDM", "part.CDM", "/home/u/v1.2/"},
      {"part:2", "CDM", "part:2.CDM", "keep"},
  };
  for (const auto& c : cases) {
    // A name without a folder must leave dir untouched, which this marker shows.
    std::string dir = "keep";
    EXPECT_EQ(Tesk37_X::QualifyFileName(dir, c.name, c.ext), c.result) << c.name;
    EXPECT_EQ(dir, c.dir) << c.name;
  }
}

TEST(SplitPath, FolderAndFile) {
  const std::array<const char*, 3> cases[] = {
      {"C:file.txt", "C:", "file.txt"},
      {"file.txt", "", "file.txt"},
      {"C:\\CNC\\part.CDM", "C:\\CNC\\", "part.CDM"},
      {"C:\\CNC\\", "C:\\CNC\\", ""},
      {"/home/u/setups/shop.msu", "/home/u/setups/", "shop.msu"},
      {"setups/old\\shop.msu", "setups/old\\", "shop.msu"},
      {"part:1.cdm", "", "part:1.cdm"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Both start filled, so an empty result proves that it was written. The folder keeps its last
    // separator, so dir + file gives the path back.
    std::string dir = "x", file = "y";
    Tesk37_X::SplitPath(c[0], dir, file);
    EXPECT_EQ(dir, c[1]) << c[0];
    EXPECT_EQ(file, c[2]) << c[0];
  }
}

TEST(AskUser, KindsButtonsAndAnswers) {
  auto& ui = testing_support::ui();
  // 9 is no possible answer, so the 1 below must have been written by the call.
  int answer = 9;
  Tesk37_A::ask_user("Done~", 1, answer);
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Done~");
  EXPECT_EQ(ui.boxes[0].title, "Ferrowen Mill");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Information);

  // Queued answers are used one per call. The result is the button's position in its set: Cancel
  // is 2 here but 3 with YesNoCancel.
  ui.answers = {MsgResult::OK, MsgResult::Cancel};
  Tesk37_A::ask_user("Changes will be lost! Load defaults from disk now?", 2, answer);
  EXPECT_EQ(answer, 1);
  Tesk37_A::ask_user("Changes will be lost! Load defaults from disk now?", 2, answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(ui.boxes[2].buttons, MsgButtons::OKCancel);

  ui.answers = {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
  for (int expected : {1, 2, 3}) {
    Tesk37_A::ask_user("Drawing not saved! Save now?", 3, answer);
    EXPECT_EQ(answer, expected);
  }
  EXPECT_EQ(ui.boxes[3].buttons, MsgButtons::YesNoCancel);

  answer = 7;
  Tesk37_A::ask_user("ignored", 4, answer);
  EXPECT_EQ(answer, 7);
  // The count stays at 1 + 2 + 3 boxes: kind 4 shows nothing and leaves answer alone.
  EXPECT_EQ(ui.boxes.size(), 6u);
}

TEST(ShowErrorCode, OnlyNegativeCodes) {
  auto& ui = testing_support::ui();
  Tesk37_A::show_error_code(0);
  Tesk37_A::show_error_code(3);
  EXPECT_TRUE(ui.boxes.empty());
  Tesk37_A::show_error_code(-5);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " ZT error code:-5~ ");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
}

TEST(FileExists, FilesOnly) {
  const std::string home = testing_support::home();
  testing_support::write_file(home + "/Sub/Shop.msu", "x");
  EXPECT_FALSE(MWin32API::FileExists(""));
  EXPECT_FALSE(MWin32API::FileExists(home));
  EXPECT_FALSE(MWin32API::FileExists(home + "/Sub"));
  EXPECT_FALSE(MWin32API::FileExists(home + "/Sub/missing.msu"));
  EXPECT_TRUE(MWin32API::FileExists(home + "/Sub/Shop.msu"));
  // Both the separators and the case of folder and file differ from what is on disk.
  EXPECT_TRUE(MWin32API::FileExists(home + "\\sub\\SHOP.MSU"));  // as a stored file names it
}

TEST(BusyPointer, ModesTwoAndZeroOnly) {
  MWin32API::SetBusyPointer(2);
  MWin32API::SetBusyPointer(1);
  MWin32API::SetBusyPointer(0);
  EXPECT_EQ(testing_support::ui().busy_modes, (std::vector<int>{2, 0}));
}

TEST(GetTempFileName, NewEmptyUniqueFiles) {
  namespace fs = std::filesystem;
  const std::string home = testing_support::home();
  const std::string a = Win32API::GetTempFileName(home, "TMP");
  // A closing slash on the folder makes no difference. The first file already exists, so this call
  // must find another name.
  const std::string b = Win32API::GetTempFileName(home + "/", "TMP");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(home));
  EXPECT_EQ(fs::path(a).filename().string().substr(0, 3), "TMP");
  EXPECT_EQ(fs::path(a).extension(), ".tmp");
  EXPECT_TRUE(fs::is_regular_file(a));
  EXPECT_EQ(fs::file_size(a), 0u);

  const std::string t = Win32API::GetTempFileName("", "TMP");
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(fs::path(t).parent_path(), fs::temp_directory_path());
  // This file lies in the system's temporary folder, not below home, so the test removes it
  // itself.
  fs::remove(t);

  // A missing folder is not created; the empty name reports the failure.
  EXPECT_EQ(Win32API::GetTempFileName(home + "/no/such/folder", "TMP"), "");
}

}  // namespace
