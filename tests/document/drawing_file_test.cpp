#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_calls.h"
#include "common/test_support.h"
#include "editing/state.h"
#include "document/clipboard.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/undo.h"
#include "model/records.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "platform/replace_together.h"
#include "platform/text_file.h"
#include "support/shell_hooks.h"

namespace fs = std::filesystem;
using testing_support::fixture;
using testing_support::read_file;
using testing_support::write_file;

namespace {

std::string folder() {
  const std::string dir = testing_support::home() + "drawings/";
  fs::create_directories(dir);
  return dir;
}

void entity(int i, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc) {
  auto& t = model::tables();
  t.sgtype[i] = type;
  t.sgattr[i] = attr;
  t.x0[i] = x0; t.y0[i] = y0; t.x1[i] = x1; t.y1[i] = y1; t.xc[i] = xc; t.yc[i] = yc;
}

void path(int i, int16_t type, int32_t attr, float x0, float y0, float x1, float y1, float xc, float yc, float z,
          float feed) {
  auto& t = model::tables();
  t.pstype[i] = type;
  t.psattr[i] = attr;
  t.psx0[i] = x0; t.psy0[i] = y0; t.psx1[i] = x1; t.psy1[i] = y1; t.psxc[i] = xc; t.psyc[i] = yc;
  t.psz[i] = z; t.psfeed[i] = feed;
  t.psvisible[i] = 0;
}

// The drawing of golden/BRACKET.CDM and golden/BRACKET.TPM: every entity
// type (and one type that is not written), two path groups.
void make_bracket() {
  auto& s = document::settings();
  s.xorigin = 0; s.yorigin = -1; s.zorigin = -1;
  s.unitsofmeasure = "I";
  s.visualgrid = 0.5f; s.visualgridf = 1; s.cursorgrid = 0.0625f; s.cursorgridf = 0;
  s.xstartpos = 0; s.ystartpos = 0; s.zstartpos = 1;
  s.xchange = -2.5f; s.ychange = 3; s.zchange = 1.5f;
  s.minimumroughingclearance = 0.05f;
  s.toolspacing = 40;
  s.finaldepth = 0.25f; s.startdepth = 0; s.zcutperpass = 0.1f; s.minimumzfinish = 0.01f;
  s.roughingfeedrate = 12.5f; s.finishingfeedrate = 8;
  s.cuttingmode = 2;
  model::tools().selectedtool = 3;
  s.autocomments = 1; s.usingchuck = -1;
  s.cncoutputpath = "/home/mach/cnc, jobs/";
  s.endmarkers = 1; s.parttemplate = 0; s.tooloutline = 1;
  s.drawingtitle = "Bracket, left hand";
  s.designername = "Zo\xc3\xab Brandt";
  s.drawingrevision = "B";
  s.drawingdate = "03-14-2024";
  s.partmaterial = "Aluminum 6061-T6, cold drawn";
  s.partdimx = 4; s.partdimy = 2.5f; s.partdimz = 0.5f;

  auto& t = model::tables();
  ASSERT_TRUE(t.x0.size() > 6u);
  entity(1, 1, 30008, 0, 0, 4, 0, 0, 0);
  entity(2, 2, 8, 4, 0, 4.5f, 0.5f, 4, 0.5f);
  entity(3, 3, 12, 1.234567f, -0.75f, 0.5f, 0.25f, 0.125f, -0.00001f);
  entity(4, 5, 8, 2.5f, 1, 2.5f, 1, 2, 1);
  entity(5, 6, 29103, 0.25f, 0.25f, 3.75f, 2.25f, 0, 0);
  entity(6, 7, 8, 9, 9, 9, 9, 9, 9);
  t.segcount = 6;
  path(1, 1, 102, 0, 0, 4, 0, 0, 0, -0.1f, 12.5f);
  path(2, 2, 102, 4, 0, 4.5f, 0.5f, 4, 0.5f, -0.1f, 12.5f);
  path(3, 81, 30200, 1.0f / 3.0f, 1, 1.0f / 3.0f, 1, -0.05f, 0, -0.5f, 6);
  t.pathcount = 3;
  t.drawingsaved = 0;
}

void name_drawing(const std::string& dir, const std::string& name) {
  auto& s = document::settings();
  s.drawingdir = dir;
  s.currentfile = name;
  s.selecteddir = dir;
  s.selectedname = name;
}

// Everything a load may change, for "nothing changed" checks.
struct Snapshot {
  model::Tables tables;
  document::Settings settings;
  int16_t selectedtool;
  bool operator==(const Snapshot& o) const {
    const auto& a = tables;
    const auto& b = o.tables;
    return a.segcount == b.segcount && a.pathcount == b.pathcount && a.sgtype == b.sgtype && a.sgattr == b.sgattr &&
           a.x0 == b.x0 && a.y1 == b.y1 && a.yc == b.yc && a.pstype == b.pstype && a.psattr == b.psattr &&
           a.psx0 == b.psx0 && a.psfeed == b.psfeed && a.drawingsaved == b.drawingsaved &&
           a.savedsegcount == b.savedsegcount && a.savedpathcount == b.savedpathcount &&
           settings.currentfile == o.settings.currentfile && settings.drawingdir == o.settings.drawingdir &&
           settings.drawingtitle == o.settings.drawingtitle && settings.finaldepth == o.settings.finaldepth &&
           settings.cncoutputpath == o.settings.cncoutputpath && selectedtool == o.selectedtool;
  }
};
Snapshot snapshot() { return {model::tables(), document::settings(), model::tools().selectedtool}; }

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(DrawingFile, SavesTheGoldenFiles) {
  make_bracket();
  const std::string dir = folder();
  name_drawing(dir, "Bracket.cdm");
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_EQ(read_file(dir + "Bracket.cdm"), read_file(fixture("document/golden/BRACKET.CDM")));
  EXPECT_EQ(read_file(dir + "BRACKET.TPM"), read_file(fixture("document/golden/BRACKET.TPM")));
  // The table itself holds the rounded coordinates; the drawing is saved.
  const auto& t = model::tables();
  EXPECT_EQ(t.x0[3], 1.23457f);
  EXPECT_EQ(t.drawingsaved, -1);
  EXPECT_EQ(t.savedsegcount, 6);
  EXPECT_EQ(t.savedpathcount, 3);
  EXPECT_FALSE(frmMain::drawing_changed());
  EXPECT_EQ(document::settings().drawingkind, "PROFILE");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(DrawingFile, ReadsTheGoldenFiles) {
  const std::string dir = folder();
  write_file(dir + "bracket.cdm", read_file(fixture("document/golden/BRACKET.CDM")));
  write_file(dir + "Bracket.tpm", read_file(fixture("document/golden/BRACKET.TPM")));  // found in any case
  name_drawing("", "");
  document::settings().selecteddir = dir;
  document::settings().selectedname = "bracket.cdm";
  Utilities::PushUndo(clsSegment());
  frmMain::clipboard().ClipboardSegments.resize(3);
  frmMain::clipboard().PasteAvailable = -1;
  editing::AppState().SelectEntity(1);  // an entity of the drawing before
  editing::AppState().UpdatePropertyWindow();
  ASSERT_TRUE(frmMain::load_Drawing());

  const auto& s = document::settings();
  EXPECT_EQ(s.fileversion, "1.0");
  EXPECT_EQ(s.yorigin, -1);
  EXPECT_EQ(s.unitsofmeasure, "I");
  EXPECT_EQ(s.cursorgrid, 0.0625f);
  EXPECT_EQ(s.xchange, -2.5f);
  EXPECT_EQ(s.finishingfeedrate, 8.0f);
  EXPECT_EQ(s.cuttingmode, 2);
  EXPECT_EQ(model::tools().selectedtool, 3);
  EXPECT_EQ(s.usingchuck, -1);
  EXPECT_EQ(s.tooloutline, 1);
  EXPECT_EQ(s.drawingtitle, "Bracket, left hand");
  EXPECT_EQ(s.designername, "Zo\xc3\xab Brandt");
  EXPECT_EQ(s.partmaterial, "Aluminum 6061-T6, cold drawn");
  EXPECT_EQ(s.partdimz, 0.5f);
  EXPECT_EQ(s.finaldepth, 0.25f);
  EXPECT_EQ(s.cncoutputpath, dir);  // the named folder does not exist here
  EXPECT_EQ(s.drawingdir, dir);
  EXPECT_EQ(s.currentfile, "bracket.cdm");
  EXPECT_EQ(s.showtoolpaths, 1);

  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 5);
  EXPECT_EQ(t.sgattr[1], 8);  // written without the selection mark
  EXPECT_EQ(t.sgattr[5], 3);
  EXPECT_EQ(t.sgtype[3], 3);
  EXPECT_EQ(t.yc[3], -0.00001f);
  EXPECT_EQ(t.x0[3], 1.23457f);
  ASSERT_EQ(t.pathcount, 3);
  EXPECT_EQ(t.psattr[3], 30200);
  EXPECT_EQ(t.psx0[3], 1.0f / 3.0f);
  EXPECT_EQ(t.psfeed[2], 12.5f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.psvisible[i], -1);
  EXPECT_EQ(t.drawingsaved, -1);
  EXPECT_FALSE(frmMain::drawing_changed());
  // History and clipboard are emptied.
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_EQ(frmMain::clipboard().ClipboardSegments.size(), 1u);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, 0);
  // Nothing of the old drawing stays selected for the property window.
  EXPECT_TRUE(editing::AppState().Selected().empty());
  EXPECT_FALSE(editing::AppState().property_refresh_pending());
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(DrawingFile, RoundTripKeepsEveryValue) {
  make_bracket();
  const std::string dir = folder();
  name_drawing(dir, "Bracket.cdm");
  ASSERT_TRUE(frmMain::save_Drawing());
  const std::string first = read_file(dir + "Bracket.cdm");
  model::tables().segcount = 0;
  ASSERT_TRUE(frmMain::load_Drawing());
  name_drawing(dir, "Again.cdm");
  ASSERT_TRUE(frmMain::save_Drawing());
  // Line 22 fell back to the drawing's folder; everything else is the same.
  std::string again = read_file(dir + "Again.cdm");
  const size_t at = again.find(dir + "\r\n");
  ASSERT_NE(at, std::string::npos);
  again.replace(at, dir.size(), "/home/mach/cnc, jobs/");
  EXPECT_EQ(again, first);
  EXPECT_EQ(read_file(dir + "AGAIN.TPM"), read_file(dir + "BRACKET.TPM"));
}

TEST(DrawingFile, PathFileNames) {
  struct Case {
    const char* drawing;
    const char* paths;
  } cases[] = {
      {"/data/Jobs/bracket.cdm", "/data/Jobs/BRACKET.TPM"},  // the folder keeps its case
      {"/data/Jobs/part.txt", "/data/Jobs/PART.TPM"},        // any extension
      {"plate", "PLATE.TPM"},
      {"/a.b/my.part.Cdm", "/a.b/MY.PART.TPM"},
      {"/x/odd.tpm", "/x/ODD.TPM.TPM"},  // never the drawing file itself
  };
  for (const auto& c : cases) EXPECT_EQ(document::path_file_name(c.drawing), c.paths) << c.drawing;
}

TEST(DrawingFile, NameWithoutCdmStillGetsItsPathFile) {
  make_bracket();
  const std::string dir = folder();
  name_drawing(dir, "bracket.txt");
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_EQ(read_file(dir + "BRACKET.TPM"), read_file(fixture("document/golden/BRACKET.TPM")));
  model::tables().pathcount = 0;
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(model::tables().pathcount, 3);
}

TEST(DrawingFile, SaveWithoutPathsDeletesTheOldPathFile) {
  make_bracket();
  const std::string dir = folder();
  name_drawing(dir, "Bracket.cdm");
  ASSERT_TRUE(frmMain::save_Drawing());
  ASSERT_TRUE(fs::exists(dir + "BRACKET.TPM"));
  model::tables().pathcount = 0;
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_FALSE(fs::exists(dir + "BRACKET.TPM"));
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST(DrawingFile, HeaderRules) {
  // Line 5 always gives -1; line 30 gives the absolute depth; a stock height
  // of 0 gives 0.25; an empty line 22 gives the drawing's folder.
  std::string text = read_file(fixture("document/golden/BRACKET.CDM"));
  auto set_line = [&](int n, const std::string& value) {
    size_t b = 0;
    for (int i = 1; i < n; ++i) b = text.find("\r\n", b) + 2;
    text.replace(b, text.find("\r\n", b) - b, value);
  };
  set_line(5, "1");
  set_line(22, "");
  set_line(29, "4,2.5,0");
  set_line(30, "-0.5");
  const std::string dir = folder();
  write_file(dir + "H.CDM", text);
  name_drawing(dir, "H.CDM");
  ASSERT_TRUE(frmMain::load_Drawing());
  const auto& s = document::settings();
  EXPECT_EQ(s.zorigin, -1);
  EXPECT_EQ(s.finaldepth, 0.5f);
  EXPECT_EQ(s.partdimz, 0.25f);
  EXPECT_EQ(s.cncoutputpath, dir);
  EXPECT_EQ(model::tables().pathcount, 0);  // no path file beside it
}

TEST(DrawingFile, CncFolderIsKeptWhenItHoldsAFile) {
  const std::string dir = folder();
  const std::string cnc = testing_support::home() + "cnc, out/";
  fs::create_directories(cnc);
  std::string text = read_file(fixture("document/golden/BRACKET.CDM"));
  text.replace(text.find("/home/mach/cnc, jobs/"), 21, cnc);
  write_file(dir + "C.CDM", text);
  name_drawing(dir, "C.CDM");
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(document::settings().cncoutputpath, dir);  // empty folder
  write_file(cnc + "PART.CNC", "G0\r\n");
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(document::settings().cncoutputpath, cnc);
}

TEST(DrawingFile, VersionNotice) {
  const std::string notice =
      "Drawing was created with older version of this software! ~~You may need to adjust the grid "
      "selections.~~(To avoid this message at loading, you should save now!)~";
  struct Case {
    const char* version;
    bool notice;
  } cases[] = {{"0.9", true}, {"1.0", false}, {"2", false}, {"beta", true}};
  const std::string golden = read_file(fixture("document/golden/BRACKET.CDM"));
  const std::string dir = folder();
  for (const auto& c : cases) {
    testing_support::ui().boxes.clear();
    write_file(dir + "V.CDM", c.version + golden.substr(3));
    name_drawing(dir, "V.CDM");
    ASSERT_TRUE(frmMain::load_Drawing()) << c.version;
    EXPECT_EQ(model::tables().segcount, 5);
    ASSERT_EQ(testing_support::ui().boxes.size(), c.notice ? 1u : 0u) << c.version;
    if (c.notice) {
      EXPECT_EQ(testing_support::ui().boxes[0].text, notice);
    }
  }
}

// A file that is not a drawing (or a path file that is not one) changes
// nothing and is told in one plain message: which file, what is wrong, and
// the line found wrong in printable characters; no error report.
TEST(DrawingFile, BadFilesChangeNothing) {
  const std::string golden = read_file(fixture("document/golden/BRACKET.CDM"));
  const std::string golden_paths = read_file(fixture("document/golden/BRACKET.TPM"));
  const std::string elf = std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + std::string(300, '\0') + "\r\n\x90\x01";
  struct Case {
    const char* name;
    std::string cdm;
    std::string tpm;
    const char* file;    // the file named
    const char* reason;  // what is wrong, as told
  } cases[] = {
      {"empty", "", "", "BAD.CDM", "is not a drawing: it is empty."},
      {"truncated header", golden.substr(0, 200), "", "BAD.CDM", "the file ends inside its header"},
      {"truncated entity", golden.substr(0, golden.size() - 12), "", "BAD.CDM",
       "line 35: an entity of type 6 has 4 values; the line reads \"6,3,0.25,0.25\"."},
      {"binary", elf, "", "BAD.CDM", "is not a drawing: it is not a text file; line 1 reads \"ELF\"."},
      {"text in a number", golden.substr(0, 36) + "x" + golden.substr(37), "", "BAD.CDM",
       "line 7: \"0.x625\" is not a number; the line reads \"0.5,1,0.x625,0\"."},
      {"a letter", "Dear Sir,\r\nplease find the drawing attached.\r\nRegards\r\n" + std::string(40, '\n'), "",
       "BAD.CDM", "line 3: \"Regards\" is not a number; the line reads \"Regards\"."},
      {"bad path row", golden, golden_paths.substr(0, golden_paths.size() - 5), "BAD.TPM",
       "is not a path file: line 3: a path element has"},
      {"path file of binary", golden, std::string("\x01\x02,\x03", 4), "BAD.TPM",
       "line 1: a path element has 2 values, not 10; the line reads \",\"."},
      // Values beyond a line's record are never dropped: the line is refused.
      {"an entity line of one value too many", golden + "2,8,4,0,4.5,0.5,4,0.5,9\r\n", "", "BAD.CDM",
       "line 36: an entity of type 2 has 9 values; the line reads \"2,8,4,0,4.5,0.5,4,0.5,9\"."},
      {"an entity line longer than any record", golden + "1,8,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\r\n", "",
       "BAD.CDM",
       "line 36: an entity of type 1 has 17 values; the line reads \"1,8,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\"."},
      {"an entity line of a thousand values", golden + "5,8" + repeated(",1", 998) + "\r\n", "", "BAD.CDM",
       "line 36: an entity of type 5 has 1000 values; the line reads "
       "\"5,8,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,...\"."},
      {"a path line of one value too many", golden, golden_paths + "1,102,0,0,4,0,0,0,-0.1,12.5,7\r\n", "BAD.TPM",
       "is not a path file: line 4: a path element has 11 values, not 10; the line reads "
       "\"1,102,0,0,4,0,0,0,-0.1,12.5,7\"."},
      {"a path line longer than any record", golden, golden_paths + "1,102,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\r\n",
       "BAD.TPM",
       "line 4: a path element has 17 values, not 10; the line reads "
       "\"1,102,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\"."},
  };
  const std::string dir = folder();
  make_bracket();
  name_drawing(dir, "Current.cdm");
  model::tables().drawingsaved = 0;
  for (const auto& c : cases) {
    write_file(dir + "BAD.CDM", c.cdm);
    fs::remove(dir + "BAD.TPM");
    if (!c.tpm.empty()) write_file(dir + "BAD.TPM", c.tpm);
    document::settings().selectedname = "BAD.CDM";
    const Snapshot before = snapshot();
    auto& ui = testing_support::ui();
    ui.reports.clear();
    ui.boxes.clear();
    EXPECT_FALSE(frmMain::load_Drawing()) << c.name;
    document::settings().selectedname = "Current.cdm";
    EXPECT_TRUE(snapshot() == before) << c.name;
    EXPECT_TRUE(ui.reports.empty()) << c.name;
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    const std::string& text = ui.boxes[0].text;
    EXPECT_EQ(text.rfind("The file " + dir + c.file + " is not ", 0), 0u) << c.name << ": " << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
    for (unsigned char ch : text) EXPECT_GE(ch, 0x20) << c.name << ": " << text;
  }
}

// Mended: a drawing cut short opened silently with a wrong value (its last
// arc's centre Y 2.25 read as "2."), and a row at 1e30 opened to a blank
// view and a program word of 31 digits.  A file cut inside its last line,
// a number broken off at its point and a value outside the range a drawing
// holds are now refused like a value that is no number: one plain message
// naming the file, what is wrong and the line; nothing changes.  The
// messages are worked out by hand from the golden files' lines (line 35 is
// the rectangle "6,3,0.25,0.25,3.75,2.25", line 30 the final depth "0.25",
// line 3 of the path file the cycle "81,30200,0.33333334,1,0.33333334,1,
// -0.05,0,-0.5,6").
TEST(DrawingFile, ACutOrOutOfRangeRowIsRefusedNamingItsLine) {
  const std::string golden = read_file(fixture("document/golden/BRACKET.CDM"));
  const std::string golden_paths = read_file(fixture("document/golden/BRACKET.TPM"));
  const std::string header = golden.substr(0, golden.find("1,8,0,0,4,0\r\n"));
  const std::string two_paths = golden_paths.substr(0, golden_paths.find("81,"));
  const std::string dir = folder();
  const std::string drawing = "The file " + dir + "BAD.CDM is not a drawing: ";
  const std::string paths = "The file " + dir + "BAD.TPM is not a path file: ";
  const std::string outside = "is outside the range a drawing holds (-1000000 to 1000000)";
  struct Case {
    const char* name;
    std::string cdm, tpm;
    std::string message;
  } cases[] = {
      {"cut inside a number, at its point", golden.substr(0, golden.size() - 4), "",
       drawing + "line 35: \"2.\" is not a number; the line reads \"6,3,0.25,0.25,3.75,2.\"."},
      {"cut inside a number, after a digit", golden.substr(0, golden.size() - 3), "",
       drawing + "line 35: the file ends inside this line; the line reads \"6,3,0.25,0.25,3.75,2.2\"."},
      {"cut just before the line end", golden.substr(0, golden.size() - 2), "",
       drawing + "line 35: the file ends inside this line; the line reads \"6,3,0.25,0.25,3.75,2.25\"."},
      {"cut inside the last line of the header", header.substr(0, header.size() - 3), "",
       drawing + "line 30: the file ends inside this line; the line reads \"0.2\"."},
      {"a number broken off inside the file",
       golden.substr(0, golden.size() - 4) + "\r\n", "",
       drawing + "line 35: \"2.\" is not a number; the line reads \"6,3,0.25,0.25,3.75,2.\"."},
      {"an entity at 1e39", golden + "1,8,1e39,0,1,1\r\n", "",
       drawing + "line 36: \"1e39\" " + outside + "; the line reads \"1,8,1e39,0,1,1\"."},
      {"an entity at 1e30", golden + "1,8,0,0,1,1E+30\r\n", "",
       drawing + "line 36: \"1E+30\" " + outside + "; the line reads \"1,8,0,0,1,1E+30\"."},
      {"an arc's centre at -3.4e38", golden + "2,8,0,0,1,1,1,-3.4E+38\r\n", "",
       drawing + "line 36: \"-3.4E+38\" " + outside + "; the line reads \"2,8,0,0,1,1,1,-3.4E+38\"."},
      {"just beyond the edge", golden + "1,8,0,0,1000000.1,0\r\n", "",
       drawing + "line 36: \"1000000.1\" " + outside + "; the line reads \"1,8,0,0,1000000.1,0\"."},
      {"the written form of a value Save once wrote", golden + "1,8,Infinity,0,1,1\r\n", "",
       drawing + "line 36: \"Infinity\" is not a number; the line reads \"1,8,Infinity,0,1,1\"."},
      {"a path row at X 1e30", golden, two_paths + "1,102,1e30,0,4,0,0,0,-0.1,12.5\r\n",
       paths + "line 3: \"1e30\" " + outside + "; the line reads \"1,102,1e30,0,4,0,0,0,-0.1,12.5\"."},
      {"a path row with a depth of -1e39", golden, two_paths + "1,102,0,0,4,0,0,0,-1e39,12.5\r\n",
       paths + "line 3: \"-1e39\" " + outside + "; the line reads \"1,102,0,0,4,0,0,0,-1e39,12.5\"."},
      {"a path file cut inside its last number", golden, two_paths + "2,102,4,0,4.5,0.5,4,0.5,-0.1,12.",
       paths + "line 3: \"12.\" is not a number; the line reads \"2,102,4,0,4.5,0.5,4,0.5,-0.1,12.\"."},
      {"a path file cut after a digit", golden, golden_paths.substr(0, golden_paths.size() - 2),
       paths + "line 3: the file ends inside this line; the line reads "
               "\"81,30200,0.33333334,1,0.33333334,1,-0.05,0,-0.5,6\"."},
  };
  make_bracket();
  name_drawing(dir, "Current.cdm");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir + "BAD.CDM", c.cdm);
    fs::remove(dir + "BAD.TPM");
    if (!c.tpm.empty()) write_file(dir + "BAD.TPM", c.tpm);
    document::settings().selectedname = "BAD.CDM";
    const Snapshot before = snapshot();
    auto& ui = testing_support::ui();
    ui.reports.clear();
    ui.boxes.clear();
    EXPECT_FALSE(frmMain::load_Drawing());
    document::settings().selectedname = "Current.cdm";
    EXPECT_TRUE(snapshot() == before);
    EXPECT_TRUE(ui.reports.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
  }
  // What is not cut and lies inside the range opens: the file cut between
  // its last CR and LF, and values on both edges of the range.
  for (const std::string& cdm : {golden.substr(0, golden.size() - 1),
                                 golden + "2,8,1000000,-1000000,-1000000,1000000,0,0\r\n"}) {
    write_file(dir + "EDGE.CDM", cdm);
    fs::remove(dir + "EDGE.TPM");
    name_drawing(dir, "EDGE.CDM");
    testing_support::ui().boxes.clear();
    ASSERT_TRUE(frmMain::load_Drawing());
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
  EXPECT_EQ(model::tables().segcount, 6);
  EXPECT_EQ(table_rows::seg(6), (table_rows::Seg{2, 8, 1000000, -1000000, -1000000, 1000000, 0, 0}));
}

// Save never writes a file Open refuses: a table that holds a value outside
// the range a drawing holds (as an edit once left one) is refused with a
// message naming the row, and the file on the disk stays as it was.
TEST(DrawingFile, SaveRefusesATableOpenWouldRefuse) {
  const std::string dir = folder();
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* row;
  } cases[] = {
      {"an infinite entity", [] { model::tables().x1[2] = std::numeric_limits<float>::infinity(); }, "entity 2"},
      {"an entity at 3.4e38", [] { model::tables().y0[4] = -3.4e38f; }, "entity 4"},
      {"a path element at 1e30", [] { model::tables().psx0[3] = 1e30f; }, "path element 3"},
      {"a path element of NaN feed", [] { model::tables().psfeed[1] = std::nanf(""); }, "path element 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir + "Kept.cdm", "old drawing\r\n");
    write_file(dir + "KEPT.TPM", "old paths\r\n");
    make_bracket();
    c.spoil();
    name_drawing(dir, "Kept.cdm");
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.reports.clear();
    const std::vector<std::string> files = names_in(dir);
    EXPECT_FALSE(frmMain::save_Drawing());
    EXPECT_EQ(names_in(dir), files) << "no new file left behind";
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, std::string("The drawing was not saved: a value of ") + c.row +
                                    " is outside the range a drawing holds (-1000000 to 1000000), and Open would "
                                    "refuse the file.");
    EXPECT_TRUE(ui.reports.empty()) << "a plain message, no error report";
    EXPECT_EQ(model::tables().drawingsaved, 0);
    EXPECT_EQ(read_file(dir + "Kept.cdm"), "old drawing\r\n");
    EXPECT_EQ(read_file(dir + "KEPT.TPM"), "old paths\r\n");
  }
  // The type that is never written (entity 6) may hold anything.
  make_bracket();
  model::tables().x0[6] = 1e30f;
  name_drawing(dir, "Kept.cdm");
  EXPECT_TRUE(frmMain::save_Drawing());
}

// A drawing file that is not there: Revert says it in its own words; any
// other command names the file chosen (Open, a recent file), which is not
// the drawing on the screen.
TEST(DrawingFile, MissingFileSaysItCouldNotBeRead) {
  make_bracket();
  const std::string dir = folder();
  name_drawing(dir, "Current.cdm");
  struct Case {
    frmMain::LoadFor command;
    std::string text;
  } cases[] = {
      {frmMain::LoadFor::Revert, "No such file or directory\n\nCouldn't revert to saved drawing."},
      {frmMain::LoadFor::Open, dir + "Gone.cdm cannot be opened: no such file."},
  };
  for (const Case& c : cases) {
    testing_support::ui().boxes.clear();
    document::settings().selectedname = "Gone.cdm";
    const Snapshot before = snapshot();
    EXPECT_FALSE(frmMain::load_Drawing(c.command));
    document::settings().selectedname = "Current.cdm";
    EXPECT_TRUE(snapshot() == before);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    const auto& box = testing_support::ui().boxes[0];
    EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(box.text, c.text);
  }
}

// The reasons a drawing file is not opened, as the message gives them.
TEST(DrawingFile, CannotOpenMessageGivesTheReasonInPlainWords) {
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "/cnc/PART.CDM cannot be opened: no such file."},
      {ENOTDIR, "/cnc/PART.CDM cannot be opened: no such file."},
      {EACCES, "/cnc/PART.CDM cannot be opened: permission denied."},
      {EPERM, "/cnc/PART.CDM cannot be opened: permission denied."},
      {EISDIR, "/cnc/PART.CDM cannot be opened: is a directory."},
      {EIO, "/cnc/PART.CDM cannot be opened: input/output error."},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(document::cannot_open_message("/cnc/PART.CDM", error), text);
}

