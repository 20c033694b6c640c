#pragma once
// The table edits of one Undo or Redo step, worked out first and written
// once.
//
// A step takes out the rows its records name and puts others back: an
// entity at the end of the drawing, a path element at its recorded row.
// Done record by record on the tables, every record would search the
// drawing from its end (past the rows the step already put back) and
// shift the rows above each change, so a step over the whole drawing (a
// Move, Mirror, Rotate, Scale or an import's alignment) would take time
// growing with the square of the drawing.  The replay below takes the
// same records in the same order and gives the same tables, row for row,
// in time proportional to the rows it touches:
//
// - the drawing stays as it is while the step runs: a row taken out is
//   only marked, a row put back is kept aside, and the table is compacted
//   over the marked rows, with the kept rows after them, once at the end;
// - the entity a record names is the highest live row coinciding with it;
//   the rows put back lie above every row of the table, so they are
//   searched first, through an index of their start points by cell and
//   type, then the table from its highest unmarked row down (a step over
//   the whole drawing names the rows from the top, so the first row
//   looked at is the one); a search that keeps passing rows builds the
//   same index of the table's start points instead;
// - the path table is edited through a gap that follows the step's
//   changes (steps touch rows in order, so the gap moves a row or so a
//   time) and is written back from the lowest row it reached.
//
// Nothing is written before the last record: a record the tables cannot
// hold leaves both tables untouched.
#include <cstdint>

#include "document/undo.h"

namespace document {

// Whether drawing row values match an undo record of an entity: the same
// type, start and end each coinciding within `aperture` (both coordinate
// differences at most it) and, other than lines and rectangles, the
// centre equal to 4 decimals.  The attribute is not compared.
bool entity_matches(int32_t type, float x0, float y0, float x1, float y1, float xc, float yc, const clsSegment& rec,
                    float aperture);
// Whether path row values match an undo record of a path element: the
// same type, start, end and centre each coinciding within `aperture`.
// Depth, feed and attribute are not compared.
bool path_coincides(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, const clsSegment& rec,
                    float aperture);

// Undo's replay: the records from the newest back to the start record of
// the newest action, each "A" taken out and each "D" put back; the undo
// position moves down as PopUndo moves it.
//
// Redo's replay: the records from the undo position up to the start
// record of the next action, each "D" taken out and each "A" put back; the
// undo position moves up as PopRedo moves it.
//
// An entity taken out is the highest row coinciding with the record; a
// path element taken out is the one at the recorded row when that row
// holds exactly the recorded element, else the highest coinciding one;
// a record whose element is not there is skipped.  An entity put back goes
// to the end of the drawing; a path element to its recorded row (the end
// of the table when that row is past it) with its recorded attribute,
// shown, and lastpathgroup as an insert leaves it.  The saved flag is
// cleared when a row was taken out or a path element put back.
//
// False when a record is one row more than a table can hold: the user was
// told ("Drawing Full" / "Tool Path Full"), the undo position is back
// where it was and neither table changed.  False too when the step would
// bring back path elements recorded with their tool at a size the tool no
// longer has and the user keeps the tool as it is, or the tool cannot go
// back to that size (document::may_bring_back): nothing changed either.  A failure on the way (an
// exception) writes what the records before it did, leaves the records
// taken so far taken, and passes on.
bool replay_undo();
bool replay_redo();

}  // namespace document
