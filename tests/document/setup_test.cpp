// The setup file, the defaults file, the configuration file and the setup
// commands of the Options menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/program_dir.h"
#include "common/test_support.h"
#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/setup.h"
#include "document/units.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/clock.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

namespace fs = std::filesystem;
using support::MsgResult;
using testing_support::read_file;
using testing_support::write_file;

// A clean program folder of this test's own, set as the program folder.
std::string fresh_program_dir() { return testing_support::fresh_program_dir("doc"); }

std::string golden(const std::string& name) { return read_file(testing_support::fixture("document/golden/" + name)); }
std::string shipped(const std::string& name) {
  return read_file(testing_support::fixture("../data/" + name));
}

// Reads the setup named `name` from the program folder through load_setup.
bool load(const std::string& name) {
  document::settings().setupfilename = name;
  return frmMain::load_setup("Load Setup");
}

// Writes the working values under `name` in the program folder.
std::string save_as(const std::string& name) {
  document::settings().setupname = name;
  frmMain::SetupTesk("S");
  return read_file(document::settings().programdir + name);
}

struct ToolSnapshot {
  model::ToolTable t;
  bool operator==(const ToolSnapshot& o) const {
    return t.toolname == o.t.toolname && t.toolradius == o.t.toolradius && t.toolpathcolor == o.t.toolpathcolor &&
           t.toolflutes == o.t.toolflutes && t.toolmilltype == o.t.toolmilltype &&
           t.toolmaterial == o.t.toolmaterial && t.spindlespeed == o.t.spindlespeed &&
           t.recspindlespeed == o.t.recspindlespeed && t.feedratetext == o.t.feedratetext &&
           t.cuttingspeed == o.t.cuttingspeed && t.selectedtool == o.t.selectedtool;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Golden files: read, copy the defaults, write back the same bytes.

TEST(SetupFile, GoldenFixtureLoadsAndSavesBackTheSameText) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "full.msu", golden("full.msu"));
  ASSERT_TRUE(load("full.msu"));
  auto& ui = testing_support::ui();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.reports.empty());

  const auto& s = document::settings();
  const auto& t = model::tools();
  // Texts with commas come back whole; the material's "|" turns into ",".
  EXPECT_EQ(s.defaultdrawingtitle, "Bracket, left hand");
  EXPECT_EQ(s.defaultdesignername, "Jos\u00e9 M\u00fcller");
  EXPECT_EQ(s.defaultpartmaterial, "Alloy Steel,4140,Annealed");
  EXPECT_EQ(s.materialcondition, "Hot Rolled, Annealed");
  EXPECT_EQ(s.cncoutputpath, "/home/shop/cnc, week 12/");
  EXPECT_EQ(s.defaultyorigin, -1.0);
  EXPECT_EQ(s.defaultpartdimz, 0.625f);
  EXPECT_EQ(s.finaldepth, -0.375f);
  EXPECT_EQ(s.roundstock, -1);
  EXPECT_EQ(s.aperture, 0.0005f);
  EXPECT_EQ(s.leadinangle, -30);
  EXPECT_EQ(s.usingchuck, 1);
  EXPECT_EQ(s.defaultunits, "I");
  EXPECT_EQ(s.unitsofmeasure, "I");
  EXPECT_EQ(s.setupcolors[document::COLOR_STOCK], 14);
  ASSERT_EQ(s.cyclecount, 3);
  EXPECT_EQ(s.cycletext[0], "G81 Drill, through");
  EXPECT_EQ(s.cycledwell[1], 0.25f);
  EXPECT_EQ(s.cycleincrdepth[2], 0.1f);
  // Tools 1, 5, 42 and 99 in slots 0, 4, 41 and 98.
  EXPECT_EQ(t.selectedtool, 4);
  EXPECT_EQ(t.toolname[0], "1/4 end mill, 2 flute");
  EXPECT_EQ(t.toolpathcolor[4], 16711680);
  EXPECT_EQ(t.feedratetext[4], "14, finish 9");
  EXPECT_EQ(t.recspindlespeed[4], 4456.5f);
  EXPECT_EQ(t.toolmilltype[41], 1);
  EXPECT_EQ(t.toolname[98], "#7 drill");
  EXPECT_EQ(t.toolname[1], "");
  // Distance is the input (cut width type 2): 0.15 / (2 x 0.1875) x 100.
  EXPECT_EQ(s.toolspacing, 40.0f);
  // Reading sets the snap state and clears the changed mark.
  EXPECT_EQ(s.osnapfactor, 0.1f);
  EXPECT_EQ(s.osnapfeatures, (std::array<int16_t, 7>{0, -1, -1, -1, -1, -1, 0}));
  EXPECT_EQ(s.systemparamschanged, 0);

  frmMain::applydefaults();
  EXPECT_EQ(save_as("saved.msu"), golden("full.msu"));
}

TEST(SetupFile, ShippedSetupHasEveryKeyAndSavesBackTheSameText) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "standard.msu", shipped("standard.msu"));
  ASSERT_TRUE(load("standard.msu"));
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  const auto& s = document::settings();
  ASSERT_EQ(s.cyclecount, 4);
  std::vector<std::string> numbers;
  for (const auto& text : s.cycletext) numbers.push_back(text.substr(1, 2));
  EXPECT_EQ(numbers, (std::vector<std::string>{"81", "82", "83", "79"}));
  EXPECT_EQ(s.defaultunits, "I");
  EXPECT_GT(model::tools().toolradius[0], 0.0f);
  frmMain::applydefaults();
  const std::string saved = save_as("again.msu");
  EXPECT_EQ(saved, shipped("standard.msu"));
  // Every key of the file's 64 fixed lines is there.
  EXPECT_NE(saved.find("marker color = "), std::string::npos);
}