TEST(DrawingFile, SaveIntoAFolderThatCannotExistReportsAndKeepsState) {
  make_bracket();
  const std::string blocker = folder() + "not-a-folder";
  write_file(blocker, "x");
  name_drawing(blocker + "/", "Bracket.cdm");
  EXPECT_FALSE(frmMain::save_Drawing());
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_TRUE(frmMain::drawing_changed());
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("Bracket.cdm"), std::string::npos) << testing_support::ui().reports[0];
}

TEST(DrawingFile, FailedWriteLeavesTheOldFileIntact) {
  // A file-size limit makes the write fail half-way, as a full disk would.
  const std::string dir = folder();
  write_file(dir + "Bracket.cdm", "old drawing\r\n");
  write_file(dir + "BRACKET.TPM", "old paths\r\n");
  make_bracket();
  name_drawing(dir, "Bracket.cdm");
  auto& t = model::tables();
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = frmMain::save_Drawing();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(read_file(dir + "Bracket.cdm"), "old drawing\r\n");
  EXPECT_EQ(read_file(dir + "BRACKET.TPM"), "old paths\r\n");
  EXPECT_EQ(t.drawingsaved, 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temporaries left
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.save_Drawing"), std::string::npos);
}

// The drawing and its path file are one drawing: a save that can write the
// new drawing but not the new paths leaves both old files, so the next open
// never pairs the new outline with the old paths.
class DrawingPairSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::home() + "pair-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::create_directories(dir_);
  }
  // The old pair on disk, and a new drawing whose path file is large.
  void old_pair_and_a_new_drawing() {
    write_file(dir_ + "Bracket.cdm", "old drawing\r\n");
    write_file(dir_ + "BRACKET.TPM", "old paths\r\n");
    make_bracket();
    for (int k = 0; k < 600; ++k)
      ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0.125f * k, 0, 0.125f * k + 0.125f, 0, 0, 0, -0.125f, 12.5f, 100));
    name_drawing(dir_, "Bracket.cdm");
    ASSERT_LT(document::drawing_file_text().size(), 4096u);
    ASSERT_GT(document::path_file_text().size(), 16384u);
  }
  void expect_old_pair_alone() {
    EXPECT_EQ(read_file(dir_ + "Bracket.cdm"), "old drawing\r\n");
    EXPECT_EQ(read_file(dir_ + "BRACKET.TPM"), "old paths\r\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BRACKET.TPM", "Bracket.cdm"}));  // no temporaries left
    EXPECT_EQ(model::tables().drawingsaved, 0);
    ASSERT_EQ(testing_support::ui().reports.size(), 1u);
    EXPECT_NE(testing_support::ui().reports[0].find("frmMain.save_Drawing"), std::string::npos);
  }
  std::string dir_;
};

