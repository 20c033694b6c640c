#pragma once
// Units of measure and the number patterns that follow them, the
// conversion of the drawing on a change of units, the scaling of drawing
// entities (which the drawing's Scale command uses too), and the tool
// chest's radii in the drawing's units.
#include <cstdint>
#include <string>

namespace model {
struct ToolTable;
}

namespace document {
struct Settings;
}

namespace frmMain {

// numformat, coordformat and cncformat from unitsofmeasure: millimetre
// patterns only for exactly "M", inch patterns otherwise.  Every way the
// drawing gets its units calls it (the title block's change, the copy of
// the setup's defaults, a drawing file read), so an inch program is never
// written with the millimetre pattern's four decimals.
void set_num_formats();

// Converts the drawing by unitfactor: every entity
// and every path element (coordinates, centres and depths, a machine
// cycle's incremental depth, feeds), and the settings in drawing units:
// the start and tool-change positions, the clearances, depths, grids,
// step-over distance, lead-in length, spiral start distance and the
// coincidence tolerance, the machine cycles' final and incremental
// depths, and the feeds, the cycles' too (a feed is drawing units per
// minute, so the program written after the change still cuts at the same
// speed).  Left alone: dwells, the tool chest (the setup's, in its own
// units), the setup layer and the stock (converted by the title block).
// The undo history is cleared (its records hold values in the old units),
// the drawing marked changed and shown converted (convert_drawing_rows).
// A value that would leave the drawing's range (support::drawing_holds),
// a feed or a tool chest's radius in the new units among them, refuses
// the conversion whole: the user is told (a message titled "Drawing Title
// Block", the command that converts) and false comes back, nothing
// changed.  The caller has put the new units in place.
bool convert();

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

namespace document {

// What a length in `from` units is multiplied by to be in `to` units: 25.4
// from inches to millimetres, 1 / 25.4 back, 1 for the same units ("M" is
// millimetres, any other text inches).
float units_factor(const std::string& from, const std::string& to);

// The factor from the tool chest's units to the drawing's.  The chest is
// the setup's: the setup file that filled it says its units
// (defaultunits), and a drawing opened in other units, or converted in the
// title block, leaves it as it is.
float tool_chest_factor();

// The radius of the tool in slot 0..99 in the drawing's units: what every
// offset, outline, clearance and program takes of a tool.  The tool chest
// itself keeps its own units.
float tool_radius(int slot);

// Whether a change of units by `factor` keeps every value in the range a
// drawing holds (support::drawing_holds): the entities, the path elements
// (their feeds too: the path file holds them) and the length and feed
// settings convert_settings converts.
bool drawing_converts(float factor);

// Multiplies the drawing's entities and path elements by `factor`, as a
// change of units converts them (frmMain::convert, a setup in other
// units): the undo history is cleared and the internal clipboard emptied
// (both hold values in the old units), the marker cross goes back to the
// origin, the property window lists the selection again, and the layers
// above follow (drawing_reactions().units_converted: the cursor read-out,
// and the full view, which refits the view to the stock, redraws and
// refreshes the status bar).  Nothing for a factor of 1.  The caller
// checks drawing_converts first (a row that would leave the range raises
// Overflow before any row changes) and marks the drawing changed.
void convert_drawing_rows(float factor);

// Puts the settings of `s` that a change of units converts (the start and
// tool-change positions, the clearances, depths, grids, step-over
// distance, lead-in length, spiral start distance and coincidence
// tolerance, the machine cycles' final and incremental depths, and the
// feeds, the cycles' too) from
// the units they are in, s.unitsofmeasure, into `units`, by the title
// block's factor; s.unitsofmeasure becomes `units`.  Every other way the
// drawing gets its units (a new drawing, a drawing file, a setup file)
// comes through here before it sets the values it carries, so a value it
// does not carry is never left in the old units (a millimetre depth cut
// into an inch drawing).  All or nothing: a product that is no finite
// single raises Overflow, and `s` is as it was.
void convert_settings(Settings& s, const std::string& units);

// Puts what is kept in the setup's units, s.defaultunits (the setup
// layer's stock and grids, and the radii of the tool chest `t`), into
// `units`; s.defaultunits becomes `units`.  A setup file read in other
// units than the last one goes through here before it sets the values it
// carries: a tool slot it does not name keeps its tool, at its size.  All
// or nothing as convert_settings.
void convert_setup_layer(Settings& s, model::ToolTable& t, const std::string& units);

}  // namespace document
