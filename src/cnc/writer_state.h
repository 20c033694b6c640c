#pragma once
// What the program writer and its movement section share during one run.
#include <optional>
#include <string>

namespace cnc {

struct WriterState {
  std::string& out;  // the program's text, in the file's code page
  bool lathe = false;
  int curtool = 0, prevtool = 0, firsttool = 0;
  float curx = 0, cury = 0, curz = 0;  // drawing coordinates reached
  float arci = 0, arcj = 0;            // arc centre values
  float cyclek = 0, cycled = 0;        // peck depth and dwell of a cycle
  bool rapid = false;                  // lathe: the line is a rapid move
  int row = 0;                         // the path segment being written
  float feed = 0;                      // the feed of the last cutting line written
  // Lathe: where a cycle went in from (X the radius, Z along the axis),
  // while the tool stands where the cycle left it.
  struct CycleStart {
    float x = 0, z = 0;
  };
  std::optional<CycleStart> cycle_from{};
};

// The optional words of one formatter call.  forcez: write the Z word
// even when it equals the last Z written (a cycle's depth).
struct Words {
  float i = 0, j = 0, k = 0, f = 0, d = 0, r = 0;
  bool forcexy = false, zonly = false, forcez = false;
};

// One call of the line formatter; mill calls have a Y axis, lathe calls not.
void emit(WriterState& w, std::string g, float x, float y, float z, Words words = {});

// The block that announces and loads a tool: the framed comment, M06 and,
// for a spindle speed above 0, M03.
void write_tool_block(WriterState& w, int tool);

// Takes the tool clear of the work before a tool change and at the end: on
// the mill up to the start height, on the lathe straight out to the clear
// level of the tool in the spindle or, when tool `next` (its number, 0 for
// none) is to go in there, to the higher of the two tools' clear levels, so
// that neither tool meets the stock at the change (nothing is written when
// the tool is already there).
void write_retract(WriterState& w, int next = 0);

// The movement section: the first positioning, then every path segment with
// its tool changes, positioning and movement lines.
void write_movement(WriterState& w);

}  // namespace cnc