TEST_F(DrawingPairSave, WriteLimitBetweenTheTwoFilesKeepsBothOldFiles) {
  old_pair_and_a_new_drawing();
  // Room for the new drawing, not for its paths.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = frmMain::save_Drawing();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  expect_old_pair_alone();
}

TEST_F(DrawingPairSave, NearlyFullDiskKeepsBothOldFiles) {
  // A small file system of its own; mounting needs the right to.
  const std::string mnt = dir_ + "disk/";
  fs::create_directories(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt};
  const std::string disk = dir_;
  dir_ = mnt;
  old_pair_and_a_new_drawing();
  // Fill the disk up to two free pages: one for the new drawing.
  std::string filler(1024, 'x');
  {
    std::FILE* f = std::fopen((mnt + "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  struct statvfs before {};
  ASSERT_EQ(::statvfs(mnt.c_str(), &before), 0);
  const uint64_t free_bytes = before.f_bavail * before.f_frsize;
  const std::string keep = mnt + "filler";
  const uint64_t release = free_bytes < 8192 ? 8192 - free_bytes : 0;
  ASSERT_GE(fs::file_size(keep), release);
  fs::resize_file(keep, fs::file_size(keep) - release);
  const bool saved = frmMain::save_Drawing();
  EXPECT_FALSE(saved);
  fs::remove(keep);
  expect_old_pair_alone();
  ASSERT_NE(testing_support::ui().reports.size(), 0u);
  EXPECT_NE(testing_support::ui().reports[0].find("No space left on device"), std::string::npos)
      << testing_support::ui().reports[0];
  dir_ = disk;
}

TEST_F(DrawingPairSave, PathFileThatCannotBeReplacedPutsTheOldDrawingBack) {
  old_pair_and_a_new_drawing();
  // The path file's name is taken by a folder: its new file cannot take
  // that place once both are written, and the drawing already replaced is
  // put back.
  fs::remove(dir_ + "BRACKET.TPM");
  fs::create_directories(dir_ + "BRACKET.TPM/kept");
  EXPECT_FALSE(frmMain::save_Drawing());
  EXPECT_EQ(read_file(dir_ + "Bracket.cdm"), "old drawing\r\n");
  EXPECT_TRUE(fs::is_directory(dir_ + "BRACKET.TPM/kept"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BRACKET.TPM", "Bracket.cdm"}));

  // A drawing saved for the first time: nothing is left of it either.
  fs::remove(dir_ + "Bracket.cdm");
  testing_support::ui().reports.clear();
  EXPECT_FALSE(frmMain::save_Drawing());
  EXPECT_FALSE(fs::exists(dir_ + "Bracket.cdm"));
  EXPECT_EQ(testing_support::ui().reports.size(), 1u);
}

// A save stopped at any of its calls on the file system, killed there or
// by the call failing: the next open finds the old drawing with its old
// paths or the new one with its new paths, never one with the other's,
// and nothing else beside them.
TEST_F(DrawingPairSave, StoppedAnywhereOpensAWholePair) {
  // The new drawing: the bracket with one more line, and 603 path elements
  // or none.  Read back: 6 entities (the bracket's type 7 is not written).
  auto new_drawing = [](bool with_paths) {
    make_bracket();
    ASSERT_TRUE(Tesk37_A::grow_seg_arrays(7));
    entity(7, 1, 8, 0, 2.5f, 4, 2.5f, 0, 0);
    model::tables().segcount = 7;
    if (!with_paths) model::tables().pathcount = 0;
    for (int k = 0; with_paths && k < 600; ++k)
      ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0.125f * k, 0, 0.125f * k + 0.125f, 0, 0, 0, -0.125f, 12.5f, 100));
  };
  struct Case {
    const char* what;
    int old_paths;  // -1: no old drawing on disk
    bool new_paths;
  } cases[] = {
      {"new paths over old paths", 3, true},
      {"no paths over old paths", 3, false},  // the old path file goes
      {"paths over none", 0, true},           // the path file is created
      {"a first save", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old files on disk, as the bracket saved them.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::map<std::string, std::string> old_files;
    if (c.old_paths >= 0) {
      make_bracket();
      if (c.old_paths == 0) model::tables().pathcount = 0;
      name_drawing(dir_, "Bracket.cdm");
      ASSERT_TRUE(frmMain::save_Drawing());
      for (const std::string& name : names_in(dir_)) old_files[name] = read_file(dir_ + name);
    }
    const std::vector<std::string> new_names =
        c.new_paths ? std::vector<std::string>{"BRACKET.TPM", "Bracket.cdm"} : std::vector<std::string>{"Bracket.cdm"};
    auto put_back_old = [&] {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      for (const auto& [name, bytes] : old_files) write_file(dir_ + name, bytes);
      new_drawing(c.new_paths);
      name_drawing(dir_, "Bracket.cdm");
      testing_support::ui().reports.clear();
      testing_support::ui().boxes.clear();
    };
    put_back_old();
    const auto calls = testing_support::file_calls_of([] { ASSERT_TRUE(frmMain::save_Drawing()); });
    // The call that replaces (or removes) the path file, once the drawing is
    // replaced: between the two replacements.
    size_t second = 0;
    while (second < calls.size() && !(calls[second].call == platform::FileCall::Rename &&
                                      calls[second].to == dir_ + "Bracket.cdm"))
      ++second;
    ASSERT_LT(++second, calls.size());
    ASSERT_TRUE(calls[second].path == dir_ + "BRACKET.TPM" || calls[second].to == dir_ + "BRACKET.TPM");

    for (const bool kill : {true, false}) {
      bool is_new = false;
      for (size_t at = 0; at <= calls.size(); ++at) {
        SCOPED_TRACE((kill ? "killed before call " : "call failing: ") + std::to_string(at));
        put_back_old();
        bool saved = false;
        if (kill) {
          EXPECT_EQ(testing_support::killed_before_file_call(at, [] { frmMain::save_Drawing(); }), at < calls.size());
        } else {
          testing_support::FailingFileCall failing(at, EIO);
          saved = frmMain::save_Drawing();
        }
        model::tables().segcount = 0;
        model::tables().pathcount = 0;
        const bool opened = frmMain::load_Drawing();
        const auto& t = model::tables();
        if (opened && t.segcount == 6) {
          is_new = true;
          EXPECT_EQ(t.pathcount, c.new_paths ? 603 : 0);
          EXPECT_EQ(names_in(dir_), new_names);
        } else {
          EXPECT_FALSE(is_new) << "old again after new";
          EXPECT_FALSE(saved);
          EXPECT_EQ(opened, c.old_paths >= 0);
          if (opened) {
            EXPECT_EQ(t.segcount, 5);
            EXPECT_EQ(t.pathcount, c.old_paths);
          }
          std::vector<std::string> old_names;
          for (const auto& f : old_files) old_names.push_back(f.first);
          EXPECT_EQ(names_in(dir_), old_names);
        }
        // Killed between the two replacements, the save is completed by the
        // open; failing there, it is undone at once (above).
        if (kill && at == second) {
          EXPECT_TRUE(is_new);
        }
      }
      EXPECT_TRUE(is_new);
    }
  }
}

// Save flushes both new files to disk, and the folder after them, before
// either old file is replaced, so that a power cut cannot leave a drawing
// file that names no data.
TEST_F(DrawingPairSave, SaveFlushesTheNewFilesBeforeReplacingTheOld) {
  using platform::FileCall;
  old_pair_and_a_new_drawing();
  const auto calls = testing_support::file_calls_of([] { ASSERT_TRUE(frmMain::save_Drawing()); });
  size_t first = 0;
  while (first < calls.size() && calls[first].call != FileCall::Rename) ++first;
  ASSERT_LT(first, calls.size());
  size_t renames = 0, folder_flush = 0;
  for (size_t i = 0; i < first; ++i)
    if (calls[i].call == FileCall::SyncFolder) folder_flush = i;
  for (size_t i = first; i < calls.size(); ++i) {
    if (calls[i].call != FileCall::Rename) continue;
    ++renames;
    size_t sync = 0;
    while (sync < first && !(calls[sync].call == FileCall::Sync && calls[sync].path == calls[i].path)) ++sync;
    EXPECT_LT(sync, first) << calls[i].path << " replaces " << calls[i].to << " unflushed";
    EXPECT_LT(sync, folder_flush);
  }
  EXPECT_EQ(renames, 2u);
  EXPECT_EQ(read_file(dir_ + "BRACKET.TPM"), document::path_file_text());
}

// A save stopped between its two replacements, met by an open that cannot
// finish it (the path file cannot be replaced): the save is undone, the
// drawing opens as it was before that save, and that is told.  When it can
// be neither finished nor undone (no file can be renamed), the drawing
// opens as the files stand and the message names the hidden files kept and
// what to do; a save is refused with the same; once the files can be
// changed again, the next open undoes it and nothing is left.
TEST_F(DrawingPairSave, StoppedSaveThatCannotBeFinishedIsUndoneOrOpensAsItStands) {
  // The old pair as the bracket saves it (5 entities, 3 path elements read
  // back); the new drawing has one more line and 600 more path elements.
  make_bracket();
  name_drawing(dir_, "Bracket.cdm");
  ASSERT_TRUE(frmMain::save_Drawing());
  const std::string old_cdm = read_file(dir_ + "Bracket.cdm");
  const std::string old_tpm = read_file(dir_ + "BRACKET.TPM");
  auto new_drawing = [&] {
    make_bracket();
    ASSERT_TRUE(Tesk37_A::grow_seg_arrays(7));
    entity(7, 1, 8, 0, 2.5f, 4, 2.5f, 0, 0);
    model::tables().segcount = 7;
    for (int k = 0; k < 600; ++k)
      ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0.125f * k, 0, 0.125f * k + 0.125f, 0, 0, 0, -0.125f, 12.5f, 100));
    name_drawing(dir_, "Bracket.cdm");
  };
  new_drawing();
  const auto calls = testing_support::file_calls_of([] { ASSERT_TRUE(frmMain::save_Drawing()); });
  // The names the save keeps beside the pair: its journal (the last file it
  // writes) and the old files it keeps; and its second replacement.
  std::string journal, kept_cdm, kept_tpm;
  size_t second = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.call == platform::FileCall::Write) journal = fs::path(c.path).filename().string();
    if (c.call == platform::FileCall::Link && c.path == dir_ + "Bracket.cdm") kept_cdm = fs::path(c.to).filename().string();
    if (c.call == platform::FileCall::Link && c.path == dir_ + "BRACKET.TPM") kept_tpm = fs::path(c.to).filename().string();
    if (c.call == platform::FileCall::Rename && c.to == dir_ + "BRACKET.TPM") second = i;
  }
  ASSERT_GT(second, 0u);
  auto stopped_between = [&] {
    fs::remove_all(dir_);
    write_file(dir_ + "Bracket.cdm", old_cdm);
    write_file(dir_ + "BRACKET.TPM", old_tpm);
    new_drawing();
    ASSERT_TRUE(testing_support::killed_before_file_call(second, [] { frmMain::save_Drawing(); }));
    model::tables().segcount = 0;
    model::tables().pathcount = 0;
    testing_support::ui().boxes.clear();
    testing_support::ui().reports.clear();
  };
  const std::string opening = "A save of " + dir_ + "Bracket.cdm was stopped before it was finished, and it ";
  auto& ui = testing_support::ui();

  // The path file cannot be replaced: undone.
  stopped_between();
  {
    testing_support::FailingFileCall failing(0, EACCES);
    ASSERT_TRUE(frmMain::load_Drawing());
  }
  EXPECT_EQ(model::tables().segcount, 5);
  EXPECT_EQ(model::tables().pathcount, 3);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"BRACKET.TPM", "Bracket.cdm"}));
  EXPECT_EQ(read_file(dir_ + "Bracket.cdm"), old_cdm);
  EXPECT_EQ(read_file(dir_ + "BRACKET.TPM"), old_tpm);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, opening + "could not be finished now (" + dir_ +
                                  "BRACKET.TPM: Permission denied), so it was undone: Bracket.cdm and BRACKET.TPM "
                                  "are as they were before that save.");
  EXPECT_TRUE(ui.reports.empty());

  // Nothing can be renamed: the drawing opens as the files stand, the new
  // outline beside the old paths, and the message says so.
  stopped_between();
  platform::set_file_call_hook(
      [](const platform::FileCallSeen& c) { return c.call == platform::FileCall::Rename ? EPERM : 0; });
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(model::tables().segcount, 6);
  EXPECT_EQ(model::tables().pathcount, 3);
  const std::string stuck =
      opening + "can be neither finished nor undone now (" + dir_ +
      "BRACKET.TPM: Operation not permitted). Bracket.cdm and BRACKET.TPM are left as they stand, which may be part "
      "from that save and part from before it.\n\nThe hidden files " + journal + ", " + kept_cdm + " and " + kept_tpm +
      " in " + dir_.substr(0, dir_.size() - 1) +
      " hold what is needed to finish or undo it: keep them, and once the files can be changed again (a locked or "
      "read-only file, the folder's permissions, a full disk), open Bracket.cdm again to have the save finished or "
      "undone.";
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, stuck);
  std::vector<std::string> kept_beside = {journal, kept_cdm, kept_tpm, "BRACKET.TPM", "Bracket.cdm"};
  std::sort(kept_beside.begin(), kept_beside.end());
  EXPECT_EQ(names_in(dir_), kept_beside);
  // A save meanwhile is refused with the same, and changes nothing.
  model::tables().drawingsaved = 0;
  EXPECT_FALSE(frmMain::save_Drawing());
  platform::set_file_call_hook({});
  ASSERT_EQ(ui.reports.size(), 1u);
  EXPECT_NE(ui.reports[0].find(stuck + "\n\n" + dir_ + "Bracket.cdm was not saved."), std::string::npos)
      << ui.reports[0];
  EXPECT_EQ(names_in(dir_), kept_beside);
  // The files can be changed again: undone, nothing told, nothing left.
  ui.boxes.clear();
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(model::tables().segcount, 5);
  EXPECT_EQ(model::tables().pathcount, 3);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"BRACKET.TPM", "Bracket.cdm"}));
  EXPECT_EQ(read_file(dir_ + "Bracket.cdm"), old_cdm);
}

