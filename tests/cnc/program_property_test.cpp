// Programs written for many placed paths, read back by a small G-code reader
// of this test's own (modal axes and feed, as a control keeps them), never
// by the writer's state: every axis is positioned before the first cut,
// every cutting move runs at a feed, no mill rapid goes below the top of
// the stock, and the program ends with the tool clear of the work.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/cnc_line.h"
#include "cnc_fixture.h"
#include "common/screen_scale.h"
#include "document/settings.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geom_rows.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/placement.h"

namespace {

// What a program must keep to, read off its lines.
struct Limits {
  bool lathe = false;
  char comment = ';';
  float top = 0;           // mill: the top of the stock
  float start_height = 0;  // mill: where the tool waits above the work
  float stock_radius = 0;  // lathe: out here the tool is clear of the stock
};

// A word's value; the number after its letter.
std::optional<double> number_after(const std::string& word) {
  if (word.size() < 2) return std::nullopt;
  try {
    size_t used = 0;
    const double v = std::stod(word.substr(1), &used);
    if (used != word.size() - 1) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// Reads the program and returns what it breaks, one text per fault (with
// its line number); empty when it keeps to every rule.
std::vector<std::string> faults_of(const std::string& text, const Limits& lim) {
  std::vector<std::string> faults;
  std::map<char, double> at;  // axes positioned so far
  std::optional<double> feed;
  bool cut = false;
  int number = 0;
  std::istringstream in(text);
  std::string line;
  auto fault = [&](const std::string& what) { faults.push_back("line " + std::to_string(number) + ": " + what + ": " + line); };
  auto known = [&](const char* axes) {
    for (const char* a = axes; *a; ++a)
      if (!at.count(*a)) return false;
    return true;
  };
  const char* axes = lim.lathe ? "XZ" : "XYZ";
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == lim.comment || line[0] != 'G') continue;
    std::istringstream words(line);
    std::string gword;
    words >> gword;
    const auto g = number_after(gword);
    if (!g) {
      fault("unreadable G word");
      continue;
    }
    const int code = static_cast<int>(*g);
    if (code == 70 || code == 71 || code == 90 || code == 75) continue;  // units, absolute, arcs
    std::map<char, double> w;
    for (std::string word; words >> word;) {
      const auto v = number_after(word);
      if (!v) {
        fault("unreadable word " + word);
        continue;
      }
      w[word[0]] = *v;
    }
    if (w.count('F')) feed = w['F'] / 10;  // the F word carries ten times the feed
    const bool cycle = code >= 73 && code <= 89;
    if (code != 0 && code != 1 && code != 2 && code != 3 && !cycle) {
      fault("unexpected G word");
      continue;
    }
    if (code != 0) {
      // A cut: where it starts must be known, and it must run at a feed.
      cut = true;
      if (!feed || *feed <= 0) fault("cut without a feed");
      if (!cycle && !known(axes)) fault("cut from a position not yet known");
      if (cycle && !lim.lathe && !at.count('Z')) fault("cycle from a height not yet known");
    }
    if (code == 0 && !lim.lathe) {
      auto moves = [&](char a) { return w.count(a) && (!at.count(a) || at[a] != w[a]); };
      const bool across = moves('X') || moves('Y');
      const double from = at.count('Z') ? at['Z'] : lim.start_height;
      const double to = w.count('Z') ? w['Z'] : from;
      if (across && !at.count('Z') && !w.count('Z')) fault("rapid across at an unknown height");
      if ((across && from < lim.top) || to < lim.top) fault("rapid below the top of the stock");
    }
    // A mill cycle's Z is its depth: the tool comes back to where it was.
    for (const auto& [letter, v] : w)
      if ((letter == 'X' || letter == 'Y' || letter == 'Z') && !(cycle && !lim.lathe && letter == 'Z')) at[letter] = v;
    if (cycle && lim.lathe && !known(axes)) fault("cycle at a position not yet known");
  }
  if (!cut) return faults;
  number = 0;
  line = "(end of program)";
  if (lim.lathe) {
    if (!at.count('X') || at['X'] < lim.stock_radius - 1e-6) fault("ends inside the stock radius");
  } else if (!at.count('Z') || std::fabs(at['Z'] - lim.start_height) > 1e-6) {
    fault("ends below the start height");
  }
  return faults;
}

// The reader itself, on programs worked out by hand.
TEST(ProgramReader, FindsEachFaultItLooksFor) {
  const Limits mill{.top = 0, .start_height = 1};
  const Limits lathe{.lathe = true, .stock_radius = 1};
  EXPECT_TRUE(faults_of("%\r\n;x\r\nG70\r\nG00 Z1.0\r\nG00 X0.0 Y0.0\r\nG01 Z-0.1 F50\r\nG01 X1.0 F100\r\n"
                        "G00 Z1.0\r\nM05\r\n",
                        mill)
                  .empty());
  const struct {
    const char* program;
    Limits limits;
    const char* fault;
  } cases[] = {
      {"G00 Z1.0\r\nG01 X1.0 F50\r\nG00 Z1.0\r\n", mill, "cut from a position not yet known"},
      {"G00 X0.0 Y0.0\r\nG00 Z1.0\r\n", mill, "rapid across at an unknown height"},
      {"G00 Z1.0\r\nG00 X0 Y0\r\nG01 Z-0.1\r\nG00 Z1.0\r\n", mill, "cut without a feed"},
      {"G00 Z1.0\r\nG00 X0 Y0\r\nG00 Z-0.1\r\nG01 X1 F10\r\nG00 Z1.0\r\n", mill, "rapid below the top of the stock"},
      {"G00 Z1.0\r\nG00 X0 Y0\r\nG01 Z-0.1 F10\r\nG00 X1\r\nG00 Z1.0\r\n", mill, "rapid below the top of the stock"},
      {"G00 Z1.0\r\nG00 X0 Y0\r\nG01 Z-0.1 F10\r\n", mill, "ends below the start height"},
      {"G00 X0.53\r\nG01 Z-0.97 F80\r\nG00 X1.0\r\n", lathe, "cut from a position not yet known"},
      {"G00 X0.53 Z0.0\r\nG01 Z-0.97 F80\r\n", lathe, "ends inside the stock radius"},
  };
  for (const auto& c : cases) {
    const auto found = faults_of(c.program, c.limits);
    ASSERT_FALSE(found.empty()) << c.program;
    EXPECT_NE(found[0].find(c.fault), std::string::npos) << found[0];
  }
}

class ProgramProperty : public ::testing::Test {
 protected:
  std::mt19937 rng{20240305};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  float step(float lo, float hi, float grain) { return std::round(uniform(lo, hi) / grain) * grain; }