TEST(SetupFile, WritingFormsAndRules) {
  const std::string dir = fresh_program_dir();
  auto& s = document::settings();
  s.partdimz = 0;       // saved as 0.25, and the working value follows
  s.usingchuck = -1;    // magnetic chuck from the G-code dialog: " 1"
  s.autocomments = 0;
  s.aperture = 0.001f;  // plain form: no blank
  s.xstartpos = -2.5f;  // negative: no blank
  s.partmaterial = "A,B";
  auto& t = model::tools();
  t.toolname[99] = "never written";
  t.toolname[3] = "   ";  // blank name: a free slot
  s.systemparamschanged = -1;
  const std::string text = save_as("w.msu");
  EXPECT_EQ(s.partdimz, 0.25f);
  EXPECT_EQ(s.systemparamschanged, 0);
  for (const char* line : {"\r\npart dim z = 0.25\r\n", "\r\nusing chuck = 1\r\n", "\r\nauto comments = 0\r\n",
                           "\r\ntolerence =0.001\r\n", "\r\nx start pos =-2.5\r\n", "\r\npart material =A|B\r\n",
                           "\r\nlathe style pocketing =False\r\n", "\r\nround stock =False\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("tool #"), std::string::npos);
  EXPECT_EQ(text.find("cycle #"), std::string::npos);
  EXPECT_EQ(text.substr(0, 14), "x origin = 0\r\n");
}

// ---------------------------------------------------------------------------
// Reading rules and edge cases.

namespace {
// A minimal setup text with the extra lines appended (CR LF each).
std::string setup_text(const std::vector<std::string>& lines) {
  std::string text = "selected tool = 0\r\ntool # = 1\r\ntool radius = 0.25\r\n";
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}
bool load_text(const std::string& text) {
  write_file(document::settings().programdir + "t.msu", text);
  return load("t.msu");
}
}  // namespace

TEST(SetupFile, ReadingRules) {
  fresh_program_dir();
  auto& s = document::settings();
  auto& t = model::tools();
  t.toolname[7] = "kept";  // slots the file does not name keep their tools
  ASSERT_TRUE(load_text(setup_text({
      "  TOOL SPACING = 50",   // keys in any letter case, blanks around
      "cut width type = 0",    // 0 becomes 1: the distance is derived
      "tolerence = 0",         // 0 becomes 0.0001
      "z origin = 7",
      "x origin = 0.5",        // halves round to even (in applydefaults)
      "y origin = 1.5",
      "gouge avoidance = TRUE",
      "connect pocketing paths = 2",
      "auto comments = 2",     // a switch is 1 only for "1"
      "units of measure = m",
      "no equals sign here",   // skipped without a message
      "cycle # = 3", "cycle text =G83 c", "cycle # = 1", "cycle text =G81 a", "cycle # = 2", "cycle text =G82 b",
      "tool # = 100", "tool name =Slot Ninety-Nine",
  })));
  EXPECT_EQ(s.toolspacing, 50.0f);
  EXPECT_EQ(s.cutwidthtype, 1);
  EXPECT_EQ(s.toolspacingdistance, 0.25f);  // 2 x 0.25 x 50 / 100
  EXPECT_EQ(s.aperture, 0.0001f);
  EXPECT_EQ(s.gougeavoidance, -1);
  EXPECT_EQ(s.connectpocketingpaths, -1);
  EXPECT_EQ(s.autocomments, 0);
  EXPECT_EQ(s.defaultunits, "M");
  ASSERT_EQ(s.cyclecount, 3);
  EXPECT_EQ(s.cycletext, (std::vector<std::string>{"G81 a", "G82 b", "G83 c"}));
  EXPECT_EQ(t.toolname[99], "slot ninety-nine");
  EXPECT_EQ(t.toolname[7], "kept");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  frmMain::applydefaults();
  EXPECT_EQ(s.xorigin, 0);
  EXPECT_EQ(s.yorigin, 2);
  EXPECT_EQ(s.zorigin, -1);
}

TEST(SetupFile, UnknownEntryIsShownAndLoadingGoesOn) {
  fresh_program_dir();
  ASSERT_TRUE(load_text(setup_text({"spindle colour = 3", "roughing feedrate = 9"})));
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Unknown setup file entry: \nspindle colour = 3\n\nPress OK to continue loading.");
  EXPECT_EQ(document::settings().roughingfeedrate, 9.0f);
}

TEST(SetupFile, StepOverIsLeftAloneWithoutAToolRadius) {
  fresh_program_dir();
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  for (const Case& c : std::vector<Case>{
           {"radius 0", {"tool radius = 0", "tool spacing = 30", "tool spacing distance = 0.2"}},
           {"no tool", {"selected tool =-1", "tool spacing = 30", "tool spacing distance = 0.2"}},
           {"slot 100", {"selected tool = 100", "tool spacing = 30", "tool spacing distance = 0.2"}},
       }) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(load_text(setup_text(c.lines)));
    EXPECT_EQ(document::settings().toolspacing, 30.0f);
    EXPECT_EQ(document::settings().toolspacingdistance, 0.2f);
    EXPECT_TRUE(testing_support::ui().reports.empty());
  }
}

// Saved while the drawing is in other units than the chest (an inch setup,
// a drawing changed to millimetres): the file names the drawing's units,
// so its tools are written in them, and read back the 1/4 end mill is
// 6.35 across again.
TEST(SetupFile, ToolsAreSavedInTheUnitsTheFileNames) {
  fresh_program_dir();
  auto& s = document::settings();
  auto& t = model::tools();
  s.defaultunits = "I";
  s.unitsofmeasure = "M";
  t.toolname[0] = "1/4 end mill";
  t.toolradius[0] = 0.125f;
  t.toolname[1] = "#7 drill";
  t.toolradius[1] = 0.1005f;
  const std::string text = save_as("mm.msu");
  for (const char* line : {"\r\nunits of measure =M\r\n", "\r\ntool radius = 3.175\r\n",
                           "\r\ntool radius = 2.5527\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(t.toolradius[0], 0.125f) << "the chest in memory keeps its units";

  ASSERT_TRUE(load("mm.msu"));
  EXPECT_EQ(s.defaultunits, "M");
  EXPECT_EQ(t.toolradius[0], 3.175f);
  EXPECT_EQ(document::tool_radius(0), 3.175f);
}

// Bad files: a clear message, and nothing changes.
TEST(SetupFile, BadFilesChangeNothing) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "good.msu", golden("full.msu"));
  ASSERT_TRUE(load("good.msu"));
  frmMain::applydefaults();
  const document::Settings before = document::settings();
  const ToolSnapshot tools_before{model::tools()};

  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // part of the text the user sees
  };
  const std::string good = golden("full.msu");
  const std::vector<Case> cases = {
      {"empty", "", "is empty"},
      {"binary", std::string("\x00\x01\x02=\xff\xfe", 6) + "x origin = 1\r\n", "is not a text file"},
      {"drawing file", "1.0\r\nCDM\r\n 1\r\n 0\r\n", "is not a setup file"},
      {"configuration file", "oem name = Somebody\r\n", "is not a setup file"},
      {"cut off mid-line", good.substr(0, good.find("tool # = 99") + 6), "incomplete"},
      {"bad truth value", setup_text({"round stock = maybe"}), "line 4 (round stock = maybe): not a truth value"},
      {"whole number too big", setup_text({"cutting mode = 40000"}), "whole number out of range"},
      {"colour too big", setup_text({"tool path color = 3000000000"}), "whole number out of range"},
      {"single too big", setup_text({"part dim x = 1e39"}), "outside the range a drawing holds"},
      {"tool 0", setup_text({"tool # = 0", "tool name =x"}), "tool number 0 is not 1 to 100"},
      {"tool 101", setup_text({"tool # = 101", "tool radius = 1"}), "tool number 101 is not 1 to 100"},
      {"cycle line first", setup_text({"cycle text =G81"}), "no machine cycle 1"},
      {"cycle 0", setup_text({"cycle # = 0", "cycle dwell = 1"}), "no machine cycle 0"},
      // Values the program cannot apply, each refused where it is read,
      // naming the line: once an origin beyond a whole number stopped the
      // copy into the drawing halfway ("Overflow ... applydefaults").
      {"origin beyond a whole number", setup_text({"y origin = 40000"}),
       "line 4 (y origin = 40000): whole number out of range (-32768 to 32767)."},
      {"grid switch beyond a whole number", setup_text({"drawing title =T", "cursor grid f = 1e9"}),
       "line 5 (cursor grid f = 1e9): whole number out of range"},
      {"length beyond the drawing", setup_text({"x change = 1000001"}),
       "line 4 (x change = 1000001): outside the range a drawing holds (-1000000 to 1000000)."},
      {"stock beyond the drawing", setup_text({"part dim y =-2e6"}), "line 4 (part dim y =-2e6): outside the range"},
      {"feed beyond the drawing", setup_text({"z plunge rate = 3e7"}), "line 4 (z plunge rate = 3e7): outside"},
      {"cycle depth beyond the drawing", setup_text({"cycle # = 1", "cycle final depth =-5e6"}),
       "line 5 (cycle final depth =-5e6): outside the range"},
      {"tool beyond the drawing", setup_text({"tool radius = 1e7"}), "line 4 (tool radius = 1e7): outside the range"},
      {"speed beyond a single", setup_text({"spindle speed = 1e39"}), "line 4 (spindle speed = 1e39): number out of range"},
      {"step-over beyond the drawing", setup_text({"tool spacing = 900000", "tool radius = 1000", "cut width type = 1"}),
       "line 4 (tool spacing = 900000): the step-over distance it gives with the tool in use"},
      {"no number", setup_text({"final depth = deep"}), "line 4 (final depth = deep): not a number."},
      {"empty number", setup_text({"cycle # = 1", "cycle feedrate ="}), "line 5 (cycle feedrate =): not a number."},
      {"colour beyond the palette", setup_text({"grid color = 16"}),
       "line 4 (grid color = 16): a colour is a number from 0 to 15."},
      {"units neither inches nor millimetres", setup_text({"units of measure = mm"}),
       "line 4 (units of measure = mm): the units are I (inches) or M (millimetres)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.reports.clear();
    write_file(dir + "bad.msu", c.bytes);
    EXPECT_FALSE(load("bad.msu"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    // A refusal for the user, titled by the command that read, not an
    // internal error's "Exception".
    EXPECT_EQ(ui.boxes[0].title, "Load Setup");
    EXPECT_NE(ui.boxes[0].text.find(c.message), std::string::npos) << ui.boxes[0].text;
    document::settings().setupfilename = before.setupfilename;
    document::settings().setupdir = before.setupdir;
    document::settings().setupname = before.setupname;
    EXPECT_TRUE(document::settings() == before);
    EXPECT_TRUE(ToolSnapshot{model::tools()} == tools_before);
  }
}

// ---------------------------------------------------------------------------
// Finding the setup file.

TEST(SetupFile, MissingSetupIsReported) {
  const std::string dir = fresh_program_dir();
  EXPECT_FALSE(load("nosuch.msu"));
  auto& ui = testing_support::ui();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Could not find setup file: " + dir + "nosuch.msu");
}

TEST(SetupFile, FoundOnlyInItsOwnFolderIsReadFromThere) {
  const std::string dir = fresh_program_dir();
  const std::string other = dir + "elsewhere/";
  write_file(other + "own.msu", setup_text({"roughing feedrate = 17"}));
  ASSERT_TRUE(load(other + "own.msu"));
  EXPECT_EQ(document::settings().roughingfeedrate, 17.0f);
  EXPECT_EQ(document::settings().setupdir, other);
}

TEST(SetupFile, BareNameAndMissingFolderFallBackToTheProgramFolder) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "p.msu", setup_text({"roughing feedrate = 11"}));
  for (const std::string& name : std::vector<std::string>{"p.msu", dir + "gone/p.msu"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(load(name));
    EXPECT_EQ(document::settings().setupdir, dir);
    EXPECT_EQ(document::settings().roughingfeedrate, 11.0f);
  }
}

// ---------------------------------------------------------------------------
// Defaults file and configuration file.

TEST(DefaultsFile, SaveAsDefaultWritesBothAndReadsBack) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "full.msu", golden("full.msu"));
  ASSERT_TRUE(load("full.msu"));
  frmMain::applydefaults();
  document::settings().setupfilename = dir + "sub/mine.msu";
  frmMain::mnuOptionsSaveAsDefault_Click();
  EXPECT_EQ(read_file(dir + "tesk.def"), "1.0\r\nmine.msu\r\n");
  EXPECT_EQ(read_file(dir + "mine.msu"), golden("full.msu"));
  EXPECT_TRUE(testing_support::ui().reports.empty());

  // A restart reads the same setup.
  support::reset_all_module_data();
  document::settings().programdir = dir;
  ASSERT_TRUE(frmMain::load_defaults("Start-up"));
  EXPECT_EQ(document::settings().setupfilename, "mine.msu");
  EXPECT_EQ(document::settings().defaultdrawingtitle, "Bracket, left hand");
}