// A drawing named as long as the file system allows saves again and again,
// with its path file and without, and nothing is left beside it.
TEST(DrawingFile, LongestNameSavesAgainAndAgain) {
  const std::string dir = folder();
  const long longest = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 40);
  const std::string stem(static_cast<size_t>(longest) - 4, 'b');
  const std::string paths = std::string(static_cast<size_t>(longest) - 4, 'B') + ".TPM";
  make_bracket();
  name_drawing(dir, stem + ".CDM");
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(frmMain::save_Drawing());
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{paths, stem + ".CDM"}));
    model::tables().pathcount = 0;
    ASSERT_TRUE(frmMain::load_Drawing());
    EXPECT_EQ(model::tables().pathcount, 3);
    model::tables().pathcount = 0;
    ASSERT_TRUE(frmMain::save_Drawing());
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{stem + ".CDM"}));
    make_bracket();
  }
}

TEST(DrawingFile, ChangedDrawingCounts) {
  auto& t = model::tables();
  struct Case {
    int16_t saved, segs, savedsegs, paths, savedpaths;
    bool changed;
  } cases[] = {
      {-1, 0, 0, 0, 0, false}, {0, 0, 0, 0, 0, true},   {-1, 3, 2, 0, 0, true},
      {-1, 0, 2, 0, 0, false},  // emptied by deletions: only the flag tells
      {-1, 2, 2, 4, 3, true},   {-1, 2, 2, 0, 3, false}, {-1, 2, 2, 3, 3, false},
  };
  for (const auto& c : cases) {
    t.drawingsaved = c.saved;
    t.segcount = c.segs;
    t.savedsegcount = c.savedsegs;
    t.pathcount = c.paths;
    t.savedpathcount = c.savedpaths;
    EXPECT_EQ(frmMain::drawing_changed(), c.changed);
  }
}

