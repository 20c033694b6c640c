#include "editing/bolt_circle.h"

#include <algorithm>
#include <cmath>

#include "display/draw.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/machining.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "editing/status_bar.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "platform/picture.h"
#include "support/helpers.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/path_groups.h"

namespace BoltCircle {

namespace {

constexpr double kPiD = 3.14159265358979;
constexpr const char* kTitle = "Bolt Hole Circle";

std::string text_of(float v) { return vb::CStr(v); }
float number(const std::string& text) { return static_cast<float>(vb::Val(text)); }
// The whole number a field rounds to (halves to even), without overflow.
double whole(const std::string& text) { return std::nearbyint(vb::Val(text)); }

}  // namespace

float ParseListValue(const std::string& key, const std::string& line) {
  if (line.empty() || key.empty()) return 0;
  const size_t p = line.find(key[0]);
  if (p == std::string::npos) return 0;
  const size_t blank = line.find(' ', p);
  return static_cast<float>(Utilities::ParseNumber(line.substr(p, blank == std::string::npos ? std::string::npos : blank - p)));
}

float ListValue(const std::string& key, const std::string& line) {
  const size_t p = line.find(key + "=");
  if (p == std::string::npos) return 0;
  const size_t from = p + key.size() + 1;
  const size_t comma = line.find(',', from);
  return static_cast<float>(vb::Val(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
}

LabelPlace label_inside(const CoordinateLabel& label, float width, float height) {
  LabelPlace p{label.left, label.top};
  if (p.left + width > kDiagramWidth) p.left = label.left - 2 * kLabelGap - width;
  if (p.top + height > kDiagramHeight) p.top = label.top - 2 * kLabelGap - height;
  p.left = std::clamp(p.left, 0.0f, std::max(0.0f, kDiagramWidth - width));
  p.top = std::clamp(p.top, 0.0f, std::max(0.0f, kDiagramHeight - height));
  return p;
}

namespace {
// How near a label may come to another hole's point before it is taken to
// hide it.
constexpr float kHoleMargin = 30;
}  // namespace

bool boxes_overlap(const LabelBox& a, const LabelBox& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

LabelLayout arrange_labels(const std::array<CoordinateLabel, 100>& labels, const std::array<LabelBox, 100>& sizes,
                           const LabelBox& origin) {
  LabelLayout layout;
  std::vector<LabelBox> taken{origin};
  // The holes' points: each label's own place is kLabelGap right of and
  // below its hole's point.
  std::vector<std::pair<float, float>> holes;
  for (size_t i = 1; i < labels.size(); ++i)
    if (labels[i].visible) holes.emplace_back(labels[i].left - kLabelGap, labels[i].top - kLabelGap);
  const auto inside = [](const LabelBox& b) {
    return b.left >= 0 && b.top >= 0 && b.left + b.width <= kDiagramWidth && b.top + b.height <= kDiagramHeight;
  };
  const auto free = [&](const LabelBox& b) {
    return std::none_of(taken.begin(), taken.end(), [&](const LabelBox& t) { return boxes_overlap(b, t); });
  };
  // A label over another hole's point hides where that hole is.
  const auto clear_of_holes = [&](const LabelBox& b) {
    return std::none_of(holes.begin(), holes.end(), [&](const auto& h) {
      return h.first >= b.left - kHoleMargin && h.first <= b.left + b.width + kHoleMargin &&
             h.second >= b.top - kHoleMargin && h.second <= b.top + b.height + kHoleMargin;
    });
  };
  for (size_t i = 1; i < labels.size(); ++i) {
    const CoordinateLabel& label = labels[i];
    if (!label.visible) continue;
    const float w = sizes[i].width, h = sizes[i].height;
    const float x = label.left - kLabelGap, y = label.top - kLabelGap;
    const LabelPlace own = label_inside(label, w, h);
    const LabelPlace around[] = {
        own,
        {x + kLabelGap, y + kLabelGap},      {x - kLabelGap - w, y + kLabelGap},
        {x + kLabelGap, y - kLabelGap - h},  {x - kLabelGap - w, y - kLabelGap - h},
        {x + kLabelGap, y - h / 2},          {x - kLabelGap - w, y - h / 2},
        {x - w / 2, y + kLabelGap},          {x - w / 2, y - kLabelGap - h},
    };
    // A place clear of the other holes first, then any free one.
    for (const bool keep_holes_clear : {true, false}) {
      for (const LabelPlace& p : around) {
        const LabelBox box{p.left, p.top, w, h};
        if (!inside(box) || !free(box) || (keep_holes_clear && !clear_of_holes(box))) continue;
        layout.shown[i] = true;
        layout.place[i] = p;
        taken.push_back(box);
        break;
      }
      if (layout.shown[i]) break;
    }
    if (!layout.shown[i]) ++layout.left_off;
  }
  return layout;
}

std::string labels_left_off_note(int left_off) {
  if (left_off <= 0) return "";
  return "The coordinates of " + std::to_string(left_off) + (left_off == 1 ? " hole do" : " holes do") +
         " not fit on the diagram: see Results.";
}

Form::Form(platform::Picture& picture) : picture_(&picture) {
  picture.SetScaleLeft(0);
  picture.SetScaleTop(0);
  picture.SetScaleWidth(kDiagramWidth);
  picture.SetScaleHeight(kDiagramHeight);
}

void Form::circle(float x, float y, float r, int32_t colour) {
  // A hole of negative diameter is drawn as its size.
  picture_->Circle(kCentreX + x * scale_, kCentreY - y * scale_, std::fabs(r) * scale_, colour);
}

float Form::fit(float hole_r) {
  const float reach = kRadius + std::fabs(hole_r);
  return reach > kReach ? kReach / reach : 1;
}

float Form::hole_radius() const { return circle_d_ == 0 ? 0 : hole_d_ / circle_d_ * kRadius; }

void Form::Form_Load() {
  const auto& tools = model::tools();
  // With no tool in use the field keeps its "0"; the hole is drawn in the
  // drawing's units, whatever units the tool chest keeps.
  if (tools.selectedtool >= 0 && tools.selectedtool < model::kToolSlots)
    v.txtBoltHoleDiameter = vb::Format(2 * document::tool_radius(tools.selectedtool), "0.0###");
}

void Form::Form_Activate() {
  const auto& m = display::markers();
  v.txtOrigX = text_of(m.markerx);
  v.txtOrigY = text_of(m.markery);
  ResetDiagram();
}

void Form::ResetDiagram() {
  picture_->Cls();
  scale_ = fit(hole_radius());
  v.lblOrigin = "(" + v.txtOrigX + ", " + v.txtOrigY + ")";
  for (size_t i = 1; i < v.lblCoordinates.size(); ++i) v.lblCoordinates[i].visible = false;
  circle(0, 0, 15, kBlack);
  circle(0, 0, kRadius, kBlack);
  v.lstBoltHoleResults.clear();
  v.ListIndex = -1;
  highlight_x_ = highlight_y_ = 0;
  v.lblDistanceBetweenHoleCenters = "0";
  v.lblDistanceBetweenHoleEdges = "0";
}

namespace {

constexpr const char* kCircleField = "Bolt Circle Diameter";
constexpr const char* kHoleField = "Hole Diameter";
constexpr const char* kCentreXField = "Center X Coordinate";
constexpr const char* kCentreYField = "Center Y Coordinate";

// Hole i (from 1) of N on a circle of diameter D about (X0, Y0): its
// diagram point before any shrinking (Y up) and its coordinates as listed,
// rounded to 4 decimals.
struct Hole {
  double x, y;
  float X, Y;
};
Hole hole_of(int i, int N, float D, float offset, float X0, float Y0) {
  const double step = 360.0 / N;
  const double angle = ((i - 1) * step + offset) * kPiD / 180;
  Hole h{kRadius * std::cos(angle), kRadius * std::sin(angle), 0, 0};
  h.X = Tesk37_X::RoundTo(static_cast<float>(h.x / kRadius * D / 2 + X0), 4);
  h.Y = Tesk37_X::RoundTo(static_cast<float>(h.y / kRadius * D / 2 + Y0), 4);
  return h;
}

// Whether a listed coordinate reads back as a number a drawing holds (Place
// Cycles reads the list, not the computation, and its cycles go into the
// path file, which Open reads only within that range).
bool listable(float v) {
  return support::drawing_holds(v) && support::typed_number(text_of(v), support::NumberRange::Drawing).has_value();
}

}  // namespace

void Form::cmdCompute_Click() {
  std::string problems;
  const auto problem = [&](const std::string& text) { problems += text + "\r\n"; };
  // A number box whose number the program cannot hold (a centre: one a
  // drawing does not hold), or a negative hole, is told in the words of
  // every number box; a value that passed the checks is one that fits.
  const auto fits = [&](const std::string& text, const char* field,
                        support::NumberRange range = support::NumberRange::Single) {
    if (support::typed_number(text, range)) return true;
    problem(support::refused_number_message(field, text, support::NumberNeed::Any, {}, range));
    return false;
  };
  if (!vb::IsNumeric(v.txtNumberOfHoles))
    problem("Number of Bolt Holes is required and must be numeric.");
  else if (const double n = whole(v.txtNumberOfHoles); n > 999 || n < 1)
    problem("Number of Bolt Holes must be between 1 and 999.");
  if (!vb::IsNumeric(v.txtDegreesOffset))
    problem("Degrees Offset must be numeric.");
  else if (const double a = whole(v.txtDegreesOffset); a < 0 || a > 360)
    problem("Degrees Offset must be between 0 and 360.");
  // The circle's number, when it is one the program holds (the hole is
  // compared with it even when it is not above 0).
  bool circle_fits = false;
  if (!vb::IsNumeric(v.txtBoltCircleDiameter)) {
    problem("Bolt Circle Diameter is required and must be numeric.");
  } else if (fits(v.txtBoltCircleDiameter, kCircleField)) {
    circle_fits = true;
    if (number(v.txtBoltCircleDiameter) <= 0) problem("Bolt Circle diameter must be between greater than 0.");
  }
  if (!vb::IsNumeric(v.txtBoltHoleDiameter)) {
    problem("Bolt Hole Diameter is required and must be numeric.");
  } else if (fits(v.txtBoltHoleDiameter, kHoleField)) {
    if (!support::meets(number(v.txtBoltHoleDiameter), support::NumberNeed::NotNegative))
      problem(support::refused_number_message(kHoleField, v.txtBoltHoleDiameter, support::NumberNeed::NotNegative));
    else if (circle_fits && !(number(v.txtBoltCircleDiameter) > number(v.txtBoltHoleDiameter)))
      problem("Bolt Hole Diameter must be less than Bolt Circle Diameter.");
  }
  if (!vb::IsNumeric(v.txtOrigX) || !vb::IsNumeric(v.txtOrigY)) {
    problem("Initial X and Y coordinates are required and must be numeric.");
  } else {
    fits(v.txtOrigX, kCentreXField, support::NumberRange::Drawing);
    fits(v.txtOrigY, kCentreYField, support::NumberRange::Drawing);
  }
  if (problems.empty()) {
    // Each value fits, but a hole far out on a large circle about a centre
    // far out may not: its coordinates must lie in the drawing's range too.
    const int n = static_cast<int>(whole(v.txtNumberOfHoles));
    bool x_fits = true, y_fits = true;
    for (int i = 1; i <= n; ++i) {
      const Hole h = hole_of(i, n, number(v.txtBoltCircleDiameter), number(v.txtDegreesOffset), number(v.txtOrigX),
                             number(v.txtOrigY));
      x_fits = x_fits && listable(h.X);
      y_fits = y_fits && listable(h.Y);
    }
    const auto together = [&](const char* centre) {
      problem(std::string(kCircleField) + " and " + centre + " together would put a hole " +
              support::outside_drawing_range() + ".");
    };
    if (!x_fits) together(kCentreXField);
    if (!y_fits) together(kCentreYField);
  }
  if (!problems.empty()) {
    support::msg_box(problems, support::MsgButtons::OKCancel, support::MsgIcon::Exclamation);
    return;
  }
  circle_d_ = number(v.txtBoltCircleDiameter);
  hole_d_ = number(v.txtBoltHoleDiameter);
  ResetDiagram();
  const int n = static_cast<int>(whole(v.txtNumberOfHoles));
  DrawPattern(n, circle_d_, number(v.txtDegreesOffset), hole_d_);
  ShowDistances(n, hole_d_);
}

void Form::DrawPattern(int N, float D, float offset, float d) {
  centre_x_ = number(v.txtOrigX);
  centre_y_ = number(v.txtOrigY);
  v.lblOrigin = "(" + v.txtOrigX + ", " + v.txtOrigY + ")";
  const float r = d / D * kRadius;
  scale_ = fit(r);
  for (int i = 1; i <= N; ++i) {
    const Hole h = hole_of(i, N, D, offset, centre_x_, centre_y_);
    const auto x = static_cast<float>(h.x), y = static_cast<float>(h.y);
    circle(x, y, r, kBlack);
    if (i == 1) circle(x, y, r / 2, kBlack);
    if (i == 1) x1_ = h.X, y1_ = h.Y;
    if (i == 2) x2_ = h.X, y2_ = h.Y;
    v.lstBoltHoleResults.push_back(std::to_string(i) + " - X=" + text_of(h.X) + ", Y=" + text_of(h.Y));
    if (i >= 100) continue;
    CoordinateLabel& label = v.lblCoordinates[static_cast<size_t>(i)];
    label.visible = v.chkDisplayCoordinates && N < 100;
    if (label.visible) {
      label.caption = "(" + text_of(h.X) + ", " + text_of(h.Y) + ")";
      label.left = static_cast<float>(kCentreX + h.x * scale_ + kLabelGap);
      label.top = static_cast<float>(kCentreY - h.y * scale_ + kLabelGap);
    }
  }
}

void Form::ShowDistances(int N, float d) {
  if (N > 1) {
    const float s = Tesk37_B::dist(x1_, y1_, x2_, y2_);
    v.lblDistanceBetweenHoleCenters = text_of(Tesk37_X::RoundTo(s, 6));
    v.lblDistanceBetweenHoleEdges = text_of(Tesk37_X::RoundTo(s - d, 6));
  } else {
    v.lblDistanceBetweenHoleCenters = "0";
    v.lblDistanceBetweenHoleEdges = "0";
  }
}

bool Form::selected_point(float& x, float& y) const {
  if (v.ListIndex < 0 || v.ListIndex >= static_cast<int>(v.lstBoltHoleResults.size())) return false;
  if (!vb::IsNumeric(v.txtOrigX) || !vb::IsNumeric(v.txtOrigY) || !vb::IsNumeric(v.txtBoltCircleDiameter)) return false;
  const float D = number(v.txtBoltCircleDiameter);
  if (D == 0) return false;
  const std::string& line = v.lstBoltHoleResults[static_cast<size_t>(v.ListIndex)];
  x = (ParseListValue("X", line) - number(v.txtOrigX)) * 3600 / D;
  y = (ParseListValue("Y", line) - number(v.txtOrigY)) * 3600 / D;
  return true;
}

void Form::lstBoltHoleResults_Click() {
  float x, y;
  // Fields that no longer hold numbers place no highlight.
  if (!selected_point(x, y)) return;
  if (highlight_x_ != 0 || highlight_y_ != 0) circle(highlight_x_, highlight_y_, hole_radius(), kBlack);
  circle(x, y, hole_radius(), kRed);
  highlight_x_ = x, highlight_y_ = y;
}

void Form::lstBoltHoleResults_KeyDown(int KeyCode) {
  if (KeyCode != kDeleteKey || v.ListIndex < 0 || v.ListIndex >= static_cast<int>(v.lstBoltHoleResults.size()))
    return;
  float x, y;
  if (selected_point(x, y)) circle(x, y, hole_radius(), kBackground);
  highlight_x_ = highlight_y_ = 0;
  const auto it = v.lstBoltHoleResults.begin() + v.ListIndex;
  const double hole = vb::Val(*it);
  if (hole >= 1 && hole <= 99) v.lblCoordinates[static_cast<size_t>(hole)].visible = false;
  v.lstBoltHoleResults.erase(it);
  if (v.ListIndex >= static_cast<int>(v.lstBoltHoleResults.size()))
    v.ListIndex = static_cast<int>(v.lstBoltHoleResults.size()) - 1;
}

void Form::cmdCreateSegments_Click() {
  // Cycles are cut with the tool in use, in a group of their own.
  const auto tool = model::current_tool(kTitle);
  if (!tool) return;
  const int16_t group = Utilities::NextPathNumber();
  if (group == 0) return;  // no group number left (the user was told)
  const auto& s = document::machining();
  const int k = SelectCycle ? SelectCycle(s.cyclecount) : -1;
  // A pattern the path table cannot hold whole gets no cycle at all (the
  // user was told): half a bolt circle would drill a part wrong.
  // Nor does a cycle whose values a path row cannot hold.
  std::vector<MachineCycles::CyclePosition> holes;
  for (const std::string& line : v.lstBoltHoleResults) {
    const float X = ListValue("X", line), Y = ListValue("Y", line);
    holes.push_back({X, Y, X, Y});
  }
  if (k >= 0 && k < s.cyclecount && Tesk37_A::room_for_paths(v.lstBoltHoleResults.size()) &&
      MachineCycles::cycle_rows_held(k, holes, kTitle)) {
    const int16_t type = MachineCycles::MachineCycleCode(s.cycletext[static_cast<size_t>(k)]);
    const size_t c = static_cast<size_t>(k);
    for (const auto& [X, Y, X1, Y1] : holes) {
      if (!Tesk37_B::add_path_seg(type, X, Y, X1, Y1, s.cycleincrdepth[c], s.cycledwell[c], s.cyclefinaldepth[c],
                                  s.cyclefeedrate[c], model::make_path_attr(group, *tool)))
        break;  // cannot happen: the room was taken above
      frmMain::drawtoolpath(model::tables().pathcount, display::ScreenProxy());
    }
  }
  document::view_settings().showtoolpaths = 1;
  frmMain::Update_menu_checks();
  frmMain::redrawscreen(nullptr, true, true, true);
}

}  // namespace BoltCircle
