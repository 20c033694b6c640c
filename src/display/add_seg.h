#pragma once
// Appending one drawing entity and drawing it at once.
#include <cstdint>

#include "display/drawing_target.h"

namespace frmMain {
// Appends a drawing row (type, attribute, start, end, centre) and draws it on
// target.  Nothing changes when the table is full (the user was told).
void AddSeg(int16_t sgtype_, int16_t sgattr_, float x0, float y0, float X1, float y1, float xc, float yc,
            display::DrawingTarget& target);
// The same with the coordinates Y before X and no centre (0, 0); the type and
// attribute may come as any whole numbers (an attribute outside 16 bits
// overflows).
void AddSegLine(int32_t sgtype_, int32_t sgattr_, float y0, float x0, float y1, float X1,
                display::DrawingTarget& target);
}  // namespace frmMain
