// The line formatter: modal words, dropped lines and the word rules.
#include <gtest/gtest.h>

#include <sstream>

#include "cnc/cnc_line.h"
#include "cnc_fixture.h"
#include "support/vb.h"

namespace {

struct Call {
  std::string g;
  float x = 0, y = 0, z = 0, i = 0, j = 0, k = 0, f = 0, d = 0;
  bool usey = true, forcexy = false, zonly = false;
  float r = 0;
};

class Formatter : public ::testing::Test {
 protected:
  void SetUp() override {
    cnc_test::inch_mill_setup();
    reset();
  }
  void reset() {
    std::string g;
    float v = 0;
    frmMain::FormCncLine(out_, g, v, v, v, v, v, v, v, v, false, false, false, true, 0);
  }
  // Calls the formatter and returns what it wrote (without the CR LF).
  std::string line(Call c) {
    out_.str("");
    frmMain::FormCncLine(out_, c.g, c.x, c.y, c.z, c.i, c.j, c.k, c.f, c.d, c.usey, c.forcexy, c.zonly, false, c.r);
    std::string text = out_.str();
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text;
  }
  std::ostringstream out_;
};

TEST_F(Formatter, LeavesOutUnchangedWordsAndUnmovedLines) {
  EXPECT_EQ(line({.g = "G00", .x = 1, .y = 2, .z = 1, .forcexy = true}), "G00 X1.0 Y2.0 Z1.0");
  EXPECT_EQ(line({.g = "G01", .x = 3, .y = 2, .z = 1, .f = 10}), "G01 X3.0 F100");
  EXPECT_EQ(line({.g = "G01", .x = 4, .y = 2, .z = 1, .f = 10}), "G01 X4.0");
  // Only the feed changes: nothing is written, and the feed is not taken.
  EXPECT_EQ(line({.g = "G01", .x = 4, .y = 2, .z = 1, .f = 20}), "");
  EXPECT_EQ(line({.g = "G01", .x = 4, .y = 3, .z = 1, .f = 20}), "G01 Y3.0 F200");
  // A rapid move never carries a feed word.
  EXPECT_EQ(line({.g = "G00", .x = 5, .y = 3, .z = 1, .f = 30}), "G00 X5.0");
}

TEST_F(Formatter, ZOnlyLineKeepsRememberedXAndY) {
  line({.g = "G00", .x = 1, .y = 2, .z = 1, .forcexy = true});
  EXPECT_EQ(line({.g = "G00", .x = 7, .y = 7, .z = 0.5f, .zonly = true}), "G00 Z0.5");
  // X is compared with 1, the value from before the Z-only line.
  EXPECT_EQ(line({.g = "G01", .x = 1, .y = 3, .z = 0.5f, .f = 5}), "G01 Y3.0 F50");
  // A Z-only line is written even when nothing changed.
  EXPECT_EQ(line({.g = "G00", .x = 1, .y = 3, .z = 0.5f, .zonly = true}), "G00 Z0.5");
}

TEST_F(Formatter, ResetStartsEveryProgramAfresh) {
  EXPECT_EQ(line({.g = "G01", .x = 1, .y = 2, .z = -0.1f, .f = 10}), "G01 X1.0 Y2.0 Z-0.1 F100");
  reset();
  EXPECT_EQ(out_.str(), "G01 X1.0 Y2.0 Z-0.1 F100\r\n");  // the reset writes nothing
  EXPECT_EQ(line({.g = "G01", .x = 1, .y = 2, .z = -0.1f, .f = 10}), "G01 X1.0 Y2.0 Z-0.1 F100");
}

TEST_F(Formatter, CyclesTooShortToShowAreDroppedArcsNever) {
  document::settings().cncformat = "####0.0###";
  line({.g = "G00", .x = 1, .y = 1, .z = 0, .forcexy = true});
  EXPECT_EQ(line({.g = "G81", .x = 1.00001f, .y = 1, .z = 0, .f = 4}), "");
  // An arc is never dropped (the writer hands a near-full circle over with
  // its end on the start); a full circle ends exactly where it starts.
  EXPECT_EQ(line({.g = "G02", .x = 1, .y = 1, .z = 0, .i = 0.5f, .f = 4}), "G02 I0.5 F40");
  // A cycle with nothing changed is written as its bare G word.
  EXPECT_EQ(line({.g = "G81", .x = 1, .y = 1, .z = 0, .f = 4}), "G81");
}

TEST_F(Formatter, NeverWritesABareFeedWord) {
  EXPECT_THROW(line({.g = "G01", .x = 2, .f = 0.049f}), support::VbError);  // tenfold below 0.5: no digits
  // Nothing was written: the first line after the reset positions every axis.
  EXPECT_EQ(line({.g = "G00", .x = 3, .f = 0.01f}), "G00 X3.0 Y0.0 Z0.0");  // no F word on a rapid move
  // A cutting move without a feed would run at whatever feed the control
  // holds: refused, in every cutting G word, nothing written.
  for (const char* g : {"G01", "G02", "G03", "G81"}) {
    for (float f : {0.0f, -5.0f}) {
      try {
        line({.g = g, .x = 4, .f = f});
        ADD_FAILURE() << g << " with feed " << f << " was written";
      } catch (const support::VbError& e) {
        EXPECT_EQ(e.Number, cnc::kErrNoFeed);
        EXPECT_EQ(e.Description, "The feed rate " + vb::CStr(f) +
                                     " cannot cut: a cutting move needs a feed rate above 0.");
      }
      EXPECT_EQ(out_.str(), "");
    }
  }
  EXPECT_EQ(line({.g = "G01", .x = 4, .f = 2}), "G01 X4.0 F20");  // X 3 is still the last X written
}

TEST_F(Formatter, FirstLineOfAProgramPositionsEveryAxisItNames) {
  // After the reset nothing is known of where the tool stands: a 0 is
  // written like any other value.
  EXPECT_EQ(line({.g = "G00", .x = 0.53f, .y = 0, .z = 0, .usey = false}), "G00 X0.53 Z0.0");
  EXPECT_EQ(line({.g = "G01", .x = 0.53f, .y = 0, .z = -0.97f, .f = 8, .usey = false}), "G01 Z-0.97 F80");
  reset();
  EXPECT_EQ(line({.g = "G00", .x = 0, .y = 0, .z = 1, .zonly = true}), "G00 Z1.0");
  EXPECT_EQ(line({.g = "G01", .x = 0, .y = 0, .z = -0.1f, .f = 5}), "G01 X0.0 Y0.0 Z-0.1 F50");
}

TEST_F(Formatter, CentreWords) {
  auto& s = document::settings();
  line({.g = "G00", .x = 2, .y = 1, .z = 0, .forcexy = true});
  // Relative centres: a zero offset is left out.
  EXPECT_EQ(line({.g = "G03", .x = 3, .y = 2, .z = 0, .i = 0, .j = 1, .f = 10}), "G03 X3.0 Y2.0 J1.0 F100");
  s.forceijk = -1;
  EXPECT_EQ(line({.g = "G03", .x = 2, .y = 1, .z = 0, .i = -1, .j = 0, .f = 10}), "G03 X2.0 Y1.0 I-1.0 J0.0");
  // Absolute centres: a centre on the start's X (or Y) is left out.
  s.forceijk = 0;
  s.abscenter = -1;
  EXPECT_EQ(line({.g = "G02", .x = 3, .y = 2, .z = 0, .i = 2, .j = 2, .f = 10}), "G02 X3.0 Y2.0 J2.0");
  EXPECT_EQ(line({.g = "G02", .x = 4, .y = 1, .z = 0, .i = 3.5f, .j = 1, .f = 10}), "G02 X4.0 Y1.0 I3.5 J1.0");
}

// On the lathe the centre along Z is the K word.  With absolute centres a
// centre at Z 0 is written, as I is, unless the arc starts at Z 0: left
// out, a control would take the start's Z.
TEST_F(Formatter, LatheCentreAlongZUnderAbsoluteCentres) {
  auto& s = document::settings();
  s.abscenter = -1;
  line({.g = "G00", .x = 0, .y = 0, .z = 1, .usey = false, .forcexy = true});
  EXPECT_EQ(line({.g = "G03", .x = 1, .y = 0, .z = 0, .i = 0, .k = 0, .f = 10, .usey = false}),
            "G03 X1.0 Z0.0 K0.0 F100");
  EXPECT_EQ(line({.g = "G02", .x = 0, .y = 0, .z = -1, .i = 1, .k = 0, .f = 10, .usey = false}), "G02 X0.0 Z-1.0");
  s.abscenter = 0;
  EXPECT_EQ(line({.g = "G03", .x = 1, .y = 0, .z = 0, .i = 1, .k = 0, .f = 10, .usey = false}),
            "G03 X1.0 Z0.0 I1.0");
}

TEST_F(Formatter, RWordReplacesCentreWords) {
  auto& s = document::settings();
  line({.g = "G00", .x = 3, .y = 2, .z = 0, .forcexy = true});
  // Without R words for arcs the radius is ignored.
  EXPECT_EQ(line({.g = "G03", .x = 1, .y = 2, .z = 0, .i = -1, .k = 0.5f, .f = 2, .r = 1}),
            "G03 X1.0 I-1.0 K0.5 F20");
  s.userparamforarcs = -1;
  Call c{.g = "G03", .x = 3, .y = 2, .z = 0, .i = 1, .j = 0, .k = 0.5f, .f = 4, .r = -1};
  EXPECT_EQ(line(c), "G03 X3.0 R-1.0 F40");
}

TEST_F(Formatter, WordOrderAndCycleWords) {
  EXPECT_EQ(line({.g = "G83", .x = 1, .y = 2, .z = 0.75f, .k = 0.1f, .f = 3, .d = 0.5f, .forcexy = true}),
            "G83 X1.0 Y2.0 Z0.75 K0.1 F30 D0.5");
  // The G number is read from the last two characters.
  EXPECT_EQ(line({.g = "G81", .x = 2, .y = 2, .z = 0.75f, .f = 3, .forcexy = true}), "G81 X2.0 Y2.0");
}

TEST_F(Formatter, FeedWordRules) {
  struct Case {
    std::string g;
    float f;
    std::string expected;
  } cases[] = {
      {"G01", 12.5f, "G01 X1.0 F125"},
      {"G01", 0.05f, "G01 X1.0 F1"},  // the smallest feed the word carries
      {"G00", 12.5f, "G00 X1.0"},
      {"G92", 12.5f, "G92 X1.0"},
      {"M98", 12.5f, "M98 X1.0"},  // not a G word
  };
  for (const auto& c : cases) {
    reset();
    line({.g = "G00", .x = 0, .y = 0, .z = 0, .forcexy = true});
    EXPECT_EQ(line({.g = c.g, .x = 1, .y = 0, .z = 0, .f = c.f}), c.expected) << c.g << " " << c.f;
  }
}

TEST_F(Formatter, AxisLettersComeFromTheMap) {
  auto& s = document::settings();
  s.axismap = "XZYIJK";  // Y and Z swapped: the words keep their places
  EXPECT_EQ(line({.g = "G01", .x = 1, .y = 2, .z = 3, .f = 1}), "G01 X1.0 Z2.0 Y3.0 F10");
  s.axismap = "UV";  // missing letters give words without a letter
  EXPECT_EQ(line({.g = "G03", .x = 2, .y = 3, .z = 4, .i = 1, .j = 1, .f = 1}), "G03 U2.0 V3.0 4.0 1.0 1.0");
}

TEST_F(Formatter, LatheLinesHaveNoYUnlessForced) {
  EXPECT_EQ(line({.g = "G01", .x = 0.5f, .y = 0, .z = -1, .f = 5, .usey = false}), "G01 X0.5 Z-1.0 F50");
  EXPECT_EQ(line({.g = "G81", .x = 0.5f, .y = 0, .z = -1, .f = 5, .usey = false, .forcexy = true}),
            "G81 X0.5 Y0.0");
}

TEST_F(Formatter, ClearsItsInputsOnlyWhenItGetsToTheWords) {
  std::string g = "G02";
  float x = 1, y = 1, z = 0, i = 0.5f, j = 0.25f, k = 0.125f, f = 10, d = 0;
  frmMain::FormCncLine(out_, g, x, y, z, i, j, k, f, d, true, false, false, false, 0);
  EXPECT_EQ(g, "");
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 0);
  EXPECT_EQ(k, 0);
  g = "G01";
  i = 1;
  frmMain::FormCncLine(out_, g, x, y, z, i, j, k, f, d, true, false, false, false, 0);  // unmoved
  EXPECT_EQ(g, "G01");
  EXPECT_EQ(i, 1);
}

}  // namespace
