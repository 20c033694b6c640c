#include "document/dxf_text.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "document/drawing_file.h"
#include "document/dxf_rows.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"

using document::DxfRow;

namespace {

// A DXF text of pairs: each entry is "code|value".
std::string dxf(std::initializer_list<const char*> pairs) {
  std::string s;
  for (const char* p : pairs) {
    const std::string pair(p);
    const size_t bar = pair.find('|');
    s += pair.substr(0, bar) + "\r\n" + pair.substr(bar + 1) + "\r\n";
  }
  return s;
}

std::string write(const std::string& name, const std::string& text) {
  const std::string path = testing_support::home() + "/dxftext/" + name;
  testing_support::write_file(path, text);
  return path;
}

}  // namespace

TEST(DxfText, EntitiesWorkedByHand) {
  const std::string file = write("a.dxf", dxf({
      "0|SECTION", "2|HEADER", "9|$ACADVER", "1|AC1009", "0|ENDSEC",
      "0|SECTION", "2|ENTITIES",
      // Pairs whose codes the reader does not use, in the middle of an
      // entity, with values that look like codes: read as pairs all the same.
      "0|LINE", "5|2A", "100|AcDbEntity", "330|1F", "8|0", "370|0", "90|7", "10|1", "20|2", "11|3", "21|4",
      // Groups in any order: the arc is computed once it is complete.
      "0|ARC", "10|2", "20|3", "51|90", "40|-1", "50|0",
      "0|CIRCLE", "10|2", "20|3", "40|1",
      "0|line", "10|9", "20|9", "11|8", "21|8",   // not a LINE: skipped
      "0|LINE ", "10|9", "20|9", "11|8", "21|8",  // nor this
      // An open polyline with a bulge, then a closed one.
      "0|POLYLINE", "8|0", "66|1", "70|0",
      "0|VERTEX", "10|0", "20|5", "42|1", "0|VERTEX", "10|2", "20|5", "0|VERTEX", "10|2", "20|7", "0|SEQEND",
      "0|POLYLINE", "66|1", "70|1",
      "0|VERTEX", "10|10", "20|0", "0|VERTEX", "10|12", "20|0", "0|VERTEX", "10|12", "20|1", "42|-1", "0|SEQEND",
      "0|TEXT", "10|0", "20|0", "1|HELLO",
      "0|ENDSEC",
      "0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|1", "11|2", "21|2", "0|ENDSEC",  // only the first is read
      "0|EOF"}));
  // The closing segment from (12, 1) to (10, 0) with bulge -1: a clockwise
  // half circle about the chord's midpoint (11, 0.5).
  const std::vector<DxfRow> want = {{1, 1, 2, 3, 4, 0, 0},
                                    {3, 3, 3, 2, 4, 2, 3},
                                    {3, 3, 3, 3, 3, 2, 3},
                                    {3, 0, 5, 2, 5, 1, 5},
                                    {1, 2, 5, 2, 7, 0, 0},
                                    {1, 10, 0, 12, 0, 0, 0},
                                    {1, 12, 0, 12, 1, 0, 0},
                                    {2, 12, 1, 10, 0, 11, 0.5f}};
  dxf_rows::expect_rows(Tesk37_A::read_dxf_text(file), want, 1e-6);
}

TEST(DxfText, FilesThatCannotBeRead) {
  const std::string whole = dxf({"0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|2", "11|3", "21|4", "0|ENDSEC"});
  struct Case {
    const char* name;
    std::string text;
    int32_t number;
    const char* says;
  } cases[] = {
      {"empty.dxf", "", 62, "ends before"},
      {"truncated.dxf", whole.substr(0, whole.size() / 2), 62, "ends before"},
      {"garbage.dxf", "this is not\r\na drawing\r\n", 13, "Line 1 of the DXF file"},
      {"badvalue.dxf", dxf({"0|SECTION", "2|ENTITIES", "0|LINE", "10|one"}), 13, "Line 8 of the DXF file"},
      {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), 13, "should hold a group code"},
      // Nothing after the end-of-file marker is part of the drawing.
      {"after_eof.dxf",
       dxf({"0|SECTION", "2|HEADER", "0|ENDSEC", "0|EOF", "0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|2", "11|3",
            "21|4", "0|ENDSEC", "0|EOF"}),
       62, "ends before"},
      {"eof_in_entities.dxf",
       dxf({"0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|2", "11|3", "21|4", "0|EOF", "0|ENDSEC"}), 62,
       "ends before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(c.name, c.text);
    try {
      Tesk37_A::read_dxf_text(path);
      ADD_FAILURE() << "read";
    } catch (const support::VbError& e) {
      EXPECT_EQ(e.Number, c.number);
      EXPECT_NE(e.Description.find(c.says), std::string::npos) << e.Description;
    }
  }
  EXPECT_THROW(Tesk37_A::read_dxf_text(testing_support::home() + "/dxftext/missing.dxf"), support::VbError);
}

TEST(DxfText, LoadReplacesTheDrawingOrChangesNothing) {
  auto& t = model::tables();
  auto& s = document::settings();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(1));
  t.segcount = 1;
  t.x0[1] = 42;
  s.currentfile = "old.cdm";

  s.chosenpath = write("bad.dxf", dxf({"0|SECTION", "2|ENTITIES", "0|LINE"}));
  frmMain::load_dxf();
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.load_dxf"), std::string::npos);
  EXPECT_EQ(t.segcount, 1);
  EXPECT_FLOAT_EQ(t.x0[1], 42);
  EXPECT_EQ(s.currentfile, "old.cdm");

  // Rows reused after the drawing was emptied start from zeroed fields.
  t.xc[1] = 77;
  s.chosenpath = write("ok.dxf", dxf({"0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|2", "11|3", "21|4", "0|ENDSEC"}));
  frmMain::load_dxf();
  EXPECT_EQ(t.segcount, 1);
  EXPECT_EQ(t.sgattr[1], 8);
  EXPECT_FLOAT_EQ(t.x1[1], 3);
  EXPECT_FLOAT_EQ(t.xc[1], 0);
  EXPECT_EQ(s.currentfile, "");
  EXPECT_TRUE(frmMain::drawing_changed());
  EXPECT_EQ(t.savedsegcount, 0);
}

