#pragma once
// Units of measure and the number patterns that follow them, the
// conversion of the length settings on a change of units, and the scaling
// of drawing entities (which the drawing's Scale command uses too).
#include <cstdint>

namespace frmMain {

// numformat, coordformat and cncformat from unitsofmeasure: millimetre
// patterns only for exactly "M", inch patterns otherwise.
void set_num_formats();

// Multiplies the length settings by unitfactor and scales every entity
// (one undoable action).  Feeds, step-over, lead-in length, spiral start,
// tolerance, tools, cycles, paths, the setup layer and the stock are left
// alone.
void convert();

}  // namespace frmMain

namespace Tesk37_A {

// Multiplies x0, y0, x1, y1, xc, yc of the drawing rows by Factor: all of
// them when SelectedOnly is 0, else only selected rows (sgattr 30000 or
// more).  Each row is recorded "D" before and "A" after; the first record
// starts the undo step.  Nothing is redrawn and the saved flag is left.
// All or nothing: a factor that would put a row outside the range a
// drawing holds (first_row_scaled_outside) raises Overflow before any row
// is scaled or recorded.
void scale_entities(float& Factor, int16_t& SelectedOnly);

// The first row scale_entities would put outside the range a drawing holds
// (support::drawing_holds), 0 when every row it scales stays inside.
int first_row_scaled_outside(float Factor, int16_t SelectedOnly);

}  // namespace Tesk37_A
