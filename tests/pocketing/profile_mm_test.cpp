// What the program places in a millimetre drawing, it can write.  Outlines
// with small fillets, profiled in one to three passes with Gouge Avoidance
// on, used to leave arcs whose ends lay on two circles: a drawn arc's ends,
// each rounded to 5 decimals, lie at radii a little apart, and the offset
// scaled both by one ratio, so the gap grew with it (0.003 mm round a
// fillet of 0.76 mm offset by 6 mm), past the 0.001 the writer allows; the
// program was refused.  An arc cut back where two elements only touch
// could lie off its circle by up to the tolerance at each end.
//
// - MMFOLD.CDM: a closed random outline of 13 lines and arcs with small
//   fillets, profiled outside in three passes, as the machinist did it, at
//   the tolerance the shipped setup gives it and at a millimetre setup's.
// - Random closed outlines in millimetres, corners rounded by fillets of
//   0.3 to 1.5 mm, profiled inside or outside with a 1/8, 1/4 or 1/2 in
//   tool, one to three passes, one or two levels, at the shipped
//   tolerance (0.001) and the default one (0.0001).
//
// Each program is written, every arc of it ends on its own circle (as
// nearly as single precision places a point), and the program replayed on
// the material by the tests' own reader (mill_program.h) cuts nothing of
// the part.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "common/placing.h"
#include "display/targets.h"
#include "document/drawing_file.h"
#include "document/number_formats.h"
#include "document/units.h"
#include "editing/pending.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "mill_program.h"
#include "model/tools.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "support/module_data.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

namespace mp = mill_program;
using namespace pocket_oracle;

// Whether both ends of every arc row lie on one circle as nearly as single
// precision places them (eight units in the last place of the largest of
// the row's numbers), whatever the tolerance; the rows that do not.
std::string arcs_off_their_circles() {
  const auto& t = model::tables();
  std::ostringstream out;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (t.pstype[i] != 2 && t.pstype[i] != 3) continue;
    const double xc = t.psxc[i], yc = t.psyc[i];
    const double rs = std::hypot(t.psx0[i] - xc, t.psy0[i] - yc), re = std::hypot(t.psx1[i] - xc, t.psy1[i] - yc);
    const float largest = std::max({std::fabs(t.psx0[i]), std::fabs(t.psy0[i]), std::fabs(t.psx1[i]),
                                    std::fabs(t.psy1[i]), std::fabs(t.psxc[i]), std::fabs(t.psyc[i])});
    const double unit = static_cast<double>(std::nextafter(largest, HUGE_VALF)) - largest;
    if (std::fabs(rs - re) > 8 * unit) out << " row " << i << ": radii " << rs << " and " << re << ";";
  }
  return out.str();
}

// The program, or the writer's refusal as its text.
std::string program_or_refusal(bool& written) {
  written = false;
  try {
    std::string text = cnc_test::write("Mill", "PART.CNC");
    written = true;
    return text;
  } catch (const support::VbError& e) {
    return e.Description;
  }
}

// A millimetre drawing as a millimetre setup leaves it: the tool chest in
// millimetres too, the program's numbers to four decimals.
void millimetre_setup(float aperture) {
  cnc_test::inch_mill_setup();
  auto& s = document::settings();
  s.unitsofmeasure = s.defaultunits = "M";
  s.cncformat = "####0.0###";
  s.aperture = aperture;
  model::set_aperture(aperture);
  s.zstartpos = 25;
  s.zplungerate = 100;
}

// The program replayed on the stock: no rapid meets metal, no fed move
// reaches into the part, the tool ends above the stock (the tolerance of
// the inch replays, 0.001 in, here 0.0254 mm: the discs the reader sweeps
// along a move are polygons, a little off the true disc); and no fed move
// below the top comes nearer to the part than the tool's radius, less the
// drawing's tolerance and what the program's four decimals and the
// part's chords leave (1e-4), measured from the move's own way.
void expect_cuts_nothing_of(const std::string& text, const Region& stock, const Region& part, double radius,
                            float aperture) {
  const auto v = mp::replay(text, stock, part, radius, 0, 0.0254);
  EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults);
  for (const mp::Move& m : mp::read(text).moves) {
    if (m.rapid || m.low >= 0) continue;
    EXPECT_GE(bg::distance(m.path, part), radius - aperture - 1e-4) << m.text;
  }
}