TEST(DrawingFile, HeaderTextsKeepEveryCharacter) {
  // Commas, "|", "~", braces, tabs, quotes and Windows-1252 letters survive;
  // line breaks cannot live in a one-line value and are left out.
  make_bracket();
  auto& s = document::settings();
  s.drawingtitle = "\"Plate\", 2|3 {A} ~x";
  s.designername = "a,b\tc";
  s.drawingrevision = ",";
  s.partmaterial = "St\xc3\xa4hl, 1.4301 | ~ \xe2\x82\xac";
  s.unitsofmeasure = "M";
  s.drawingdate = "line\r\nbreak";
  const std::string dir = folder();
  name_drawing(dir, "T.CDM");
  ASSERT_TRUE(frmMain::save_Drawing());
  s.drawingtitle = s.designername = s.drawingrevision = s.partmaterial = s.drawingdate = "";
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(s.drawingtitle, "\"Plate\", 2|3 {A} ~x");
  EXPECT_EQ(s.designername, "a,b\tc");
  EXPECT_EQ(s.drawingrevision, ",");
  EXPECT_EQ(s.partmaterial, "St\xc3\xa4hl, 1.4301 | ~ \xe2\x82\xac");
  EXPECT_EQ(s.drawingdate, "linebreak");
  EXPECT_EQ(s.unitsofmeasure, "M");
}

