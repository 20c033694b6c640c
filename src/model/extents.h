#pragma once
// Bounding boxes of the document's geometry: the whole document (drawing and
// tool path, paths by their centre lines), a run of drawing rows, and one
// drawing entity.  Arcs are bounded exactly: their ends and every axis
// crossing (quadrant point) they sweep; equal start and end angles make a
// full circle.
#include <cstdint>

namespace Utilities {

// True (and the box written) when the drawing and path rows span a box with
// both width and height; otherwise the outputs keep their values.
bool GetDrawingExtents(float& xmin, float& ymin, float& xmax, float& ymax);
// The same over drawing rows first..last (only live rows are read).
bool GetSegmentRangeExtents(int32_t first, int32_t last, float& xmin, float& ymin, float& xmax, float& ymax);
// The box of drawing row seg, written without a width or height test (note
// the order of the outputs); nothing is written when seg is not a live row.
void EntityExtents(int16_t seg, float& xmin, float& xmax, float& ymin, float& ymax);

}  // namespace Utilities
