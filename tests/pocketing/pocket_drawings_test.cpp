// Pocketing drawings found wrong by use, roughed as a machinist would:
// open the drawing, verify the pocket and its islands, Rough Cut Pocket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "document/drawing_file.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using namespace pocket_oracle;

class PocketDrawing : public pocket_test::PocketTest {
 protected:
  // Opens tests/pocketing/fixtures/<name> as the drawing.
  void open(const std::string& name) {
    const std::string dir = testing_support::home() + "/drawings/";
    testing_support::write_file(dir + name, testing_support::read_file(testing_support::fixture("pocketing/fixtures/" + name)));
    document::settings().selecteddir = dir;
    document::settings().selectedname = name;
    ASSERT_TRUE(frmMain::load_Drawing());
  }
  // Selects the rows and verifies them as the pocket or as an island.
  static void verify(const std::vector<int>& rows, bool island) {
    for (int i : rows) model::tables().sgattr[i] = 30008;
    if (island)
      frmMain::mnuCAMVerifyAcceptIsland_Click();
    else
      frmMain::mnuCAMVerifyAcceptPocket_Click();
    for (int i : rows) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected) << i;
  }
};

// A pocket drawn as a circle of two arcs whose end points lie above the
// island's (a full circle starting at its right): the island reaches no
// lower than the pocket's bulge, and the pocket is roughed round it.
TEST_F(PocketDrawing, ACircleOfTwoArcsIsRoughedRoundItsIsland) {
  for (int16_t style : {1, 2}) {
    support::reset_all_module_data();
    SetUp();
    open("POCKET007.CDM");
    verify({1, 4}, false);
    verify({3}, true);
    auto& s = document::settings();
    s.pocketingstyle = style;
    s.finaldepth = 0.1f, s.minimumzfinish = 0, s.startdepth = 0;
    s.connectpocketingpaths = -1;
    s.cutwidthtype = 1, s.toolspacing = 40;  // the setup's, which the drawing does not carry
    model::tools().toolradius[model::tools().selectedtool] = 0.25f;
    const double keep = 0.25 + s.minimumroughingclearance;
    frmMain::mnuCAMRoughCutPocket_Click();

    const auto& t = model::tables();
    for (const auto& b : testing_support::ui().boxes) ADD_FAILURE() << style << ": " << b.title << ": " << b.text;
    ASSERT_GT(t.pathcount, 20) << style;
    // Scan lines through the island have a cut on each side of it.
    int beside = 0;
    for (int i = 1; i < t.pathcount; ++i) {
      const bool cut = style == 1 ? t.psy0[i] == t.psy1[i] : t.psx0[i] == t.psx1[i];
      const bool next_same_line = style == 1 ? t.psy0[i + 1] == t.psy0[i] && t.psy1[i + 1] == t.psy0[i]
                                             : t.psx0[i + 1] == t.psx0[i] && t.psx1[i + 1] == t.psx0[i];
      beside += cut && next_same_line;
    }
    EXPECT_GT(beside, 3) << style;
    // Every cut and link keeps the tool radius and the clearance from the
    // circle and the island, and what the tool may reach is cleared.
    const Judge judge(outline_of_rows({1, 4}), {outline_of_rows({3})}, keep);
    double least = 1e9;
    for (const Edge& m : path_edges(1, t.pathcount)) least = std::min(least, judge.clearance(m));
    EXPECT_GE(least, keep - 1e-6) << style;
    EXPECT_GE(judge.cleared_fraction(path_edges(1, t.pathcount), 0.25), 0.995) << style;
  }
}

}  // namespace
