#pragma once
// Entity information: the stored geometry of one drawing entity as text,
// shown in a message box.
#include <cstdint>
#include <string>

namespace Tesk37_A {
// The lines of the message for drawing row n, joined by CR LF: the number,
// the type, and for a known type the end points, with the centre, radius
// and angles of an arc or the length and bearing of a line.
std::string entity_info_text(int n);
// Shows entity_info_text(n) in a message box (OK only).
void show_entity_info(int n);
}  // namespace Tesk37_A
