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
    const int32_t type = SegmentType();
    if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE) {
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
  // A value in range may still carry the entity outside it (a length from
  // a start far out, a centre moving the ends with it): taken back whole.
  const bool held = support::drawing_holds(t.x0[n]) && support::drawing_holds(t.y0[n]) &&
                    support::drawing_holds(t.x1[n]) && support::drawing_holds(t.y1[n]) &&
                    support::drawing_holds(t.xc[n]) && support::drawing_holds(t.yc[n]);
  if (wrote && !held) {
    t.x0[n] = was[0], t.y0[n] = was[1], t.x1[n] = was[2], t.y1[n] = was[3], t.xc[n] = was[4], t.yc[n] = was[5];
    refresh();
    refuse(support::beyond_drawing_message(name, "entity " + std::to_string(n)));
    return;
  }
  // The drawing changed: leaving it asks to save it.
  if (wrote) t.drawingsaved = 0;
  frmMain::redrawscreen(nullptr, true, true, true);
}
