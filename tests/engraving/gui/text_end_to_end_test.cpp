// Text on the drawing through the real main window, offscreen, with QtTest
// mouse events on the drawing picture and nothing called behind the
// window's back: a word engraved with the text tool and placed by a click,
// a profile placed on one of its letters by the three clicks of Place One
// Path Segment, and the program that Make CNC File writes read back by a
// small reader of this test's own and checked against the placed rows and,
// independently, against the letter's outline.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <boost/geometry.hpp>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "editing/gui/mouse_fixture.h"
#include "engraving/gui/frm_text.h"
#include "engraving/gui/install.h"
#include "model/tools.h"
#include "support/clock.h"

namespace {

namespace bg = boost::geometry;
namespace fs = std::filesystem;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgSegment = bg::model::segment<BgPoint>;

constexpr float kOpened = 100;  // the clock when the text band opens

class TextOnDrawing : public mouse_test::MouseWindowTest {
 protected:
  void SetUp() override {
    support::set_fixed_timer(kOpened);
    MouseWindowTest::SetUp();
  }

  // Events run until the text engine is idle, then the redraw ends.
  void rendered() {
    for (int i = 0; i < 400; ++i) {
      settle();
      auto* t = engraving::text_tool_window();
      if (!t || t->tool().TextCanvas().state() == 0) break;
      QTest::qWait(5);
    }
    settle();
  }

  // "miText", the font, the size, the extra tracking and the word typed,
  // then "&Hover Text"; the clock moves past the click block of the band's
  // opening.
  engraving::frmText& engrave(const char* word, const char* size, const char* tracking) {
    tool("miText");
    rendered();
    engraving::frmText* t = engraving::text_tool_window();
    EXPECT_NE(t, nullptr);
    const int font = t->cboFont->findText("DejaVu Sans");
    EXPECT_GE(font, 0);
    t->cboFont->setCurrentIndex(font);
    t->cboFontSize->setEditText(size);
    t->txtTrackingDelta->selectAll();
    QTest::keyClicks(t->txtTrackingDelta, tracking);
    QTest::keyClicks(t->txtText, word);
    rendered();
    hover(*t);
    support::set_fixed_timer(kOpened + 1);
    return *t;
  }
  void hover(engraving::frmText& t) {
    QTest::mouseClick(t.cmdPlaceText, Qt::LeftButton);
    rendered();
    EXPECT_EQ(editing::AppState().pendingaction(), editing::paPlaceText);
  }