// Mended: lines ending CR CR LF (a CR LF written through a text-mode
// stream) read as a line and an empty one, every pair out of step.  They
// read as the same file with CR LF.
TEST(DxfText, LinesEndingInCrCrLfReadLikeCrLf) {
  const std::string crlf = dxf({"0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|2", "11|3", "21|4", "0|CIRCLE",
                                "10|2", "20|3", "40|1", "0|ENDSEC"});
  std::string crcrlf;
  for (char c : crlf) crcrlf += c == '\r' ? std::string("\r\r") : std::string(1, c);
  const std::vector<DxfRow> want = {{1, 1, 2, 3, 4, 0, 0}, {3, 3, 3, 3, 3, 2, 3}};
  dxf_rows::expect_rows(Tesk37_A::read_dxf_text(write("crlf.dxf", crlf)), want);
  dxf_rows::expect_rows(Tesk37_A::read_dxf_text(write("crcrlf.dxf", crcrlf)), want);
}

// Mended: in a file of CR LF lines, a group code's line ended by a CR
// alone before its empty value (CR CR LF) was read as one line end, and
// the pairs after it went out of step.  Read as the DXF import reads it.
TEST(DxfText, ACrAloneBeforeAnEmptyValueEndsTheCodesLine) {
  const std::string crlf = dxf({"0|SECTION", "2|HEADER", "9|$DIMBLK", "1|", "9|$DIMASO", "70|1", "0|ENDSEC",
                                "0|SECTION", "2|ENTITIES", "0|LINE", "10|1", "20|2", "11|3", "21|4", "0|ENDSEC"});
  std::string cr_then_empty = crlf;
  const size_t at = cr_then_empty.find("1\r\n\r\n");
  ASSERT_NE(at, std::string::npos);
  cr_then_empty.replace(at, 5, "1\r\r\n");
  const std::vector<DxfRow> want = {{1, 1, 2, 3, 4, 0, 0}};
  dxf_rows::expect_rows(Tesk37_A::read_dxf_text(write("crlf_twin.dxf", crlf)), want);
  dxf_rows::expect_rows(Tesk37_A::read_dxf_text(write("cr_then_empty.dxf", cr_then_empty)), want);
}

// Mended: a NUL ended a line's text there, so a number after one read as
// 0 and a name with one was an unknown entity, skipped.  The file is
// refused with the line.  A file's lines: the pairs "0|SECTION" on 1 and
// 2, "2|ENTITIES" on 3 and 4, then the LINE's from 5.
TEST(DxfText, ANulRefusesTheFileWithItsLine) {
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::string x0, type;
    int line;
  } cases[] = {
      {"a NUL before a number", nul + "5", "LINE", 8},
      {"a NUL after a number", "5" + nul, "LINE", 8},
      {"a NUL in a name", "5", "LI" + nul + "NE", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\n" + c.type + "\r\n10\r\n" + c.x0 +
                             "\r\n20\r\n2\r\n11\r\n3\r\n21\r\n4\r\n0\r\nENDSEC\r\n";
    const std::string path = write("nul.dxf", text);
    try {
      Tesk37_A::read_dxf_text(path);
      ADD_FAILURE() << "read";
    } catch (const support::VbError& e) {
      EXPECT_EQ(e.Number, 13);
      EXPECT_EQ(e.Description, "Line " + std::to_string(c.line) + " of the DXF file " + path + " holds a NUL byte.");
    }
  }
}

// What a drawing cannot hold (beyond 1,000,000 units from the origin, as
// a single) never enters it: the file is refused, naming the entity.
TEST(DxfText, AnEntityBeyondTheDrawingsRangeRefusesTheFile) {
  struct Case {
    const char* name;
    std::string entity;  // its pairs, from line 5
    std::string says;    // "" when it is read
  } cases[] = {
      {"a line to the range", dxf({"0|LINE", "10|-1000000", "20|0", "11|1000000", "21|1000000"}), ""},
      {"a line beyond", dxf({"0|LINE", "10|0", "20|0", "11|1000000.1", "21|0"}), "The LINE entity at line 6"},
      {"a circle too large", dxf({"0|CIRCLE", "10|0", "20|0", "40|2000000"}), "The CIRCLE entity at line 6"},
      {"a polyline's vertex far out",
       dxf({"0|POLYLINE", "70|0", "0|VERTEX", "10|0", "20|0", "0|VERTEX", "10|0", "20|-3000000", "0|SEQEND"}),
       "The POLYLINE entity at line 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        write("far.dxf", dxf({"0|SECTION", "2|ENTITIES"}) + c.entity + dxf({"0|LINE", "10|1", "20|1", "11|2", "21|2",
                                                                            "0|ENDSEC"}));
    try {
      const auto rows = Tesk37_A::read_dxf_text(path);
      EXPECT_EQ(c.says, "");
      EXPECT_EQ(rows.size(), 2u);
    } catch (const support::VbError& e) {
      EXPECT_EQ(e.Number, 6);
      EXPECT_EQ(e.Description,
                c.says + " of the DXF file " + path + " lies beyond the largest coordinate a drawing can hold.");
    }
  }
}
