// What the setup writer writes, the setup reader takes back: every value
// of the file at the ends of the range the program lets it take, saved by
// Save Setup and read by Load Setup without a refusal; and a setting that
// came by a road no window checks (a drawing file's header, a change of
// units) is told at Save Setup instead of being written into a file the
// next start would refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/program_dir.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "document/setup.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "support/vb.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

// A program folder of the test's own, whose setup in use is "ends.msu".
std::string fresh_program_dir() {
  testing_support::fresh_program_dir("setup_range");
  auto& s = document::settings();
  s.setupfilename = s.programdir + "ends.msu";
  s.setupdir = s.programdir;
  s.setupname = "ends.msu";
  return s.programdir;
}

// The ends of each range, as the windows, the drawing file and the setup
// file let a value come: lengths and feeds within what a drawing holds
// (those that mean nothing at or below 0 down to the least single above
// it), whole numbers of the option buttons and of 16 bits, the palette's
// colours, texts of one line with the characters a setup line holds
// (commas, "=", quotes), the tool chest's diameters (from the least the
// inch pattern shows to a million), flutes and speeds.
struct Ends {
  const char* name;
  float length;      // a length or a position of either sign
  float positive;    // a length or a feed above 0
  float clearance;   // a length not below 0
  float depth_step;  // not 0
  int16_t whole;     // 16 bits
  int16_t option;    // an option button's number
  int16_t flag;
  int16_t colour;
  float diameter;  // a tool's, in the chest's units (those of the setup)
  int32_t path_colour;
  int16_t flutes;
  float speed;
  int16_t width_type;  // the step-over: 1 percentage, 2 distance
  const char* units;
  const char* text;
};

constexpr float kLeast = std::numeric_limits<float>::denorm_min();

const Ends kEnds[] = {
    {"the high ends", 1e6f, 1e6f, 1e6f, 1e6f, 32767, 3, -1, 15, 1e6f, 16777215, 32767, FLT_MAX, 1, "M",
     "Bracket, left = \"hand\""},
    {"the low ends", -1e6f, kLeast, 0, -1e6f, -32768, 1, 0, 0, 0.00001f, 0, 1, kLeast, 2, "I", ""},
};

void PrintTo(const Ends& e, std::ostream* os) { *os << e.name; }

class SetupAtTheEnds : public ::testing::TestWithParam<Ends> {
 protected:
  // Every value the writer writes, at these ends.
  static void fill(const Ends& e) {
    auto& s = document::settings();
    auto& t = model::tools();
    s.xorigin = s.yorigin = e.whole;
    s.zorigin = -1;
    s.drawingtitle = s.designername = s.drawingrevision = e.text;
    s.partmaterial = s.parthardness = s.materialcondition = e.text;
    // A category keeps a new drawing from filling in the standard material.
    s.materialcategory = std::string(e.text) + "Alloys";
    s.roundstock = e.flag;
    s.partdimx = e.length;
    s.partdimy = e.positive;
    s.partdimz = e.positive;
    s.finaldepth = s.startdepth = s.minimumzfinish = e.length;
    s.xstartpos = s.ystartpos = s.zstartpos = s.xchange = s.ychange = s.zchange = e.length;
    s.minimumroughingclearance = e.clearance;
    s.zcutperpass = e.depth_step;
    s.roughingfeedrate = s.finishingfeedrate = s.zplungerate = e.positive;
    s.cuttingmode = s.pocketingstyle = e.option;
    s.cutwidthtype = e.width_type;
    s.lathestylepocketing = s.gougeavoidance = s.connectpocketingpaths = s.autoplacefinishpath = e.flag;
    s.userparamforarcs = s.leadinpath = s.leadinarc = e.flag;
    s.pocketdistancefromcenter = e.positive;
    s.aperture = e.positive;
    s.leadinlength = e.length;
    s.leadinangle = e.whole;
    s.autocomments = s.usingchuck = e.flag;
    s.cncoutputpath = vb::LCase(e.text);  // read back lower-cased
    s.endmarkers = s.parttemplate = s.tooloutline = e.flag ? 1 : 0;
    s.visualgrid = s.cursorgrid = e.positive;
    s.visualgridf = s.cursorgridf = e.flag ? 1 : 0;
    s.unitsofmeasure = s.defaultunits = e.units;
    for (int slot = 1; slot <= 7; ++slot) s.setupcolors[slot] = e.colour;
    s.cyclecount = 2;
    s.cycletext = {"G81" + std::string(e.text), "G83"};
    s.cyclefinaldepth = {e.length, -e.length};
    s.cycleincrdepth = {e.length, e.positive};
    s.cycledwell = {e.clearance, 1e6f};
    s.cyclefeedrate = {e.positive, 1e6f};
    for (int slot : {0, 98}) {
      t.toolname[slot] = "t" + std::to_string(slot) + vb::LCase(e.text);  // read back lower-cased
      t.toolradius[slot] = e.diameter / 2;
      t.toolpathcolor[slot] = e.path_colour;
      t.toolmaterial[slot] = e.text;
      t.toolmilltype[slot] = e.option - 1;
      t.toolflutes[slot] = e.flutes;
      t.feedratetext[slot] = e.text;
      t.spindlespeed[slot] = t.recspindlespeed[slot] = t.cuttingspeed[slot] = e.speed;
    }
    t.selectedtool = 98;
    // The step-over at its end: the largest percentage whose distance the
    // drawing holds with this tool, or a distance of a million, whose
    // percentage for the least tool is far beyond a million.
    if (e.width_type == 1)
      s.toolspacing = 1e6f / e.diameter * 100;
    else
      s.toolspacingdistance = 1e6f;
    document::derive_step_over(s, t, 1);
  }
};