  // The drawing point the handlers see for the pixel of (x, y).
  QPointF seen(float x, float y) {
    const QPoint p = px(x, y);
    return {static_cast<float>(picture().UserX(p.x())), static_cast<float>(picture().UserY(p.y()))};
  }
  // The drawing's lines, in order.
  static std::vector<clsLineCoordinates> rows(int from = 1) {
    const auto& t = model::tables();
    std::vector<clsLineCoordinates> out;
    for (int i = from; i <= t.segcount; ++i) {
      EXPECT_EQ(t.sgtype[i], model::SEG_LINE) << i;
      out.push_back({t.x0[i], t.y0[i], t.x1[i], t.y1[i]});
    }
    return out;
  }
  // What the engine gives for its text with the reference point at (x, y).
  static std::vector<clsLineCoordinates> lines_at(engraving::frmText& t, QPointF at) {
    auto lines = t.tool().TextCanvas().GetLines(static_cast<float>(at.x()), static_cast<float>(at.y()));
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(std::vector<clsLineCoordinates>{});
  }
};

// Closed chains of consecutive rows: each letter's contours, in order.
std::vector<std::vector<clsLineCoordinates>> contours(const std::vector<clsLineCoordinates>& lines) {
  std::vector<std::vector<clsLineCoordinates>> out;
  for (const auto& l : lines) {
    if (out.empty() || (out.back().back().x1 == out.back().front().x0 &&
                        out.back().back().y1 == out.back().front().y0 && out.back().size() > 1))
      out.emplace_back();
    if (!out.back().empty()) {
      EXPECT_TRUE(out.back().back().x1 == l.x0 && out.back().back().y1 == l.y0);
    }
    out.back().push_back(l);
  }
  return out;
}

BgPolygon polygon_of(const std::vector<clsLineCoordinates>& outer, const std::vector<clsLineCoordinates>* hole) {
  BgPolygon p;
  for (const auto& l : outer) p.outer().push_back({l.x0, l.y0});
  p.outer().push_back({outer.front().x0, outer.front().y0});
  if (hole) {
    p.inners().emplace_back();
    for (const auto& l : *hole) p.inners().back().push_back({l.x0, l.y0});
    p.inners().back().push_back({hole->front().x0, hole->front().y0});
  }
  bg::correct(p);
  return p;
}

// A move read from the program.
struct Move {
  int g = 0;  // 0 rapid, 1 straight cut, 2 and 3 arcs
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  double feed = 0;  // the F word in force
};

// Reads the motion of a mill program: modal G code, axes and feed, as a
// control keeps them; comments and set-up words pass; "G91 G28 Z0" (the
// return home) ends the motion read here.  An axis not yet positioned
// counts as NaN, so a cut from an unknown place shows as one.
std::vector<Move> motion_of(const std::string& program) {
  std::vector<Move> out;
  std::map<char, double> at{{'X', NAN}, {'Y', NAN}, {'Z', NAN}};
  int g = -1;
  double feed = 0;
  std::istringstream in(program);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '%') continue;
    if (line.rfind("G91", 0) == 0) break;
    std::istringstream words(line);
    std::map<char, double> w;
    bool motion = false;
    for (std::string word; words >> word;) {
      const double v = std::stod(word.substr(1));
      if (word[0] == 'G' && v <= 3) g = static_cast<int>(v), motion = true;
      if (word[0] == 'X' || word[0] == 'Y' || word[0] == 'Z') w[word[0]] = v, motion = true;
      if (word[0] == 'F') feed = v;
    }
    if (!motion || g < 0 || w.empty()) continue;
    Move m{g, at['X'], at['Y'], at['Z'], 0, 0, 0, feed};
    for (const auto& [a, v] : w) at[a] = v;
    m.x1 = at['X'], m.y1 = at['Y'], m.z1 = at['Z'];
    out.push_back(m);
  }
  return out;
}

TEST(TextProgramReader, ReadsModalAxesAndFeedAndStopsAtTheReturnHome) {
  const auto moves = motion_of(
      "%\r\n;c\r\nG70\r\nG90\r\nG75\r\nM06 T1\r\nG00 Z1.0\r\nG00 X-0.5 Y1.25\r\nG01 Z-0.125 F40\r\n"
      "G01 Y2.5 F80\r\nX1.0\r\nG00 Z1.0\r\nG91 G28 Z0\r\nG90\r\nG00 X9.0\r\nM30\r\n%\r\n");
  ASSERT_EQ(moves.size(), 6u);
  EXPECT_EQ(moves[0].g, 0);
  EXPECT_TRUE(std::isnan(moves[0].x1));
  EXPECT_EQ(moves[0].z1, 1);
  EXPECT_EQ(moves[1].x1, -0.5);
  EXPECT_EQ(moves[1].y1, 1.25);
  EXPECT_EQ(moves[2].g, 1);
  EXPECT_EQ(moves[2].z1, -0.125);
  EXPECT_EQ(moves[2].feed, 40);
  EXPECT_EQ(moves[3].y0, 1.25);
  EXPECT_EQ(moves[3].y1, 2.5);
  EXPECT_EQ(moves[3].feed, 80);
  EXPECT_EQ(moves[4].g, 1) << "modal G01";
  EXPECT_EQ(moves[4].x0, -0.5);
  EXPECT_EQ(moves[4].x1, 1);
  EXPECT_EQ(moves[4].y1, 2.5);
  EXPECT_EQ(moves[5].z1, 1);
}

