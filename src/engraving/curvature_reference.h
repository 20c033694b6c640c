#pragma once
// Drawing entities as the text tool's curvature field names them:
// "Entity " & number & "-" & type name ("Entity 3-CCW Arc"), and the radius
// such a name stands for.
#include <cstdint>
#include <string>

namespace engraving {

// sgtype of row n, an arc whose start and end are equal counting as a
// circle (5); 0 for a row that is not a live entity.
int32_t entity_type(int32_t n);
// "Entity " & n & "-" & the type name ("Line", "CW Arc", "CCW Arc",
// "Circle", "Rect"; empty for another code).
std::string entity_name(int32_t n);
// The entity number a name gives: the leading number after "Entity " (any
// letter case), rounded half to even; 0 when the name does not begin so.
int32_t entity_number(const std::string& name);
// The radius of the entity a name gives (its centre to its start point; 0
// for a line or a rectangle).  A name of no live entity is refused with a
// message.
double referenced_radius(const std::string& name);

}  // namespace engraving