class ProfileMillimetres : public pocket_test::PocketTest {};

void click(float x, float y) {
  editing::main_fields().cursorx = x;
  editing::main_fields().cursory = y;
  frmMain::hand_off_click(display::ScreenProxy());
}

// MMFOLD.CDM, with the shipped setup's 1/4 in tool, outside, three passes
// (offsets 3.175, 3.429 and 5.969: the drawing's rough cut clearance 0.254
// and step over 2.54), one level 2.54 deep, no leads, Gouge Avoidance on:
// Place Finish Path from entity 11, the clicks of the fixtures' README.
// Opened under the shipped setup, the drawing's tolerance is its 0.001 in
// in millimetres, 0.0254; a millimetre setup's may be 0.001 mm.  Its third
// arc, a fillet of radius 0.76 whose ends lie 0.00034 apart in radius, used
// to leave an arc 0.003 off its circle in the outer pass ("Path segment
// 10: The arc's start lies 6.730742 from its centre and its end 6.733786",
// refused at 0.001 mm, as it was while the tolerance stayed 0.001 after
// the change to millimetres).
TEST_F(ProfileMillimetres, MmfoldIsWrittenAndCutsNothingOfThePart) {
  for (const float mm_setup : {0.0f, 0.001f}) {
    SCOPED_TRACE(mm_setup == 0 ? "the shipped setup's tolerance" : "a millimetre setup's tolerance");
    support::reset_all_module_data();
    SetUp();
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.aperture = 0.001f;
    model::set_aperture(s.aperture);
    s.zplungerate = 4;
    s.viewscalex = s.viewscaley = 1440;
    s.selecteddir = testing_support::fixture("pocketing/fixtures/");
    s.selectedname = "MMFOLD.CDM";
    ASSERT_TRUE(frmMain::load_Drawing());
    ASSERT_EQ(s.unitsofmeasure, "M");
    ASSERT_FLOAT_EQ(model::aperture(), 0.0254f);
    if (mm_setup > 0) s.aperture = mm_setup;
    ASSERT_EQ(model::tables().segcount, 13);
    ASSERT_FLOAT_EQ(document::tool_radius(0), 3.175f);
    ASSERT_FLOAT_EQ(s.minimumroughingclearance, 0.254f);
    ASSERT_FLOAT_EQ(s.toolspacingdistance, 2.54f);
    s.gougeavoidance = -1;
    s.leadinpath = s.leadinarc = 0;
    s.finishpasses = 3;
    testing_support::set_depths(0, 2.54f, 2.54f, 0);
    frmMain::mnuCAMPlaceFinishPath_Click([] {});
    click(-15.2596f, -14.7546f);
    click(3.281f, -9.8124f);
    click(3.9353f, -12.2667f);
    ASSERT_EQ(editing::AppState().pendingaction(), 0);
    EXPECT_TRUE(testing_support::ui().boxes.empty());
    const auto& t = model::tables();
    ASSERT_GT(t.pathcount, 40);
    EXPECT_EQ(arcs_off_their_circles(), "");

    bool written = false;
    const std::string text = program_or_refusal(written);
    ASSERT_TRUE(written) << text;
    EXPECT_NE(text.find("\r\nG71\r\n"), std::string::npos);
    Outline outline;
    for (int i = 1; i <= t.segcount; ++i)
      outline.push_back({t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]});
    const Poly part = polygon_of(in_walking_order(outline));
    ASSERT_TRUE(bg::is_valid(part));
    expect_cuts_nothing_of(text, lathe_program::rect(-60, -60, 60, 60), Region{part}, 3.175, model::aperture());
  }
}