TEST(DefaultsFile, ShippedDefaultsNameTheShippedSetup) {
  const std::string dir = fresh_program_dir();
  for (const char* f : {"tesk.def", "standard.msu"}) write_file(dir + f, shipped(f));
  ASSERT_TRUE(frmMain::load_defaults("Start-up"));
  EXPECT_EQ(document::settings().setupfilename, document::kShippedSetupName);
  EXPECT_EQ(document::settings().setupdir, dir);
}

TEST(DefaultsFile, BadDefaultsFileIsReported) {
  const std::string dir = fresh_program_dir();
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no file
  };
  for (const Case& c : std::vector<Case>{{"missing", nullptr}, {"empty", ""}, {"one line", "1.0\r\n"}}) {
    SCOPED_TRACE(c.name);
    fs::remove(dir + "tesk.def");
    if (c.bytes) write_file(dir + "tesk.def", c.bytes);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.reports.clear();
    document::settings().setupfilename = "before.msu";
    EXPECT_FALSE(frmMain::load_defaults("Start-up"));
    EXPECT_EQ(ui.boxes.size() + ui.reports.size(), 1u);
    EXPECT_EQ(document::settings().setupfilename, "before.msu");
  }
}

TEST(ConfigurationFile, OemName) {
  const std::string dir = fresh_program_dir();
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no file
    const char* oemname;
    const char* oemcompany;
  };
  const std::vector<Case> cases = {
      {"shipped", nullptr, "Ferrowen Mill", ""},
      {"missing", nullptr, "Ferrowen Mill", ""},
      {"keys in capitals", " OEM Name = Acme Mill , Oem Company=Acme Tools\r\nother = x\r\nno item\r\n", "Acme Mill",
       "Acme Tools"},
      {"empty name", "oem name =\r\n", "Ferrowen Mill", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir + "tesk.cfg");
    if (std::string(c.name) == "shipped") write_file(dir + "tesk.cfg", shipped("tesk.cfg"));
    if (c.bytes) write_file(dir + "tesk.cfg", c.bytes);
    document::settings().oemname.clear();
    document::settings().oemcompany.clear();
    frmMain::readcfg();
    EXPECT_EQ(document::settings().oemname, c.oemname);
    EXPECT_EQ(document::settings().oemcompany, c.oemcompany);
  }
}