TEST_F(TextOnDrawing, AWordPlacedByClickIsProfiledOnALetterAndWrittenByMakeCncFile) {
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&](const std::string& path) { shown.push_back(path); };
  start_empty();
  auto& s = document::settings();
  s.cursorgridf = 0;  // the word lands where the pointer is, on the grid or not
  engraving::frmText& t = engrave("FLAT", "108", "24");  // a third of an inch between the letters

  // Placed by a click: the lines are the engine's, with the text's
  // reference point on the release point.
  const QPointF spot = seen(-0.45f, 1);
  move(-0.45f, 1);
  click(-0.45f, 1);
  rendered();
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  const std::vector<clsLineCoordinates> word = rows();
  ASSERT_EQ(word, lines_at(t, spot));
  const auto letters = contours(word);
  ASSERT_EQ(letters.size(), 5u) << "F, L, the A with its hole, T";
  keep_window_picture("text_word_placed");

  // The long edge of the A rising to the right, from its foot to the apex.
  const auto& a = letters[3];
  const clsLineCoordinates* edge = nullptr;
  for (const auto& l : a)
    if (l.x1 > l.x0 && l.y1 > l.y0 && (!edge || std::hypot(l.x1 - l.x0, l.y1 - l.y0) >
                                                     std::hypot(edge->x1 - edge->x0, edge->y1 - edge->y0)))
      edge = &l;
  ASSERT_NE(edge, nullptr);
  const float len = std::hypot(edge->x1 - edge->x0, edge->y1 - edge->y0);
  const float dx = (edge->x1 - edge->x0) / len, dy = (edge->y1 - edge->y0) / len;
  const float nx = -dy, ny = dx;  // to the left of the rising edge: outside the A

  testing_support::set_depths(0, 0.125f, 0.25f, 0.125f, 8, 10);
  s.finishpasses = 1;
  s.connectpocketingpaths = 0;  // each pass on its own, entered from above
  place_one({edge->x0 + 0.1f * dx + 0.02f * nx, edge->y0 + 0.1f * dy + 0.02f * ny},
            {edge->x0 + 0.5f * len * dx, edge->y0 + 0.5f * len * dy},
            {edge->x0 + 0.5f * len * dx + 0.3f * nx, edge->y0 + 0.5f * len * dy + 0.3f * ny});
  EXPECT_TRUE(ui().boxes.empty());

  const auto& tb = model::tables();
  ASSERT_EQ(tb.pathcount, 2) << "the edge at two depths";
  EXPECT_EQ(tb.psz[1], -0.125f);
  EXPECT_EQ(tb.psz[2], -0.25f);
  keep_window_picture("text_letter_profiled");

  // Independently of the program: each placed row runs outside the A, the
  // tool's radius from its outline all along, from beside the foot to
  // beside the apex, and clear of every other letter.
  const double r = model::tools().toolradius[model::tools().selectedtool];
  ASSERT_GT(r, 0);
  const BgPolygon letter_a = polygon_of(a, &letters[2]);
  const BgPolygon a_filled = polygon_of(a, nullptr);
  for (int i = 1; i <= tb.pathcount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tb.pstype[i], model::PATH_LINE);
    const BgPoint p0(tb.psx0[i], tb.psy0[i]), p1(tb.psx1[i], tb.psy1[i]);
    for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const BgPoint p(p0.x() + f * (p1.x() - p0.x()), p0.y() + f * (p1.y() - p0.y()));
      EXPECT_NEAR(bg::distance(p, letter_a), r, 1e-5) << f;
      EXPECT_FALSE(bg::covered_by(p, a_filled)) << f;
    }
    EXPECT_NEAR(std::hypot(p0.x() - edge->x0, p0.y() - edge->y0), r, 1e-5);
    EXPECT_NEAR(std::hypot(p1.x() - edge->x1, p1.y() - edge->y1), r, 1e-5);
    for (size_t k : {0u, 1u, 4u})
      EXPECT_GT(bg::distance(BgSegment(p0, p1), polygon_of(letters[k], nullptr)), r) << "letter " << k;
  }

  // Make CNC File, the drawing saved first under a name.
  fs::create_directories(prog_ + "CNC");
  ui().answers.push_back(support::MsgResult::Yes);
  ui().file_answers.push_back(prog_ + "CNC/FLAT.CDM");
  tool("miMakeCNCFile");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], prog_ + "CNC/FLAT.CNC");
  EXPECT_TRUE(ui().reports.empty());
  const std::string program = testing_support::read_file(shown[0]);
  const std::vector<Move> moves = motion_of(program);
  ASSERT_FALSE(moves.empty()) << program;

  // The cuts across the stock are the placed rows, in order, each at its
  // depth and feed (the F word carries ten times the feed); the tool never
  // moves across below the top of the stock but by a cut, and every rapid
  // stays above it; it ends at the start height.
  std::vector<Move> cuts;
  for (const Move& m : moves) {
    auto differ = [](double a, double b) { return !(a == b || (std::isnan(a) && std::isnan(b))); };
    const bool across = differ(m.x0, m.x1) || differ(m.y0, m.y1);
    if (m.g == 0) {
      EXPECT_GE(m.z1, 0) << program;
      if (across) {
        EXPECT_GE(m.z0, 0) << program;
      }
      continue;
    }
    EXPECT_GT(m.feed, 0);
    EXPECT_FALSE(std::isnan(m.x0) || std::isnan(m.y0) || std::isnan(m.z0)) << "a cut from an unknown place";
    if (across) cuts.push_back(m);
  }
  ASSERT_EQ(cuts.size(), static_cast<size_t>(tb.pathcount)) << program;
  for (int i = 1; i <= tb.pathcount; ++i) {
    SCOPED_TRACE(i);
    const Move& c = cuts[i - 1];
    EXPECT_EQ(c.g, 1);
    EXPECT_NEAR(c.x0, tb.psx0[i], 1e-5);
    EXPECT_NEAR(c.y0, tb.psy0[i], 1e-5);
    EXPECT_NEAR(c.x1, tb.psx1[i], 1e-5);
    EXPECT_NEAR(c.y1, tb.psy1[i], 1e-5);
    EXPECT_NEAR(c.z0, tb.psz[i], 1e-6);
    EXPECT_NEAR(c.z1, tb.psz[i], 1e-6);
    EXPECT_NEAR(c.feed, 10 * tb.psfeed[i], 1e-4);
  }
  EXPECT_EQ(moves.back().g, 0);
  EXPECT_NEAR(moves.back().z1, s.zstartpos, 1e-6) << program;
}

}  // namespace

