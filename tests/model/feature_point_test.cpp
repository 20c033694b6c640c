// Feature points: distance and the marker drawn through a drawing target.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "display/drawing_target.h"
#include "model/feature_point.h"

namespace {

// Records the figures drawn and the pen they were drawn with.
class RecordingTarget : public display::DrawingTarget {
 public:
  // One recorded call. The defaulted equality compares floats exactly, with no tolerance, so an
  // expected figure has to match in single precision as well as in pen and order.
  struct Figure {
    char kind;  // 'L' line, 'C' circle
    float a, b, c, d;
    // Empty when the caller passed no colour, which the tests tell apart from any given colour.
    std::optional<int32_t> color;
    std::optional<int> style;
    // The pen in force at the moment of the call, copied from the target. It is separate from
    // `style` above, which is the optional argument of a line call.
    int mode, line_style;
    bool operator==(const Figure&) const = default;
  };
  std::vector<Figure> figures;
  // Both start values differ from the not-xor mode and solid style that Draw uses, so a pen left
  // unrestored shows up in the checks after drawing.
  int mode = display::kPenCopy, style = display::kStyleDotted;
  float scale_height = 750;

  bool is_screen() const override { return true; }
  void Cls() override {}
  // Widths and heights pass through unscaled, so marker sizes come out in the same units as the
  // coordinates.
  float ScaleX(float w, int, int) override { return w; }
  float ScaleY(float h, int, int) override { return h; }
  int DrawMode() const override { return mode; }
  void SetDrawMode(int m) override { mode = m; }
  int DrawStyle() const override { return style; }
  void SetDrawStyle(int s) override { style = s; }
  void TraceLine(float x0, float y0, float x1, float y1, std::optional<int32_t> color,
                 std::optional<int> line_style) override {
    figures.push_back({'L', x0, y0, x1, y1, color, line_style, mode, style});
  }
  // The three trailing optional arguments are dropped, so no test here notices what is passed in
  // them.
  void TraceCircle(float x, float y, float r, std::optional<int32_t> color, std::optional<float>,
                   std::optional<float>, std::optional<float>) override {
    // A circle has no fourth coordinate and no line style argument; 0 and nullopt fill those
    // places and must appear the same way in expected figures.
    figures.push_back({'C', x, y, r, 0, color, std::nullopt, mode, style});
  }
  float Width() const override { return 0; }
  void SetWidth(float) override {}
  float Height() const override { return 0; }
  void SetHeight(float) override {}
  float ScaleHeight() const override { return scale_height; }
  void SetScaleHeight(float v) override { scale_height = v; }
  float ScaleWidth() const override { return 1000; }
  void SetScaleWidth(float) override {}
  float ScaleLeft() const override { return 0; }
  void SetScaleLeft(float) override {}
  float ScaleTop() const override { return 0; }
  void SetScaleTop(float) override {}
  int ScaleMode() const override { return display::kScaleUser; }
  void SetScaleMode(int) override {}
};

// The reference point is left at its initial (0, 0).
CFeaturePoint point_at(float x, float y, int32_t type) {
  CFeaturePoint p;
  p.SetX(x);
  p.SetY(y);
  p.SetPointType(type);
  return p;
}

constexpr int kXor = display::kPenNotXor;
constexpr int kSolid = display::kStyleSolid;

}  // namespace

TEST(FeaturePoint, FreshObjectIsZero) {
  CFeaturePoint p;
  EXPECT_EQ(p.X(), 0.0f);
  EXPECT_EQ(p.Y(), 0.0f);
  EXPECT_EQ(p.RefX(), 0.0f);
  EXPECT_EQ(p.RefY(), 0.0f);
  EXPECT_EQ(p.PointType(), 0);
}

