// The post-processor definition: keywords, defaults, search order, errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "cnc/post_processor.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "document/setup.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace {

using document::settings;

// Reads a definition file holding text.
void read(const std::string& text) {
  const std::string path = testing_support::home() + "/definitions/test.msx";
  testing_support::write_file(path, text);
  // The result lands in the shared settings(), not in a return value. A second read overwrites
  // test.msx but leaves in settings() whatever the new text does not mention.
  frmMain::loadxsetup2(path);
}

std::vector<std::string> box_texts() {
  std::vector<std::string> texts;
  for (const auto& box : testing_support::ui().boxes) texts.push_back(box.text);
  return texts;
}

TEST(PostProcessor, DefaultsBeforeAnyFile) {
  const auto& s = settings();
  EXPECT_EQ(s.headertext, "");
  EXPECT_EQ(s.trailertext, "");
  EXPECT_EQ(s.commentchr, "");
  EXPECT_EQ(s.abscenter, 0);
  EXPECT_EQ(s.forcexyz, 0);
  EXPECT_EQ(s.forceijk, 0);
  EXPECT_EQ(s.axismap, "XYZIJK");
  EXPECT_EQ(s.inchcncformat, "##0.0####");
  EXPECT_EQ(s.mmcncformat, "####0.0###");
}

TEST(PostProcessor, ShippedStandardDefinition) {
  frmMain::loadxsetup2(platform::data_dir() + "standard.msx");
  const auto& s = settings();
  EXPECT_EQ(s.headertext, "%");
  // List lines are joined with CR LF, with no break after the last one.
  EXPECT_EQ(s.trailertext, "G91 G28 Z0\r\nG90\r\nM05\r\nM09\r\nM30\r\n%");
  EXPECT_EQ(s.commentchr, ";");
  EXPECT_EQ(s.abscenter, 0);
  EXPECT_EQ(s.forcexyz, 0);
  EXPECT_EQ(s.forceijk, 0);
  EXPECT_EQ(s.axismap, "XYZIJK");
  EXPECT_EQ(s.inchcncformat, "##0.0####");
  EXPECT_EQ(s.mmcncformat, "####0.0###");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(PostProcessor, EveryKeyword) {
  // Covers the forms a value may take: keywords and list names in any letter case, a quoted line
  // that keeps its comma, and values with blanks around them. " xzyijk " comes out trimmed and in
  // capitals as "XZYIJK".
  read("liststart,HeaderText\r\n%\r\nO1000 (PART)\r\nlistend\r\n"
       "LISTSTART,TRAILERTEXT\r\n\"M30, END\"\r\n%\r\nLISTEND\r\n"
       "COMMENTCHR,(\r\nABSCENTER,yes\r\nFORCEXYZ,Y\r\nFORCEIJK,y\r\n"
       "MAP, xzyijk \r\nINFORMAT, ##0.000 \r\nmmformat,###0.00\r\n");
  const auto& s = settings();
  EXPECT_EQ(s.headertext, "%\r\nO1000 (PART)");
  EXPECT_EQ(s.trailertext, "M30, END\r\n%");
  EXPECT_EQ(s.commentchr, "(");
  // A switch that is on is stored as -1, not 1.
  EXPECT_EQ(s.abscenter, -1);
  EXPECT_EQ(s.forcexyz, -1);
  EXPECT_EQ(s.forceijk, -1);
  EXPECT_EQ(s.axismap, "XZYIJK");
  EXPECT_EQ(s.inchcncformat, "##0.000");
  EXPECT_EQ(s.mmcncformat, "###0.00");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(PostProcessor, SwitchesAreOnOnlyForY) {
  for (const auto& [value, expected] :
       std::vector<std::pair<std::string, int16_t>>{{"Y", -1}, {"yes", -1}, {"N", 0}, {"no", 0}, {"1", 0}, {"TRUE", 0}}) {
    // 7 is neither of the two results, so a read that left the switch untouched would fail for "N"
    // as well as for "Y".
    settings().abscenter = 7;
    read("ABSCENTER," + value + "\n");
    EXPECT_EQ(settings().abscenter, expected) << value;
  }
}

TEST(PostProcessor, MissingKeysKeepTheirValuesAndListsReplaceWholeText) {
  read("LISTSTART,HEADERTEXT\n%\nO0001\nLISTEND\nCOMMENTCHR,;\nMAP,XYZIJK\n");
  // A line break separates values just as a comma does, so LISTSTART and its list name may stand
  // on two lines. The header held two lines after the first file; the second file's list replaces
  // them instead of adding to them.
  read("LISTSTART\nHEADERTEXT\n%\nLISTEND\nFORCEXYZ,Y\n");
  EXPECT_EQ(settings().headertext, "%");
  EXPECT_EQ(settings().commentchr, ";");  // kept from the first file
  EXPECT_EQ(settings().forcexyz, -1);
}

TEST(PostProcessor, CommaWithoutQuotesSplitsAHeaderLine) {
  // Without quotes the comma ends the value, so one line of the file becomes two lines of the
  // header.
  read("LISTSTART,HEADERTEXT\nO1000,PART\nLISTEND\n");
  EXPECT_EQ(settings().headertext, "O1000\r\nPART");
}

TEST(PostProcessor, UnknownKeysAndStrayValuesAreReportedAndSkipped) {
  // MAP takes one value, so ABC is read as the next keyword and reported. The empty line and the
  // unknown list name bring no message, and COMMENTCHR after OTHERLIST is still read as a keyword,
  // not as a line of that list.
  read("MAP,XYZIJK,ABC\n\nBOGUS\nLISTSTART,OTHERLIST\nCOMMENTCHR,;\n");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Error in Post processor definition file:ABC",
                                                   "Error in Post processor definition file:BOGUS"}));
  EXPECT_EQ(settings().commentchr, ";");  // reading went on after each
}