// The placing release is a release of the drawing's own handlers: dragged
// onto a feature point with object snap on, the text's reference point
// takes that point exactly, as any pick would; with no feature point the
// text lands under its preview, where the pointer is, whether or not the
// cursor grid is on.
TEST_F(TextOnDrawing, ThePlacingReleaseTakesTheSnapPointAndOtherwiseThePointer) {
  struct Case {
    const char* name;
    bool osnap;
    float grid;  // 0: cursor grid off
    float dx, dy;  // release point from the first word's top-right corner
    bool on_corner;
  };
  const Case cases[] = {
      {"object snap, released near the corner", true, 0, 0.03f, -0.02f, true},
      {"cursor grid on, no feature near", false, 0.25f, 0.61f, -0.83f, false},
      {"nothing on", false, 0, 0.61f, -0.83f, false},
  };
  start_empty();
  engraving::frmText& t = engrave("F", "108", "0");
  click(-0.45f, 1);
  rendered();
  const auto first = rows();
  ASSERT_FALSE(first.empty());
  float cx = first[0].x0, cy = first[0].y0;  // the top-right corner
  for (const auto& l : first)
    if (l.x0 + l.y0 > cx + cy) cx = l.x0, cy = l.y0;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = document::settings();
    s.cursorgridf = c.grid > 0 ? 1 : 0;
    if (c.grid > 0) s.cursorgrid = c.grid;
    if (w().abMain().tool("OSnap")->isChecked() != c.osnap) tool("OSnap");
    hover(t);
    const int before = model::tables().segcount;
    const float x = cx + c.dx, y = cy + c.dy;
    const QPointF pointer = seen(x, y);
    drag(cx + 0.8f, cy - 0.9f, x, y);
    rendered();
    EXPECT_EQ(editing::AppState().pendingaction(), 0);
    EXPECT_EQ(rows(before + 1), lines_at(t, c.on_corner ? QPointF(cx, cy) : pointer));
    keep_window_picture(std::string("text_release_") + (c.on_corner ? "snapped" : "pointer"));
  }
  EXPECT_TRUE(ui().reports.empty());
}