// A closed outline in millimetres: a polygon of 5 to 9 corners at rising
// angles about the origin, each 15 to 40 mm out (so that some are
// concave), most of them rounded by a fillet of 0.3 to 1.5 mm, turned and
// moved, every number rounded to 5 decimals as the drawing holds it, and
// started at a line.
Outline mm_outline(Generator& gen) {
  const int n = 5 + gen.below(5);
  std::vector<Pt> v;
  std::vector<double> fillets;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * (k + 0.2 + 0.6 * gen.unit()) / n, r = gen.between(15, 40);
    v.emplace_back(r * std::cos(a), r * std::sin(a));
    fillets.push_back(gen.below(5) == 0 ? 0 : gen.between(0.3, 1.5));
  }
  Outline o = placed(filleted(v, fillets), gen.between(0, 2 * kPi), gen.between(-50, 50), gen.between(-50, 50));
  while (o.front().type != 1) std::rotate(o.begin(), o.begin() + 1, o.end());
  return o;
}

TEST_F(ProfileMillimetres, RandomOutlinesWithSmallFilletsAreWrittenAndCutNothingOfThePart) {
  Generator gen(59);
  const float tools[] = {1.5875f, 3.175f, 6.35f};
  int placed_n = 0, written_n = 0, passes_n = 0, arcs_n = 0;
  for (int n = 0; n < 100; ++n) {
    const Outline chain = mm_outline(gen);
    const float radius = tools[gen.below(3)];
    const int passes = 1 + gen.below(3), levels = 1 + gen.below(2);
    const bool inside = gen.below(2) == 0, links = gen.below(2) == 0;
    const float aperture = gen.below(2) == 0 ? 0.001f : 0.0001f;
    const Poly outline = polygon_of(chain);
    if (!bg::is_valid(outline)) continue;
    std::ostringstream what;
    what << "outline " << n << " (" << chain.size() << " entities, tool radius " << radius << ", " << passes
         << " passes, " << levels << " levels, " << (inside ? "inside" : "outside") << ", tolerance " << aperture
         << ")";
    SCOPED_TRACE(what.str());

    support::reset_all_module_data();
    SetUp();
    millimetre_setup(aperture);
    testing_support::show_pixels_per_unit(96);
    model::tools().toolradius[0] = radius;
    auto& s = document::settings();
    s.finishpasses = static_cast<int16_t>(passes);
    s.minimumroughingclearance = 0.254f;
    s.toolspacingdistance = 2.54f;
    testing_support::set_depths(0, 2.54f, 2.54f * static_cast<float>(levels), 0, 200, 300);
    s.gougeavoidance = -1;
    s.connectpocketingpaths = links ? -1 : 0;
    s.leadinpath = s.leadinarc = 0;
    draw_edges(chain, std::vector<bool>(chain.size(), false));
    // The click 3 mm off the first line's middle: left of its way (the
    // outline runs counter-clockwise) is inside.
    const Edge& e = chain.front();
    const double len = std::hypot(e.x1 - e.x0, e.y1 - e.y0), side = inside ? 3 : -3;
    const double cx = (e.x0 + e.x1) / 2 - side * (e.y1 - e.y0) / len;
    const double cy = (e.y0 + e.y1) / 2 + side * (e.x1 - e.x0) / len;
    const auto end = frmMain::place_profile_passes(
        1, static_cast<float>(e.x0), static_cast<float>(e.y0), static_cast<float>(e.x1), static_cast<float>(e.y1), 1,
        toolpath::click_in_current_view(static_cast<float>(cx), static_cast<float>(cy)));
    const auto& t = model::tables();
    if (end != toolpath::PlacementEnd::Done || t.pathcount == 0) continue;
    ++placed_n;
    passes_n += passes;
    for (int i = 1; i <= t.pathcount; ++i) arcs_n += t.pstype[i] != 1;
    EXPECT_EQ(arcs_off_their_circles(), "");
    bool written = false;
    const std::string text = program_or_refusal(written);
    EXPECT_TRUE(written) << text;
    if (!written) continue;
    ++written_n;
    Box box;
    bg::envelope(outline, box);
    const Region stock = lathe_program::rect(box.min_corner().x() - 30, box.min_corner().y() - 30,
                                             box.max_corner().x() + 30, box.max_corner().y() + 30);
    Region part;
    if (inside)
      bg::difference(stock, outline, part);
    else
      part = Region{outline};
    expect_cuts_nothing_of(text, stock, part, radius, aperture);
  }
  std::cout << placed_n << " outlines placed, " << written_n << " programs written; " << passes_n << " passes, "
            << arcs_n << " arc rows\n";
  EXPECT_GT(placed_n, 80);
}

}  // namespace