TEST(ConfigurationFile, BinaryFileFailsAndChangesNothing) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "tesk.cfg", std::string("oem name=X\r\n\x00\x01", 14));
  document::settings().oemname = "Before";
  EXPECT_ANY_THROW(frmMain::readcfg());
  EXPECT_EQ(document::settings().oemname, "Before");
}

// ---------------------------------------------------------------------------
// Copy of the setup layer.

TEST(ApplyDefaults, CopiesTheLayerAndFillsTheStandardMaterial) {
  support::set_fixed_now({2024, 3, 7, 10, 0, 0});
  struct Case {
    const char* name;
    std::string material, category;
    float dimz;
    std::string want_material, want_category;
    float want_dimz;
    int16_t want_changed;
  };
  const std::vector<Case> cases = {
      {"both empty", "", "", 1, "Wrought Aluminum Alloys 5000 6000 7000 Series", "Alluminum Alloys", 1, -1},
      {"category only", "", "Steels", 0, "", "Steels", 0.25f, 0},
      {"material given", "Brass", "", -2, "Brass", "", 0.25f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = document::settings();
    s = document::Settings{};
    s.defaultpartmaterial = c.material;
    s.materialcategory = c.category;
    s.defaultpartdimz = c.dimz;
    s.defaultdrawingtitle = "T";
    s.defaultunits = "M";
    s.defaultvisualgrid = 0.5f;
    s.defaultvisualgridf = 1;
    s.defaultcursorgridf = 2.5;
    s.zorigin = 0;
    frmMain::applydefaults();
    EXPECT_EQ(s.partmaterial, c.want_material);
    EXPECT_EQ(s.defaultpartmaterial, c.want_material);
    EXPECT_EQ(s.materialcategory, c.want_category);
    EXPECT_EQ(s.partdimz, c.want_dimz);
    EXPECT_EQ(s.systemparamschanged, c.want_changed);
    EXPECT_EQ(s.drawingtitle, "T");
    EXPECT_EQ(s.unitsofmeasure, "M");
    EXPECT_EQ(s.drawingdate, "03-07-2024");
    EXPECT_EQ(s.visualgrid, 0.5f);
    EXPECT_EQ(s.visualgridf, 1);
    EXPECT_EQ(s.cursorgridf, 2);
    EXPECT_EQ(s.zorigin, -1);
  }
}

TEST(ApplyDefaults, OverflowPassesToTheCaller) {
  document::settings().defaultxorigin = 40000;
  EXPECT_ANY_THROW(frmMain::applydefaults());
}

// A layer value the copy cannot apply (no setup file holds one now: the
// reader refuses it) changes nothing at all, and File > New then leaves
// no path of the old drawing behind: once New stopped with the entities
// gone and the old paths kept.
TEST(ApplyDefaults, AValueItCannotApplyChangesNothingAndNewLeavesNoPathBehind) {
  auto& s = document::settings();
  s.defaultunits = "M";
  s.unitsofmeasure = "I";
  s.finaldepth = -0.25f;
  s.defaultdrawingtitle = "From the setup";
  s.drawingtitle = "Mine";
  s.defaultvisualgrid = 5;
  s.visualgrid = 0.5f;
  s.defaultyorigin = 40000;
  const document::Settings before = s;
  EXPECT_ANY_THROW(frmMain::applydefaults());
  EXPECT_TRUE(s == before);

  auto& t = model::tables();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 0, 0, 0, -0.1f, 10, 100));
  t.segcount = 2;
  EXPECT_ANY_THROW(frmMain::new_drawing());
  EXPECT_EQ(t.segcount, 0);
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_TRUE(s == before);
}