  // The settings of one trial: the inch setup of the golden programs, some
  // tools, random depths, feeds, passes, leads and post-processor switches.
  void setup_trial() {
    support::reset_all_module_data();
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.aperture = 0.001f;
    model::set_aperture(0.001f);
    testing_support::show_pixels_per_unit(96);
    auto& tools = model::tools();
    const float radii[] = {0.03f, 0.0625f, 0.125f, 0.25f};
    for (int slot = 0; slot < 4; ++slot) {
      tools.toolname[slot] = "Tool " + std::to_string(slot + 1);
      tools.toolradius[slot] = radii[slot];
      tools.spindlespeed[slot] = static_cast<float>(pick(0, 3) * 1000);
    }
    s.startdepth = step(0, 0.1f, 0.01f);
    s.zcutperpass = step(0.05f, 0.3f, 0.01f);
    s.finaldepth = step(0.1f, 0.6f, 0.01f);
    s.minimumzfinish = pick(0, 1) ? step(0.01f, 0.05f, 0.01f) : 0;
    s.finishingfeedrate = step(2, 40, 0.5f);
    s.roughingfeedrate = step(2, 40, 0.5f);
    s.zplungerate = step(1, 20, 0.5f);
    s.finishpasses = static_cast<int16_t>(pick(1, 3));
    s.minimumroughingclearance = step(0.01f, 0.05f, 0.005f);
    s.toolspacingdistance = step(0.05f, 0.2f, 0.01f);
    s.leadinpath = static_cast<int16_t>(pick(0, 1) ? -1 : 0);
    s.leadinarc = static_cast<int16_t>(pick(0, 1) ? -1 : 0);
    s.leadinlength = step(0.1f, 0.4f, 0.05f);
    s.leadinangle = static_cast<int16_t>(pick(0, 1) ? 90 : 45);
    s.forcexyz = static_cast<int16_t>(pick(0, 3) == 0 ? -1 : 0);
    s.abscenter = static_cast<int16_t>(pick(0, 1) ? -1 : 0);
    s.userparamforarcs = static_cast<int16_t>(pick(0, 1) ? -1 : 0);
    s.zstartpos = step(0.25f, 2, 0.25f);
    s.partdimy = step(1, 4, 0.5f);
    s.cyclecount = 3;
    s.cycletext = {"G81 Drill", "G83 Peck Drill", "G82 Drill and Dwell"};
    s.cyclefinaldepth = {-0.5f, -0.75f, -0.25f};
    s.cycleincrdepth = {0, 0.1f, 0};
    s.cycledwell = {0, 0, 0.5f};
    s.cyclefeedrate = {4, 3, 5};
  }