TEST(DrawingFile, RecordNumbersReadBackExactly) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {{0, "0"}, {0.5f, "0.5"}, {-1.25f, "-1.25"}, {1.0f / 3.0f, "0.33333334"}, {-0.00001f, "-1E-05"},
               {12345.67f, "12345.67"}};
  for (const auto& c : cases) EXPECT_EQ(document::record_number(c.v), c.text) << c.v;
}

// Values written again and again, and values the writer keeps apart only
// by their bits (such as 0 and -0, or many that share a place among the
// texts it keeps at hand): each number in the path file is its own text.
TEST(DrawingFile, RepeatedValuesAreWrittenEachAsItself) {
  std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.125f, 12.5f, 1.0f / 3.0f};
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> any(-500.0f, 500.0f);
  for (int i = 0; i < 600; ++i) values.push_back(any(rng));
  auto& t = model::tables();
  const int rows = 3000;
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(rows));
  std::vector<float> written;
  for (int i = 1; i <= rows; ++i) {
    float v[8];
    for (int k = 0; k < 8; ++k) {
      // Runs of one value, then values drawn from the pool.
      v[k] = values[static_cast<size_t>(i % 7 < 3 ? k : (i * 31 + k * 17) % static_cast<int>(values.size()))];
      written.push_back(v[k]);
    }
    path(i, 1, 100, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  }
  t.pathcount = rows;
  const std::vector<std::string_view> lines = [&] {
    static std::string text;
    text = document::path_file_text();
    return platform::split_lines(text);
  }();
  ASSERT_EQ(lines.size(), static_cast<size_t>(rows));
  int shown = 0;
  for (int i = 0; i < rows; ++i) {
    std::string expected = "1,100";
    for (int k = 0; k < 8; ++k) expected += "," + document::record_number(written[static_cast<size_t>(i * 8 + k)]);
    if (lines[static_cast<size_t>(i)] != expected && shown++ < 10)
      ADD_FAILURE() << "row " << i + 1 << ": " << lines[static_cast<size_t>(i)] << " instead of " << expected;
  }
}