// ---------------------------------------------------------------------------
// Options-menu commands.

namespace {
struct HookLog {
  std::vector<std::string> calls;
  document::SetupHooks saved = document::setup_hooks();
  HookLog() {
    auto& h = document::setup_hooks();
    h.set_display_colors = [this] { calls.push_back("colors"); };
    h.load_xsetup = [this] { calls.push_back("xsetup"); };
    h.update_grid_buttons = [this] { calls.push_back("grid"); };
    h.update_menu_checks = [this] { calls.push_back("checks"); };
    h.full_view = [this](int keep) { calls.push_back("full_view " + std::to_string(keep)); };
    h.recover = [this] { calls.push_back("recover"); };
    h.smart_save = [this] {
      calls.push_back("smart_save");
      model::tables().drawingsaved = -1;
      model::tables().savedsegcount = model::tables().segcount;
    };
  }
  ~HookLog() { document::setup_hooks() = saved; }
};

void make_drawing_changed() {
  model::tables().segcount = 3;
  model::tables().savedsegcount = 2;
}
}  // namespace

TEST(LoadSetupCommand, UnchangedDrawingLoadsTheChosenSetup) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "full.msu", golden("full.msu"));
  HookLog log;
  auto& ui = testing_support::ui();
  ui.file_answers = {dir + "full.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_EQ(ui.dialogs, (std::vector<std::string>{"open:Setup File Selector"}));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(document::settings().drawingtitle, "Bracket, left hand");  // the layer was copied
  EXPECT_EQ(document::settings().setupfilename, dir + "full.msu");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"colors", "xsetup", "grid", "checks", "grid", "full_view 0"}));
}

TEST(LoadSetupCommand, ChangedDrawingAnswers) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "full.msu", golden("full.msu"));
  struct Case {
    const char* name;
    MsgResult answer;
    bool loads;
    int16_t drawingsaved_after;
  };
  for (const Case& c : std::vector<Case>{{"yes saves first", MsgResult::Yes, true, -1},
                                         {"no loads, drawing stays changed", MsgResult::No, true, 0},
                                         {"cancel", MsgResult::Cancel, false, 0}}) {
    SCOPED_TRACE(c.name);
    support::reset_all_module_data();
    document::settings().programdir = dir;
    HookLog log;
    make_drawing_changed();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.dialogs.clear();
    ui.answers = {c.answer};
    ui.file_answers = {dir + "full.msu"};
    frmMain::mnuOptionLoadSetup_Click();
    ASSERT_GE(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Drawing not saved! Save now?");
    EXPECT_EQ(document::settings().defaultdrawingtitle == "Bracket, left hand", c.loads);
    EXPECT_EQ(model::tables().drawingsaved, c.drawingsaved_after);
    EXPECT_EQ(frmMain::drawing_changed(), c.answer != MsgResult::Yes);
  }
}

TEST(LoadSetupCommand, CancelledDialogOrBadFileKeepsTheCurrentSetup) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "bad.msu", "");
  auto& s = document::settings();
  s.setupfilename = "standard.msu";
  s.setupname = "standard.msu";
  s.setupdir = dir;
  s.drawingtitle = "Mine";
  auto& ui = testing_support::ui();
  ui.file_answers = {""};
  frmMain::mnuOptionLoadSetup_Click();
  ui.file_answers = {dir + "bad.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  EXPECT_EQ(s.setupfilename, "standard.msu");
  EXPECT_EQ(s.setupname, "standard.msu");
  EXPECT_EQ(s.drawingtitle, "Mine");
}

TEST(SaveSetupAsCommand, AddsMsuAndWritesInTheProgramFolder) {
  const std::string dir = fresh_program_dir();
  auto& s = document::settings();
  s.setupname = "standard.msu";
  s.drawingdir = "/drawings/";
  struct Case {
    std::string chosen, file;
  };
  for (const Case& c : std::vector<Case>{{dir + "shop", "shop.msu"}, {dir + "lathe.set", "lathe.set"}}) {
    SCOPED_TRACE(c.chosen);
    auto& ui = testing_support::ui();
    ui.file_answers = {c.chosen};
    frmMain::mnuOptionsSaveSetupAs_Click();
    EXPECT_TRUE(fs::exists(dir + c.file));
    EXPECT_EQ(s.setupname, c.file);
    EXPECT_EQ(s.drawingdir, "/drawings/");
  }
  EXPECT_EQ(s.setupfilename, dir + "lathe.set");
  EXPECT_EQ(testing_support::ui().dialogs[0], "save:Save Setup As");
}

