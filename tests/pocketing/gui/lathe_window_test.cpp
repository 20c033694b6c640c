// Lathe-style roughing through the real main window, offscreen: a groove
// closed under the stock's outside (LATHE086) refused from the CAM menu
// with nothing placed; an open one (LATHE038) roughed and written from CAM
// > Make CNC Lathe File, its program replayed on the stock: no rapid meets
// metal, no cut reaches into the part.
#include "pocket_window.h"
#include "pocketing/lathe_program.h"

namespace {

using namespace pocket_window;

class LatheWindow : public PocketWindow {
 protected:
  // Opens the drawing in the window, its tool 2 a 3/8 end mill, the lathe
  // style on; the groove through the entity near (x, y) accepted from the
  // CAM menu.
  void open_groove(const std::string& name, float x, float y) {
    const std::string path = prog_ + "CNC/" + name;
    testing_support::write_file(path, testing_support::read_file(testing_support::fixture("pocketing/fixtures/" + name)));
    ASSERT_TRUE(frmMain::Form_Initialize("\"" + path + "\""));
    auto& s = document::settings();
    s.pocketingstyle = 1, s.lathestylepocketing = -1;
    model::tools().toolradius[1] = 0.1875f;
    ASSERT_EQ(model::tools().selectedtool, 1);
    select_outline_at(x, y);
    choose("miCAM", "miVerify/AcceptPocket");
    for (int i = 1; i <= model::tables().segcount; ++i) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected);
  }
};

TEST_F(LatheWindow, AClosedGrooveIsRefusedAndAnOpenOneRoughedWithItsRapidsOutsideThePart) {
  open_groove("LATHE086.CDM", -3.5f, 1.06f);
  choose("miCAM", "miRoughCutPocket");
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().segcount, 4);

  open_groove("LATHE038.CDM", -3.5f, 1.875f);
  const size_t told = testing_support::ui().boxes.size();
  choose("miCAM", "miRoughCutPocket");
  ASSERT_EQ(testing_support::ui().boxes.size(), told) << testing_support::ui().boxes.back().text;
  ASSERT_GT(model::tables().pathcount, 10);
  testing_support::ui().answers.push_back(support::MsgResult::No);  // "Drawing not saved! Save now?"
  choose("miCAM", "miMakeCNCLatheFile");
  ASSERT_EQ(shown_.size(), 1u);
  std::vector<pocket_oracle::Edge> groove;
  const auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) groove.push_back({t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]});
  // Replayed on the bar out to 2.80313: no rapid meets metal, no cut comes
  // nearer the part than the clearance (0.02), the tool starts and ends
  // clear of the stock.
  const auto stock = lathe_program::bar(-6, 0, 2.80313);
  pocket_oracle::Region part;
  boost::geometry::difference(stock, pocket_oracle::polygon_of(pocket_oracle::in_walking_order(groove)), part);
  const std::string program = testing_support::read_file(shown_[0]);
  const auto v = lathe_program::replay(program, stock, part, 0.1875, 0.02);
  EXPECT_TRUE(v.faults.empty()) << lathe_program::listed(v.faults) << program;
  // From the program's start along Z over the first cut, back over the
  // stock after the top cut, then twice between two cuts.
  EXPECT_EQ(v.rapids, 4);
}

}  // namespace