  // A closed contour starting with a line; returns the row of that line.
  int contour() {
    using geom_test::line;
    using geom_test::seg;
    const float x = step(-2, 2, 0.125f), y = step(0.25f, 2, 0.125f);
    const float w = step(0.75f, 3, 0.125f), h = step(0.75f, 2, 0.125f);
    switch (pick(0, 3)) {
      case 0: {  // rectangle
        const int first = line(x, y, x + w, y);
        line(x + w, y, x + w, y + h);
        line(x + w, y + h, x, y + h);
        line(x, y + h, x, y);
        return first;
      }
      case 1: {  // rounded top corners
        const float r = std::min(w, h) / 4;
        const int first = line(x, y, x + w, y);
        line(x + w, y, x + w, y + h - r);
        seg(model::SEG_CCW_ARC, x + w, y + h - r, x + w - r, y + h, x + w - r, y + h - r);
        line(x + w - r, y + h, x + r, y + h);
        seg(model::SEG_CCW_ARC, x + r, y + h, x, y + h - r, x + r, y + h - r);
        line(x, y + h - r, x, y);
        return first;
      }
      case 2: {  // triangle
        const int first = line(x, y, x + w, y);
        line(x + w, y, x + w / 2, y + h);
        line(x + w / 2, y + h, x, y);
        return first;
      }
      default: {  // a turned step: along, out, along, then back in to the axis side
        const int first = line(x + w, y, x + w / 2, y);
        line(x + w / 2, y, x + w / 2, y + h / 2);
        line(x + w / 2, y + h / 2, x, y + h / 2);
        line(x, y + h / 2, x, y - 0.25f);
        return first;
      }
    }
  }

  // Places the passes round a new contour with a random tool, on a random side.
  void place_profile() {
    const int first = contour();
    const auto& t = model::tables();
    model::tools().selectedtool = static_cast<int16_t>(pick(0, 3));
    const float x0 = t.x0[first], y0 = t.y0[first];
    const float mx = (t.x0[first] + t.x1[first]) / 2, my = (t.y0[first] + t.y1[first]) / 2;
    // The last click beside the first line, to its left or its right.
    const float dx = t.x1[first] - t.x0[first], dy = t.y1[first] - t.y0[first];
    const float len = std::hypot(dx, dy), side = pick(0, 1) ? 0.2f : -0.2f;
    const auto click = toolpath::click_in_current_view(mx - dy / len * side, my + dx / len * side);
    // Mostly the whole contour (a finish path), now and then its first element alone.
    frmMain::place_profile_passes(static_cast<int16_t>(first), x0, y0, mx, my, static_cast<int16_t>(pick(0, 3) ? 1 : 0),
                                  click);
  }

  void place_cycles() {
    model::tools().selectedtool = static_cast<int16_t>(pick(0, 3));
    for (int n = pick(1, 4); n > 0; --n)
      MachineCycles::add_cycle_at_marker(pick(0, 2), step(-2, 3, 0.25f), step(0, 3, 0.25f));
  }

  // Rows as the lathe-style roughing writes them: cuts at depth 0 towards
  // -X from the highest level down, and between them moves out, along and
  // back in, the ones out and along at the positioning depth -99.
  void roughing_rows() {
    const int32_t attr = model::make_path_attr(model::tables().lastpathgroup + 1, pick(0, 3));
    const float right = step(0, 2, 0.25f), left = right - step(1, 3, 0.25f);
    const float feed = step(2, 20, 0.5f);
    float y = step(1, 2, 0.125f);
    auto add = [&](float x0, float y0, float x1, float y1, float z) {
      ASSERT_TRUE(Tesk37_B::add_path_seg(1, x0, y0, x1, y1, 0, 0, z, feed, attr));
    };
    for (int pass = 0; pass < pick(2, 4); ++pass, y -= 0.125f) {
      if (pass > 0) {
        add(left, y + 0.125f, left, y + 0.1875f, -99.0f);
        add(left, y + 0.1875f, right, y + 0.1875f, -99.0f);
        add(right, y + 0.1875f, right, y, 0);
      }
      add(right, y, left, y, 0);
    }
    add(left, y + 0.125f, left, y + 0.5f, -99.0f);
  }

  void check(const std::string& kind) {
    const auto& s = document::settings();
    const Limits limits{.lathe = kind == "Lathe",
                        .comment = s.commentchr[0],
                        .top = 0,
                        .start_height = s.zstartpos,
                        .stock_radius = s.partdimy};
    const std::string program = cnc_test::write(kind, "P.CNC");
    const auto faults = faults_of(program, limits);
    EXPECT_TRUE(faults.empty()) << kind << " program of " << model::tables().pathcount << " rows:\n"
                                << faults.front() << "\n"
                                << program;
  }
};

TEST_F(ProgramProperty, MillAndLatheProgramsOfPlacedPathsKeepToTheRules) {
  int programs = 0;
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    setup_trial();
    for (int k = pick(1, 3); k > 0; --k) {
      switch (pick(0, 5)) {
        case 0:
          place_cycles();
          break;
        case 1:
          roughing_rows();
          break;
        default:
          place_profile();
      }
    }
    if (model::tables().pathcount == 0) continue;
    check("Mill");
    check("Lathe");
    programs += 2;
    if (HasFailure()) break;
  }
  EXPECT_GT(programs, 300);  // the trials really wrote programs
}

}  // namespace