// Setups are kept in the program folder: a name in another folder is
// refused, not written to the program folder instead, and a setup there is
// replaced only after the question, whatever the letter case typed.
TEST(SaveSetupAsCommand, RefusesAnotherFolderAndAsksBeforeReplacingASetup) {
  const std::string dir = fresh_program_dir();
  const std::string other = testing_support::home() + "/other/";
  fs::create_directories(other);
  write_file(dir + "MINE.msu", golden("full.msu"));
  auto& s = document::settings();
  s.setupname = "standard.msu";
  s.drawingtitle = "Saved Now";
  auto& ui = testing_support::ui();

  ui.file_answers = {other + "MINE.msu", ""};
  frmMain::mnuOptionsSaveSetupAs_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Setups are kept in the program folder:\n" + dir + "\n\nMINE.msu was not saved in " +
                                  testing_support::home() + "/other. Choose a name in the program folder.");
  ASSERT_EQ(ui.dialogs, (std::vector<std::string>{"save:Save Setup As", "save:Save Setup As"}));
  EXPECT_EQ(ui.dialog_requests[1].dir, dir);
  EXPECT_TRUE(fs::is_empty(other));
  EXPECT_EQ(read_file(dir + "MINE.msu"), golden("full.msu"));
  EXPECT_EQ(s.setupname, "standard.msu");

  const std::string folder = dir.substr(0, dir.size() - 1);
  for (const char* typed : {"mine", "MINE.msu", "Mine.MSU"}) {
    SCOPED_TRACE(typed);
    ui.boxes.clear();
    ui.file_answers = {dir + typed, ""};
    ui.answers = {MsgResult::No};
    frmMain::mnuOptionsSaveSetupAs_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "MINE.msu already exists in " + folder + ".\nDo you want to replace it?");
    EXPECT_EQ(read_file(dir + "MINE.msu"), golden("full.msu"));
    EXPECT_EQ(s.setupname, "standard.msu");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  ui.boxes.clear();
  ui.file_answers = {dir + "mine"};
  ui.answers = {MsgResult::Yes};
  frmMain::mnuOptionsSaveSetupAs_Click();
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "the one setup replaced";
  EXPECT_NE(read_file(dir + "MINE.msu"), golden("full.msu"));
  EXPECT_EQ(s.setupfilename, dir + "mine.msu");
  s.defaultdrawingtitle.clear();
  ASSERT_TRUE(load("mine.msu"));
  EXPECT_EQ(s.defaultdrawingtitle, "Saved Now");
}

// The program folder reached through a link to it, or spelled with "/./"
// in it, is the program folder: Save Setup As writes there without a
// refusal, asks before it replaces a setup there, and the next Save Setup
// writes the same file without asking.
TEST(SaveSetupAsCommand, TheProgramFolderThroughALinkOrWithDotIsTheProgramFolder) {
  const std::string dir = fresh_program_dir();
  const std::string link = testing_support::home() + "/doc/program_folder_link";
  fs::remove(link);
  fs::create_directory_symlink(dir, link);
  write_file(dir + "MINE.msu", golden("full.msu"));
  auto& s = document::settings();
  s.setupname = "standard.msu";
  s.drawingtitle = "Saved Now";
  auto& ui = testing_support::ui();
  const std::string folder = dir.substr(0, dir.size() - 1);
  for (const std::string& spelled : {link + "/", dir + "./", folder + "/sub/../"}) {
    SCOPED_TRACE(spelled);
    fs::create_directories(dir + "sub");
    ui.boxes.clear();
    ui.file_answers = {spelled + "shop"};
    frmMain::mnuOptionsSaveSetupAs_Click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    EXPECT_EQ(s.setupname, "shop.msu");
    ASSERT_TRUE(fs::exists(dir + "shop.msu"));
    fs::remove(dir + "shop.msu");

    ui.file_answers = {spelled + "MINE.msu", ""};
    ui.answers = {MsgResult::No};
    frmMain::mnuOptionsSaveSetupAs_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "MINE.msu already exists in " + folder + ".\nDo you want to replace it?");
    EXPECT_EQ(read_file(dir + "MINE.msu"), golden("full.msu"));
  }
  ui.boxes.clear();
  ui.file_answers = {link + "/MINE.msu"};
  ui.answers = {MsgResult::Yes};
  frmMain::mnuOptionsSaveSetupAs_Click();
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(read_file(dir + "MINE.msu"), golden("full.msu"));
  ui.boxes.clear();
  s.drawingtitle = "Saved Again";
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "MINE.msu and sub";
  s.defaultdrawingtitle.clear();
  ASSERT_TRUE(load("MINE.msu"));
  EXPECT_EQ(s.defaultdrawingtitle, "Saved Again");
}

// A setup loaded from another folder is saved into the program folder; a
// setup of its name there is replaced only after the question, and No
// offers another name.
TEST(SaveSetupCommand, ASetupFromAnotherFolderAsksBeforeReplacingTheProgramFoldersOwn) {
  const std::string dir = fresh_program_dir();
  const std::string other = testing_support::home() + "/usb/";
  write_file(dir + "MINE.msu", golden("full.msu"));
  write_file(other + "MINE.msu", shipped("standard.msu"));
  HookLog log;
  auto& s = document::settings();
  auto& ui = testing_support::ui();
  ui.file_answers = {other + "MINE.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_EQ(s.defaultdrawingtitle, "New Part");
  s.drawingtitle = "From The Stick";

  ui.answers = {MsgResult::No};
  ui.file_answers = {""};
  frmMain::mnuOptionsSaveSetup_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "MINE.msu already exists in " + dir.substr(0, dir.size() - 1) +
                                  ".\nDo you want to replace it?");
  EXPECT_EQ(ui.boxes[0].title, "Save Setup");
  EXPECT_EQ(ui.dialogs.back(), "save:Save Setup As") << "No offers another name";
  EXPECT_EQ(read_file(dir + "MINE.msu"), golden("full.msu"));
  EXPECT_EQ(read_file(other + "MINE.msu"), shipped("standard.msu"));

  ui.boxes.clear();
  ui.answers = {MsgResult::Yes};
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(read_file(other + "MINE.msu"), shipped("standard.msu"));
  EXPECT_NE(read_file(dir + "MINE.msu").find("drawing title =From The Stick"), std::string::npos);
  EXPECT_EQ(s.setupfilename, dir + "MINE.msu");

  // The program folder's copy is the setup in use now: saved without a
  // question, and named by the defaults file.
  ui.boxes.clear();
  frmMain::mnuOptionsSaveAsDefault_Click();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(read_file(dir + "tesk.def"), "1.0\r\nMINE.msu\r\n");
  EXPECT_EQ(s.defaultdrawingtitle, "From The Stick");
}

