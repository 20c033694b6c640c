// The entity adapter as an object of the property list: its name, its rows,
// and the edits written back into the drawing table.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "display/redraw.h"
#include "editing/csegment.h"
#include "editing/prop_list.h"
#include "model/entity_names.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/number_field.h"
#include "support/vb.h"

namespace {

// Degrees to radians as the angle rows convert them.
constexpr double kRadiansPerDegree = 0.017453292;
constexpr double kDegreesPerRadian = 57.29578;

const std::string kGeometry = "Geometry";

// A single-precision number typed into a row; nothing when the text is not
// a number or does not fit a single.
std::optional<float> number_of(std::string_view text) {
  if (!vb::IsNumeric(text)) return std::nullopt;
  const float f = static_cast<float>(vb::CDbl(text));
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// A point typed as "(x, y)" or "x, y": two numbers and one comma between
// them.  A point read by dropping a first and last character whatever they
// are would turn "15, 20" into (5, 2).
std::optional<std::pair<float, float>> point_of(std::string_view text) {
  std::string t = vb::Trim(text);
  if (!t.empty() && t.front() == '(') t.erase(0, 1);
  if (!t.empty() && t.back() == ')') t.pop_back();
  const size_t comma = t.find(',');
  if (comma == std::string::npos || t.find(',', comma + 1) != std::string::npos) return std::nullopt;
  const auto x = number_of(std::string_view(t).substr(0, comma));
  const auto y = number_of(std::string_view(t).substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

float single(double v) { return static_cast<float>(v); }

bool is_round(int32_t shape) {
  return shape == model::SEG_CW_ARC || shape == model::SEG_CCW_ARC || shape == model::SEG_CIRCLE;
}

// After one end of arc or circle n was written by the row `row` (its name
// and the text typed into it: its start when moved_start, else its end),
// brings the other onto one circle with it about the centre, which stays.  The end just written stays where it was
// put, as typed, and gives the radius; an arc's other end keeps its
// direction from the centre and moves along it onto that radius; a
// circle's two points stay one point.  Returns why that cannot be done
// (nothing written then), or "" when done.
std::string keep_on_one_circle(int32_t n, int32_t shape, bool moved_start, const std::string& row) {
  auto& t = model::tables();
  const float mx = moved_start ? t.x0[n] : t.x1[n], my = moved_start ? t.y0[n] : t.y1[n];
  float& ox = moved_start ? t.x1[n] : t.x0[n];
  float& oy = moved_start ? t.y1[n] : t.y0[n];
  const float xc = t.xc[n], yc = t.yc[n];
  const std::string entity = " of entity " + std::to_string(n);
  const char* moved = moved_start ? "start" : "end";
  const char* other = moved_start ? "end" : "start";
  if (Tesk37_B::points_coincide(mx, my, xc, yc))
    return row + " would put the " + moved + entity + " on its centre, leaving it no radius: nothing was changed.";
  if (shape == model::SEG_CIRCLE) {
    ox = mx, oy = my;
    return "";
  }
  if (Tesk37_B::points_coincide(ox, oy, xc, yc))
    return row + " cannot move the " + other + entity + " onto the new radius: the " + other +
           " lies on the centre. Its Radius puts both ends on one circle: nothing was changed.";
  const double r = std::hypot(static_cast<double>(mx) - xc, static_cast<double>(my) - yc);
  const double dx = static_cast<double>(ox) - xc, dy = static_cast<double>(oy) - yc;
  const double scale = r / std::hypot(dx, dy);
  ox = single(xc + dx * scale);
  oy = single(yc + dy * scale);
  return "";
}

}  // namespace

std::string CSegment::SegmentTypeString() const { return Tesk37_A::entity_type_name(SegmentType()); }

std::string CSegment::SegmentName() const { return model::entity_name(SegmentNumber_); }

void CSegment::InitializeSegmentFromName(const std::string& name) { SegmentNumber(model::entity_number(name)); }

std::string CSegment::CoordinateAsString(float v) { return vb::CStr(v); }

std::string CSegment::PointAsString(float x, float y) {
  return "(" + CoordinateAsString(x) + ", " + CoordinateAsString(y) + ")";
}

std::string CSegment::AngleAsString(float a) {
  const float degrees = single(a * kDegreesPerRadian);
  return vb::Format(degrees, "###.####;;0");
}

void CSegment::EnumerateProperties(PropList& list) {
  const auto self = shared_from_this();
  list.AddCategory(self, kGeometry, true, "");
  const std::string ends = "Start point of the line or arc.";
  list.AddProperty(self, "Start X", CoordinateAsString(start_x_), ends, kGeometry);
  list.AddProperty(self, "Start Y", CoordinateAsString(start_y_), ends, kGeometry);
  const std::string end = "End point of the line or arc.";
  list.AddProperty(self, "End X", CoordinateAsString(end_x_), end, kGeometry);
  list.AddProperty(self, "End Y", CoordinateAsString(end_y_), end, kGeometry);
  const std::string radius = "Radius of the arc or circle.";
  switch (SegmentType()) {
    case model::SEG_LINE:
      list.AddProperty(self, "Bearing", AngleAsString(bearing_), "", kGeometry);
      list.AddProperty(self, "Length", length_, "", kGeometry);
      break;
    case model::SEG_CW_ARC:
    case model::SEG_CCW_ARC:
      list.AddProperty(self, "Center X", CoordinateAsString(centre_x_), "Center of the arc.", kGeometry);
      list.AddProperty(self, "Center Y", CoordinateAsString(centre_y_), "Center of the arc.", kGeometry);
      list.AddProperty(self, "Radius", radius_, radius, kGeometry);
      list.AddProperty(self, "Starting Angle", AngleAsString(start_angle_), "", kGeometry);
      list.AddProperty(self, "Ending Angle", AngleAsString(end_angle_), "", kGeometry);
      break;
    case model::SEG_CIRCLE:
      list.AddProperty(self, "Center X", CoordinateAsString(centre_x_), "Center of the circle.", kGeometry);
      list.AddProperty(self, "Center Y", CoordinateAsString(centre_y_), "Center of the circle.", kGeometry);
      list.AddProperty(self, "Radius", radius_, radius, kGeometry);
      break;
    default: break;
  }
}

void CSegment::PropertyChange(const std::string& PropertyName, PropValue& Value, bool& Cancel) {
  auto& t = model::tables();
  const int32_t n = SegmentNumber_;
  const std::string text = prop_value_text(Value);
  const std::string& name = PropertyName;
  refusal_.clear();
  auto refuse = [&](std::string why) {
    refusal_ = std::move(why);
    Cancel = true;
  };
  // The entity was deleted since it was listed: nothing to write into.
  if (n < 1 || n > t.segcount) {
    refuse("The entity is no longer in the drawing: \"" + text + "\" was not stored.");
    return;
  }
  // A refusal quotes what was typed: the field shows the entity's value again.
  const std::string as_typed = name + " \"" + text + "\"";
  const bool point_row = name == "Start" || name == "End" || name == "Center";
  const bool number_row = name == "Start X" || name == "Start Y" || name == "End X" || name == "End Y" ||
                          name == "Bearing" || name == "Length" || name == "Center X" || name == "Center Y" ||
                          name == "Radius" || name == "Starting Angle" || name == "Ending Angle";

  std::pair<float, float> p{0, 0};
  float v = 0;
  // Every number of a row is a coordinate, a length or an angle of the
  // entity: one a drawing does not hold is refused like any other number
  // box's.
  if (point_row) {
    const auto read = point_of(text);
    if (!read) {
      refuse(name + " must be a point, two numbers as (x, y): \"" + text + "\" was not stored.");
      return;
    }
    if (!support::drawing_holds(read->first) || !support::drawing_holds(read->second)) {
      refuse(name + " is " + support::outside_drawing_range() + ": \"" + text + "\" was not stored.");
      return;
    }
    p = *read;
  } else if (number_row) {
    const auto read = number_of(text);
    // A line of no length or an arc of no radius cuts nothing anyone drew.
    const auto need =
        name == "Length" || name == "Radius" ? support::NumberNeed::AboveZero : support::NumberNeed::Any;
    if (!read || !support::drawing_holds(*read) || !support::meets(*read, need)) {
      refuse(support::refused_number_message(name, text, need, {}, support::NumberRange::Drawing));
      return;
    }
    v = *read;
  }
  // The row as it was, for an edit whose result the drawing cannot hold.
  const float was[6] = {t.x0[n], t.y0[n], t.x1[n], t.y1[n], t.xc[n], t.yc[n]};
  auto restore = [&] {
    t.x0[n] = was[0], t.y0[n] = was[1], t.x1[n] = was[2], t.y1[n] = was[3], t.xc[n] = was[4], t.yc[n] = was[5];
    refresh();
  };
  // An arc keeps both ends on one circle about its centre, and a circle
  // its two points on one point: the rows that place one end of either
  // take the other with it.  A line's bearing and length mean nothing to
  // them.
  const int32_t shape = SegmentType();
  const bool round = is_round(shape);
  const bool moves_start = name == "Start" || name == "Start X" || name == "Start Y" || name == "Starting Angle";
  const bool moves_end = name == "End" || name == "End X" || name == "End Y" || name == "Ending Angle";

  // Every known row writes the table, except the radius of an entity that
  // has none.
  bool wrote = point_row || number_row;
  auto moved_by = [](float& field, double d) { field = single(field + d); };
  if (name == "Start") {
    t.x0[n] = p.first;
    t.y0[n] = p.second;
    refresh();
    Value = PointAsString(start_x_, start_y_);
  } else if (name == "Start X") {
    t.x0[n] = v;
    refresh();
    Value = CoordinateAsString(start_x_);
  } else if (name == "Start Y") {
    t.y0[n] = v;
    refresh();
    Value = CoordinateAsString(start_y_);
  } else if (name == "End") {
    t.x1[n] = p.first;
    t.y1[n] = p.second;
    refresh();
    Value = PointAsString(end_x_, end_y_);
  } else if (name == "End X") {
    t.x1[n] = v;
    refresh();
    Value = CoordinateAsString(end_x_);
  } else if (name == "End Y") {
    t.y1[n] = v;
    refresh();
    Value = CoordinateAsString(end_y_);
  } else if ((name == "Bearing" || name == "Length") && round) {
    wrote = false;
  } else if (name == "Bearing") {
    bearing_ = single(v * kRadiansPerDegree);
    t.x1[n] = single(start_x_ + static_cast<double>(length_) * std::cos(static_cast<double>(bearing_)));
    t.y1[n] = single(start_y_ + static_cast<double>(length_) * std::sin(static_cast<double>(bearing_)));
    refresh();
    Value = AngleAsString(bearing_);
  } else if (name == "Length") {
    length_ = v;
    t.x1[n] = single(start_x_ + static_cast<double>(length_) * std::cos(static_cast<double>(bearing_)));
    t.y1[n] = single(start_y_ + static_cast<double>(length_) * std::sin(static_cast<double>(bearing_)));
    refresh();
    Value = length_;
  } else if (name == "Center") {
    const double dx = static_cast<double>(p.first) - centre_x_, dy = static_cast<double>(p.second) - centre_y_;
    t.xc[n] = p.first;
    t.yc[n] = p.second;
    moved_by(t.x0[n], dx);
    moved_by(t.x1[n], dx);
    moved_by(t.y0[n], dy);
    moved_by(t.y1[n], dy);
    refresh();
    Value = PointAsString(centre_x_, centre_y_);
  } else if (name == "Center X") {
    const double dx = static_cast<double>(v) - centre_x_;
    t.xc[n] = v;
    moved_by(t.x0[n], dx);
    moved_by(t.x1[n], dx);
    refresh();
    Value = CoordinateAsString(centre_x_);
  } else if (name == "Center Y") {
    const double dy = static_cast<double>(v) - centre_y_;
    t.yc[n] = v;
    moved_by(t.y0[n], dy);
    moved_by(t.y1[n], dy);
    refresh();
    Value = CoordinateAsString(centre_y_);
  } else if (name == "Radius") {
    radius_ = v;
    if (round) {
      const double r = radius_;
      t.x0[n] = single(centre_x_ + r * std::cos(static_cast<double>(start_angle_)));
      t.y0[n] = single(centre_y_ + r * std::sin(static_cast<double>(start_angle_)));
      t.x1[n] = single(centre_x_ + r * std::cos(static_cast<double>(end_angle_)));
      t.y1[n] = single(centre_y_ + r * std::sin(static_cast<double>(end_angle_)));
      refresh();
    } else {
      wrote = false;
    }
    Value = radius_;
  } else if (name == "Starting Angle") {
    start_angle_ = single(v * kRadiansPerDegree);
    t.x0[n] = single(centre_x_ + static_cast<double>(radius_) * std::cos(static_cast<double>(start_angle_)));
    t.y0[n] = single(centre_y_ + static_cast<double>(radius_) * std::sin(static_cast<double>(start_angle_)));
    refresh();
    Value = AngleAsString(start_angle_);
  } else if (name == "Ending Angle") {
    end_angle_ = single(v * kRadiansPerDegree);
    t.x1[n] = single(centre_x_ + static_cast<double>(radius_) * std::cos(static_cast<double>(end_angle_)));
    t.y1[n] = single(centre_y_ + static_cast<double>(radius_) * std::sin(static_cast<double>(end_angle_)));
    refresh();
    Value = AngleAsString(end_angle_);
  }

  if (Cancel) return;
  if (round && (moves_start || moves_end)) {
    if (std::string why = keep_on_one_circle(n, shape, moves_start, as_typed); !why.empty()) {
      restore();
      refuse(std::move(why));
      return;
    }
    refresh();
  }
  // A value in range may still carry the entity outside it (a length from
  // a start far out, a centre moving the ends with it): taken back whole.
  const bool held = support::drawing_holds(t.x0[n]) && support::drawing_holds(t.y0[n]) &&
                    support::drawing_holds(t.x1[n]) && support::drawing_holds(t.y1[n]) &&
                    support::drawing_holds(t.xc[n]) && support::drawing_holds(t.yc[n]);
  if (wrote && !held) {
    restore();
    refuse(support::beyond_drawing_message(as_typed, "entity " + std::to_string(n)));
    return;
  }
  // The drawing changed: leaving it asks to save it.
  if (wrote) t.drawingsaved = 0;
  frmMain::redrawscreen(nullptr, true, true, true);
}
