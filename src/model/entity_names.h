#pragma once
// Drawing entities by name, as the property window lists them and the Text
// window's curvature names the arc or circle it bends round:
// "Entity 12-CW Arc", the row number and the type it shows as.
#include <cstdint>
#include <string>

namespace Tesk37_A {
// "Line", "CW Arc", "CCW Arc", "Circle", "Rect"; "" for any other type.
std::string entity_type_name(int32_t type);
}  // namespace Tesk37_A

namespace model {

// The type drawing row n shows as: its sgtype, except that an arc whose
// start point equals its end point exactly is a circle.  A row outside the
// table's arrays is a subscript error.
int32_t entity_shape(int32_t n);
// "Entity " & n & "-" & the name of the type row n shows as
// ("Entity 12-Line").
std::string entity_name(int32_t n);
// The row a name gives: one that begins with "Entity " in any letter case
// gives the number after it, rounded halves to even ("entity 7-Line" 7,
// "Entity 3.5" 4); any other name 0.  A number beyond a 32-bit integer is
// an overflow error.
int32_t entity_number(const std::string& name);
// The radius of the arc or circle in row n, from its centre and start point
// as its geometry reads them.
float entity_radius(int32_t n);

}  // namespace model