TEST(SaveSetupCommand, FailedWriteAsksForAnotherFileAndKeepsTheOldOne) {
  const std::string dir = fresh_program_dir();
  auto& s = document::settings();
  // A folder in place of the setup file: the write cannot replace it.
  fs::create_directories(dir + "locked.msu");
  s.setupname = "locked.msu";
  auto& ui = testing_support::ui();
  ui.file_answers = {""};  // cancel the Save Setup As dialog
  s.systemparamschanged = -1;
  frmMain::mnuOptionsSaveSetup_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Error saving setup file. Please select another file.");
  EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(ui.dialogs, (std::vector<std::string>{"save:Save Setup As"}));
  EXPECT_EQ(s.systemparamschanged, -1);
  EXPECT_TRUE(fs::is_directory(dir + "locked.msu"));

  // A second try under another name succeeds.
  ui.file_answers = {dir + "free"};
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_TRUE(fs::exists(dir + "free.msu"));
  EXPECT_EQ(s.systemparamschanged, 0);
}

TEST(RevertToSavedDefaults, OkReloadsAndCancelDoesNothing) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "tesk.def", "1.0\r\nfull.msu\r\n");
  write_file(dir + "full.msu", golden("full.msu"));
  HookLog log;
  auto& ui = testing_support::ui();
  ui.answers = {MsgResult::Cancel};
  frmMain::mnuOptionsRevertSaved_Click();
  EXPECT_EQ(document::settings().drawingtitle, "");
  ui.answers = {MsgResult::OK};
  frmMain::mnuOptionsRevertSaved_Click();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Changes will be lost! Load defaults from disk now?");
  EXPECT_EQ(document::settings().drawingtitle, "Bracket, left hand");
  // Ends as Load Setup does, with the full view of the setup's stock: the
  // drawing is shown as the setup left it (once the picture kept a
  // drawing the setup had converted at its old size).
  EXPECT_EQ(std::vector<std::string>(log.calls.end() - 2, log.calls.end()),
            (std::vector<std::string>{"recover", "full_view 0"}));
}

// A default setup that is refused (a value it cannot apply) leaves the
// setup in use, its settings and its name: Save Setup afterwards writes
// the program folder's setup in use, never the refused file.
TEST(RevertToSavedDefaults, ARefusedSetupKeepsTheSetupInUseAndItsName) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "full.msu", golden("full.msu"));
  ASSERT_TRUE(load("full.msu"));
  frmMain::applydefaults();
  write_file(dir + "tesk.def", "1.0\r\nbad.msu\r\n");
  const std::string bad = setup_text({"drawing title =Bad", "y origin = 40000"});
  write_file(dir + "bad.msu", bad);
  const document::Settings before = document::settings();
  auto& ui = testing_support::ui();
  ui.answers = {MsgResult::OK};
  frmMain::mnuOptionsRevertSaved_Click();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Error in setup file " + dir + "bad.msu, line 5 (y origin = 40000): whole number out "
                              "of range (-32768 to 32767).");
  EXPECT_TRUE(ui.reports.empty());
  EXPECT_TRUE(document::settings() == before);
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_EQ(read_file(dir + "bad.msu"), bad);
  EXPECT_EQ(read_file(dir + "full.msu"), golden("full.msu"));
}