TEST_P(SetupAtTheEnds, IsSavedAndReadBackWithoutARefusal) {
  const std::string dir = fresh_program_dir();
  fill(GetParam());
  auto& ui = testing_support::ui();
  frmMain::mnuOptionsSaveSetup_Click();
  ASSERT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  const std::string written = read_file(dir + "ends.msu");
  // 64 lines, 2 cycles of 6, 2 tools of 11.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 64 + 12 + 22);

  ui.file_answers = {dir + "ends.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_TRUE(ui.reports.empty());
  EXPECT_EQ(document::settings().defaultpartdimx, GetParam().length);

  // Read as written: saved again, the file is the same to the byte.
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(read_file(dir + "ends.msu"), written);
}

INSTANTIATE_TEST_SUITE_P(Ends, SetupAtTheEnds, ::testing::ValuesIn(kEnds));

// A setting the reader would refuse, come by a road no window checks: a
// tool of a million inches across in a millimetre drawing (the chest keeps
// the setup's inches, the file takes the drawing's millimetres), a title
// whose line break would make a line of its own.  Save Setup tells which
// line and why, titled by the command, and writes nothing; once the
// setting is mended, it saves.
TEST(SetupNotReadBack, IsToldAndNothingIsWritten) {
  struct Case {
    const char* what;
    void (*make)();
    const char* said;
  };
  const Case cases[] = {
      {"a tool beyond the range in the drawing's units",
       [] {
         auto& s = document::settings();
         s.defaultunits = "I";
         s.unitsofmeasure = "M";
         model::tools().toolname[0] = "big";
         model::tools().toolradius[0] = 500000;
       },
       "line 67 (tool radius = 1.27E+07): outside the range a drawing holds (-1000000 to 1000000)."},
      {"a title of two lines", [] { document::settings().drawingtitle = "Plate\nfinal depth = 5"; },
       "line 4 (drawing title): its text runs over more than one line."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    const std::string dir = fresh_program_dir();
    c.make();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    frmMain::mnuOptionsSaveSetup_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Save Setup");
    EXPECT_EQ(ui.boxes[0].text, std::string("The setup was not saved, since it would not read back:\n") + c.said +
                                    "\n\nMend the setting, then save again.");
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_TRUE(ui.dialogs.empty()) << "no other name is offered: none would help";
    EXPECT_FALSE(fs::exists(dir + "ends.msu"));
  }
  // Mended, it saves.
  document::settings().drawingtitle = "Plate";
  testing_support::ui().boxes.clear();
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_TRUE(fs::exists(document::settings().programdir + "ends.msu"));
}

// The units the program counts its values in are written as the reader
// will count them: only "M" is millimetres, so a lower-case "m" or any
// other letter a drawing file brought is written "I" (read as "M", an inch
// setup would be taken for millimetres; "X" would be refused).
TEST(SetupUnitsWritten, AsTheProgramCountsThem) {
  for (const auto& [held, written] : std::vector<std::pair<std::string, std::string>>{
           {"M", "M"}, {"I", "I"}, {"", ""}, {"m", "I"}, {"X", "I"}, {"mm", "I"}}) {
    SCOPED_TRACE(held);
    support::reset_all_module_data();
    const std::string dir = fresh_program_dir();
    document::settings().unitsofmeasure = held;
    frmMain::mnuOptionsSaveSetup_Click();
    EXPECT_TRUE(testing_support::ui().boxes.empty());
    EXPECT_NE(read_file(dir + "ends.msu").find("\r\nunits of measure =" + written + "\r\n"), std::string::npos);
  }
}

}  // namespace