TEST(PostProcessor, DuringStartUpMessagesGoOntoTheMainWindow) {
  // Must be set before the read, since it decides whether a message is printed or shown in a box.
  support::shell().set_starting_up(true);
  read("BOGUS\n");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(support::shell().printed(), std::vector<std::string>{"Error in Post processor definition file:BOGUS"});
}

TEST(PostProcessor, ReadingStopsAtAListWithoutEndOrASwitchWithoutValue) {
  // Three ways to break off: the file ends before LISTEND, a switch has an empty value, and the
  // file ends right after a switch. In the second, MAP,ABC follows the fault, so an unchanged
  // axismap proves that reading stopped there.
  for (const std::string text : {"COMMENTCHR,;\nLISTSTART,HEADERTEXT\n%\n", "COMMENTCHR,;\nFORCEXYZ,,MAP,ABC\n",
                                 "COMMENTCHR,;\nABSCENTER"}) {
    // All rounds share settings(); without this reset, the ";" of the round before would satisfy
    // the check below.
    settings().commentchr.clear();
    settings().axismap = "XYZIJK";
    try {
      read(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const support::VbError& e) {
      EXPECT_NE(HuntERR31::ErrReportText().find("frmMain.loadxsetup2"), std::string::npos);
    }
    EXPECT_EQ(settings().commentchr, ";");       // what was read before stays
    EXPECT_EQ(settings().axismap, "XYZIJK");     // nothing after it was read
  }
}

// These tests work in the real program folder, so MILL.msx is removed both before and after each
// one: a leftover would be found ahead of standard.msx. The setup name has two dots, which tells a
// cut at the first (MILL) from a cut at the last (mill.setup).
class PostProcessorFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = platform::program_dir();
    std::filesystem::remove(dir_ + "MILL.msx");
    settings().setupname = "mill.setup.msu";
  }
  void TearDown() override { std::filesystem::remove(dir_ + "MILL.msx"); }
  std::string dir_;
};

TEST_F(PostProcessorFile, SetupsOwnDefinitionFirstThenStandard) {
  // The shipped standard definition is in the program folder.
  EXPECT_EQ(cnc::post_processor_path(), dir_ + "standard.msx");
  frmMain::load_xsetup();
  EXPECT_EQ(settings().commentchr, ";");
  EXPECT_EQ(settings().headertext, "%");
  EXPECT_EQ(settings().trailertext, "G91 G28 Z0\r\nG90\r\nM05\r\nM09\r\nM30\r\n%");

  // The setup's name, cut at its first ".", with ".msx"; any letter case.
  testing_support::write_file(dir_ + "MILL.msx", "COMMENTCHR,(\r\n");
  EXPECT_EQ(cnc::post_processor_path(), dir_ + "MILL.msx");
  frmMain::load_xsetup();
  EXPECT_EQ(settings().commentchr, "(");
}

TEST_F(PostProcessorFile, ThenTheWorkingFolder) {
  const auto work = std::filesystem::path(testing_support::home()) / "work";
  testing_support::write_file((work / "LATHE.msx").string(), "COMMENTCHR,'\r\n");
  const auto before = std::filesystem::current_path();
  // The working folder belongs to the whole process. The path found is the bare name LATHE.msx, so
  // load_xsetup has to run before the old folder is restored. The name wins although standard.msx
  // is present in the program folder.
  std::filesystem::current_path(work);
  settings().setupname = "lathe.msu";
  const std::string found = cnc::post_processor_path();
  frmMain::load_xsetup();
  std::filesystem::current_path(before);
  EXPECT_EQ(found, "LATHE.msx");
  EXPECT_EQ(settings().commentchr, "'");
}

TEST_F(PostProcessorFile, ReadAfterEverySetupRead) {
  // The hook outlives the test, so the old one is kept and put back before the expectations.
  const auto saved = document::setup_hooks().load_xsetup;
  document::set_after_setup_read(frmMain::load_xsetup);
  auto& s = settings();
  s.programdir = dir_;
  s.setupdir = dir_;
  s.setupname = "standard.msu";
  // Nothing here calls load_xsetup directly; the values checked below arrive through the hook that
  // runs once the setup is read.
  frmMain::SetupTesk("L");
  document::setup_hooks().load_xsetup = saved;
  EXPECT_EQ(s.commentchr, ";");
  EXPECT_EQ(s.trailertext, "G91 G28 Z0\r\nG90\r\nM05\r\nM09\r\nM30\r\n%");
}

TEST_F(PostProcessorFile, AMissingFileIsReportedAndTheValuesStay) {
  // Renamed, not deleted, so that the shipped file can be put back. With MILL.msx removed in
  // SetUp, no definition is left to find.
  std::filesystem::rename(dir_ + "standard.msx", dir_ + "standard.keep");
  settings().commentchr = "#";
  frmMain::load_xsetup();
  // Put back before the checks, because a failing ASSERT leaves the test at once and later tests
  // need the file.
  std::filesystem::rename(dir_ + "standard.keep", dir_ + "standard.msx");
  EXPECT_EQ(settings().commentchr, "#");
  // The failure arrives as one report and not as an exception, unlike a direct call of
  // loadxsetup2. The report names both procedures, the one that failed and the one that called it.
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.load_xsetup"), std::string::npos);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.loadxsetup2"), std::string::npos);
}

}  // namespace