// A setup refused by Load Setup stays refused until it is read without
// fault: Save Setup As choosing its name asks again after the dialog's own
// question, saying why it was refused (No offers another name, whose
// dialog cancelled writes nothing; Yes replaces it); once mended and read,
// or gone from the folder, it is saved over without that question.
TEST(SaveSetupCommand, ARefusedSetupIsAskedAboutUntilItIsReadWithoutFault) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "full.msu", golden("full.msu"));
  ASSERT_TRUE(load("full.msu"));
  frmMain::applydefaults();
  const std::string bad = setup_text({"drawing title =Bad", "grid color = 16"});
  const std::string refusal =
      "Error in setup file " + dir + "bad.msu, line 5 (grid color = 16): a colour is a number from 0 to 15.";
  const std::string question = "The setup file " + dir + "bad.msu was refused by Load Setup:\n" + refusal +
                               "\n\nReplace it with the settings in use?\n"
                               "No saves them under another name; Cancel saves nothing.";
  const std::string replace = "bad.msu already exists in " + dir.substr(0, dir.size() - 1) +
                              ".\nDo you want to replace it?";
  write_file(dir + "bad.msu", bad);
  auto& s = document::settings();
  auto& ui = testing_support::ui();
  ui.file_answers = {dir + "bad.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, refusal);
  EXPECT_EQ(ui.boxes[0].title, "Load Setup");
  EXPECT_EQ(s.setupname, "full.msu");

  struct Step {
    const char* what;
    std::vector<MsgResult> answers;  // the dialog's question, then the refused file's
    std::vector<std::string> files;  // the names chosen in the dialogs
    std::vector<std::string> asked;  // the boxes shown
    bool replaced;
  };
  const Step steps[] = {
      {"Cancel", {MsgResult::Yes, MsgResult::Cancel}, {dir + "bad.msu"}, {replace, question}, false},
      {"No, and another name cancelled",
       {MsgResult::Yes, MsgResult::No},
       {dir + "bad.msu", ""},
       {replace, question},
       false},
      {"Yes", {MsgResult::Yes, MsgResult::Yes}, {dir + "bad.msu"}, {replace, question}, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ui.boxes.clear();
    ui.answers = {step.answers.begin(), step.answers.end()};
    ui.file_answers = {step.files.begin(), step.files.end()};
    frmMain::mnuOptionsSaveSetupAs_Click();
    std::vector<std::string> asked;
    for (const auto& box : ui.boxes) asked.push_back(box.text);
    EXPECT_EQ(asked, step.asked);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].title, "Save Setup As");
    // Replaced: the settings in use, full.msu's, as it holds them.
    EXPECT_EQ(read_file(dir + "bad.msu"), step.replaced ? golden("full.msu") : bad);
  }

  // Refused again, then mended and read: saved over without a question.
  write_file(dir + "bad.msu", bad);
  ui.boxes.clear();
  ui.file_answers = {dir + "bad.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  write_file(dir + "bad.msu", setup_text({"drawing title =Mended"}));
  ui.boxes.clear();
  ui.file_answers = {dir + "bad.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
  ASSERT_EQ(s.setupname, "bad.msu");
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;

  // Refused, then gone from the folder: nothing of it is lost.
  write_file(dir + "bad.msu", bad);
  ui.file_answers = {dir + "bad.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  fs::remove(dir + "bad.msu");
  ui.boxes.clear();
  frmMain::mnuOptionsSaveSetup_Click();
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
  EXPECT_TRUE(fs::exists(dir + "bad.msu"));
}

// Save As Default whose setup is not written (its file cannot be
// replaced, and Save Setup As is cancelled) reads nothing back: once it
// read the old default setup over every setting in use.
TEST(DefaultsFile, SaveAsDefaultNotWrittenKeepsTheSettingsInUse) {
  const std::string dir = fresh_program_dir();
  write_file(dir + "tesk.def", "1.0\r\nfull.msu\r\n");
  write_file(dir + "full.msu", golden("full.msu"));
  fs::create_directories(dir + "locked.msu");  // a folder in place of the setup
  auto& s = document::settings();
  s.setupfilename = dir + "locked.msu";
  s.roughingfeedrate = 77;
  s.drawingtitle = "Mine";
  const document::Settings before = s;
  auto& ui = testing_support::ui();
  ui.file_answers = {""};  // Save Setup As cancelled
  frmMain::mnuOptionsSaveAsDefault_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Error saving setup file. Please select another file.");
  EXPECT_EQ(read_file(dir + "tesk.def"), "1.0\r\nfull.msu\r\n");
  EXPECT_EQ(s.roughingfeedrate, 77.0f);
  EXPECT_EQ(s.defaultdrawingtitle, before.defaultdrawingtitle);
  EXPECT_EQ(s.setupname, "locked.msu");
}

// A setup read replaces the tool chest.  A tool that placed paths in the
// open drawing changes only when the user says so: the question names each
// tool the setup would give another diameter, as the chest shows it, or
// no name; Cancel loads nothing of the setup.  The same tools in other
// units, or a change to a tool that placed nothing, load unasked.
TEST(LoadSetupCommand, AToolThatPlacedPathsChangesOnlyWhenTheUserSaysSo) {
  const std::string dir = fresh_program_dir();
  const std::string standard = shipped("standard.msu");
  write_file(dir + "standard.msu", standard);
  const std::string intro = "The setup other.msu changes tools that placed paths in this drawing:\n";
  const std::string tool1 = "Tool #1 (1/4 end mill 2 flute), 2 paths: 0.25000 now, 0.50000 in the setup\n";
  const std::string tool2 = "Tool #2 (1/8 end mill 2 flute), 1 path: no tool of that number in the setup\n";
  const std::string outro =
      "The paths stay where they were placed, and the CNC program will list the tools as the setup has them.\n\n"
      "Load the setup all the same?";
  struct Case {
    const char* what;
    std::string appended;  // lines after the shipped setup's: the last one of a key wins
    std::string asked;     // "": no question
    MsgResult answer;
    bool loads;
  };
  const Case cases[] = {
      {"tools as they are", "drawing title =Other\r\n", "", MsgResult::OK, true},
      {"the same tools in millimetres",
       "drawing title =Other\r\nunits of measure =M\r\ntool # = 1\r\ntool radius = 3.175\r\ntool # = 2\r\n"
       "tool radius = 1.5875\r\n",
       "", MsgResult::OK, true},
      {"a tool that placed nothing", "drawing title =Other\r\ntool # = 4\r\ntool radius = 0.5\r\n", "",
       MsgResult::OK, true},
      {"tool 1 larger, kept", "drawing title =Other\r\ntool # = 1\r\ntool radius = 0.25\r\n",
       intro + tool1 + outro, MsgResult::Cancel, false},
      {"tool 1 larger, loaded", "drawing title =Other\r\ntool # = 1\r\ntool radius = 0.25\r\n",
       intro + tool1 + outro, MsgResult::OK, true},
      {"tool 2 without a name, and tool 1 larger",
       "drawing title =Other\r\ntool # = 2\r\ntool name =\r\ntool # = 1\r\ntool radius = 0.25\r\n",
       intro + tool1 + tool2 + outro, MsgResult::Cancel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    document::settings().programdir = dir;
    ASSERT_TRUE(load("standard.msu"));
    frmMain::applydefaults();
    frmMain::set_num_formats();
    for (const int32_t attr : {100, 200, 201}) ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, 0, 1, 0, 0, 0, -0.1f, 10, attr));
    auto& t = model::tables();
    t.drawingsaved = -1;
    t.savedpathcount = t.pathcount;
    write_file(dir + "other.msu", standard + c.appended);
    const ToolSnapshot before{model::tools()};
    HookLog log;
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.answers = {c.answer};
    ui.file_answers = {dir + "other.msu"};
    frmMain::mnuOptionLoadSetup_Click();
    if (c.asked.empty()) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, c.asked);
      EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
      EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::OKCancel);
    }
    const auto& s = document::settings();
    EXPECT_EQ(s.defaultdrawingtitle == "Other", c.loads);
    EXPECT_EQ(s.setupname, c.loads ? "other.msu" : "standard.msu");
    if (!c.loads) {
      EXPECT_EQ(ToolSnapshot{model::tools()}, before);
      EXPECT_TRUE(log.calls.empty());
    }
  }

  // Revert to Saved Defaults reads the setup the same way.
  write_file(dir + "tesk.def", "1.0\r\nother.msu\r\n");
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ui.answers = {MsgResult::OK, MsgResult::Cancel};
  const ToolSnapshot before{model::tools()};
  frmMain::mnuOptionsRevertSaved_Click();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, intro + tool1 + tool2 + outro);
  EXPECT_EQ(ToolSnapshot{model::tools()}, before);
}