// The reader takes the files' usual number forms on a short road of its
// own; every number it reads must be the single the library's reader makes
// of the same text, to the bit, whatever form the text has.  (A path row's
// values lie within the range a drawing holds, and a number broken off at
// its point, "5.", is refused: texts of either kind are left out here.)
TEST(DrawingFile, NumbersReadAsTheLibraryReadsThem) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<uint32_t> bits;
  std::uniform_int_distribution<int64_t> digits(0, 999999999);
  std::uniform_int_distribution<int> scale(-14, 14), form(0, 7);
  std::vector<std::string> texts = {"0", "-0", "+0.5", "5.", ".5", "-.5", "1E-05", "1e+05", "1.5E+07", "00012.5000",
                                    "16777216", "16777217", "0.33333334", "3.4028235E+38", "1E-45", "123456789012"};
  for (int i = 0; i < 80000; ++i) {
    float f;
    const uint32_t b = bits(rng);
    std::memcpy(&f, &b, sizeof f);
    if (!std::isfinite(f)) continue;
    char buf[64];
    switch (form(rng)) {
      case 0: texts.push_back(document::record_number(f)); break;
      case 1: texts.push_back(std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr)); break;
      case 2: texts.push_back(std::to_string(digits(rng))); break;
      default: {
        // A decimal of up to nine digits with its point anywhere, some with
        // an exponent: the forms a hand-edited file may hold.
        std::string t = std::to_string(digits(rng));
        const int at = std::uniform_int_distribution<int>(0, static_cast<int>(t.size()))(rng);
        t.insert(static_cast<size_t>(at), ".");
        if (i % 3 == 0) t += "E" + std::to_string(scale(rng));
        if (i % 2 == 0) t = "-" + t;
        texts.push_back(t == "." || t == "-." ? "0" : t);
      }
    }
  }
  // Only texts the library reads whole as a finite single a drawing holds,
  // with a digit after any point: anything else the reader refuses (as
  // other tests show).
  std::vector<std::pair<std::string, float>> read;
  for (const std::string& text : texts) {
    std::string_view t = text;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    float v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    const size_t point = t.find('.');
    const bool broken_off = point != std::string_view::npos && (point + 1 == t.size() || !std::isdigit(t[point + 1]));
    if (ec == std::errc() && p == t.data() + t.size() && std::fabs(v) <= 1e6f && !broken_off)
      read.emplace_back(text, v);
  }
  ASSERT_GT(read.size(), 30000u);
  // Eight values a path row.
  std::string file;
  for (size_t i = 0; i < read.size(); i += 8) {
    file += "1,100";
    for (size_t k = 0; k < 8; ++k) file += "," + read[(i + k) % read.size()].first;
    file += "\r\n";
  }
  document::DrawingContents c;
  document::parse_path_file(file, c);
  ASSERT_EQ(c.paths.size(), (read.size() + 7) / 8);
  int shown = 0;
  for (size_t i = 0; i < c.paths.size(); ++i) {
    const auto& p = c.paths[i];
    const float got[8] = {p.psx0, p.psy0, p.psx1, p.psy1, p.psxc, p.psyc, p.psz, p.psfeed};
    for (size_t k = 0; k < 8; ++k) {
      const auto& [text, expected] = read[(i * 8 + k) % read.size()];
      uint32_t a, b;
      std::memcpy(&a, &got[k], 4);
      std::memcpy(&b, &expected, 4);
      if (a != b && shown++ < 10) ADD_FAILURE() << text << ": read " << got[k] << ", the library reads " << expected;
    }
  }
}