TEST(FeaturePoint, DistanceDefaultsToTheReferencePoint) {
  CFeaturePoint p = point_at(4, 6, model::FP_END_POINT);
  p.SetRefX(1);
  p.SetRefY(2);
  EXPECT_EQ(p.Distance(), 5.0f);             // reference (1, 2) to (4, 6)
  // From (-2, -2) to (4, 6) the differences are 6 and 8, hence 10.
  EXPECT_EQ(p.Distance(-2, -2), 10.0f);      // both given: the reference is ignored
  EXPECT_EQ(p.Distance(16), 12.649111f);  // X given, RefY = 2 for Y: sqrt(144 + 16)
}

TEST(FeaturePoint, MarkerByTypeSizedByTheVisibleHeight) {
  // A visible height of 750 (or -750 with Y up): s = 10, star half-length 750 / 130.
  const float h = 5.769231f;
  constexpr int32_t kMagenta = 16711935;
  using F = RecordingTarget::Figure;
  // The vector fixes the drawing order too: the star is two diagonals, then the horizontal, then
  // the vertical. With s = 10 around (20, 20), the end point line spans 10 to 30 on both axes,
  // while the midpoint line spans only 7.5 either side in X.
  struct Case {
    int32_t type;
    std::vector<F> expected;
  } cases[] = {
      {model::FP_END_POINT, {{'L', 10, 10, 30, 30, std::nullopt, 1, kXor, kSolid}}},
      {model::FP_MIDPOINT, {{'L', 12.5f, 10, 27.5f, 30, std::nullopt, std::nullopt, kXor, kSolid}}},
      {model::FP_TYPED,
       {{'L', 20 - h, 20 - h, 20 + h, 20 + h, kMagenta, std::nullopt, kXor, kSolid},
        {'L', 20 - h, 20 + h, 20 + h, 20 - h, kMagenta, std::nullopt, kXor, kSolid},
        {'L', 20 - h, 20, 20 + h, 20, kMagenta, std::nullopt, kXor, kSolid},
        {'L', 20, 20 - h, 20, 20 + h, kMagenta, std::nullopt, kXor, kSolid}}},
      {model::FP_CENTRE, {{'C', 20, 20, 10, 0, std::nullopt, std::nullopt, kXor, kSolid}}},
      {model::FP_QUADRANT, {{'C', 20, 20, 10, 0, std::nullopt, std::nullopt, kXor, kSolid}}},
      {model::FP_PERPENDICULAR, {{'C', 20, 20, 10, 0, std::nullopt, std::nullopt, kXor, kSolid}}},
      {0, {{'C', 20, 20, 10, 0, std::nullopt, std::nullopt, kXor, kSolid}}},
  };
  // Both signs must give identical figures, so the marker size depends on the magnitude of the
  // height alone.
  for (float height : {750.0f, -750.0f}) {
    for (const auto& c : cases) {
      // A new target for each case keeps earlier figures and pen changes out of the comparison.
      RecordingTarget target;
      target.scale_height = height;
      point_at(20, 20, c.type).Draw(target);
      EXPECT_EQ(target.figures, c.expected) << "type " << c.type << " height " << height;
      // The target's pen is back as it was.
      EXPECT_EQ(target.mode, display::kPenCopy);
      EXPECT_EQ(target.style, display::kStyleDotted);
    }
  }
}

TEST(FeaturePoint, DrawnTwiceTheSameInTheNotXorPen) {
  // The not-xor pen makes a second identical drawing erase the first.
  RecordingTarget target;
  const CFeaturePoint p = point_at(3, 4, model::FP_TYPED);
  p.Draw(target);
  p.Draw(target);
  // Four star lines per drawing, two drawings. The assertion stops the test before the loop could
  // index past a shorter list.
  ASSERT_EQ(target.figures.size(), 8u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(target.figures[k], target.figures[k + 4]);

  RecordingTarget fresh;
  CFeaturePoint().Draw(fresh);  // no type yet: a circle at (0, 0)
  ASSERT_EQ(fresh.figures.size(), 1u);
  EXPECT_EQ(fresh.figures[0].kind, 'C');
  EXPECT_EQ(fresh.figures[0].a, 0.0f);
  EXPECT_EQ(fresh.figures[0].b, 0.0f);
}
