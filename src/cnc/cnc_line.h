#pragma once
// The CNC line formatter: builds and writes one movement line (a G word and
// the coordinate, centre, radius, feed and dwell words it needs).  It is
// modal like the controls it writes for: it remembers the last X, Y, Z and
// feed written and leaves out words that did not change, drops lines that
// move nothing and cycles too short to show at the output precision.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "support/errors.h"

namespace cnc {

// The error raised for a feed too small for the F word, which carries ten
// times the feed as a whole number: an application-range error, so the user
// reads its text as a plain message and no program is written.
inline constexpr int32_t kErrFeedTooSmall = HuntERR31::APP_ERROR_FIRST + 200;

// The error raised for a cutting move whose feed is 0 or less: the move
// would go out without an F word, at whatever feed the control holds.
inline constexpr int32_t kErrNoFeed = HuntERR31::APP_ERROR_FIRST + 201;

// What the formatter remembers from one line to the next.  The reset mode
// clears all of it, so every program starts from the same state: nothing is
// known of where the tool stands, and the first line that positions an axis
// writes it.
struct FormatterState {
  std::optional<float> lastx, lasty, lastz;  // axes of the last lines written
  float lastfeed = 0;                        // ten times the feed of the last F word
};
FormatterState& formatter_state();

// True when a and b give the same number once written with the program's
// number pattern.
bool same_when_written(float a, float b);

// The number a control reads back from v written with the program's
// number pattern.
double as_written(float v);

// How far apart the numbers of about `magnitude` that the pattern writes
// lie at least: its unit, or beyond a million units the seventh
// significant digit, to which a single is written first; 0 where the
// pattern lays out more than digits and a point.  Writing moves a number
// by half a step at most.
double written_step(double magnitude);

// Appends one program line to the program's text: the text converted to
// the file's code page, followed by CR LF.
void put_line(std::string& out, std::string_view text);

}  // namespace cnc

namespace frmMain {

// One movement line.  X, Y, Z: the end point, already mapped to machine
// axes; i, J: the arc centre values; k: the K word (lathe centre along Z or
// a cycle's peck depth); frx: the feed as held in the path table; D: the D
// word (a cycle's dwell).  usey: the program has a Y axis; forcexy: write X
// and Y even when unchanged; zonly: a Z-only move; resetonly: clear the
// remembered values and write nothing; radius: the R word, 0 for none.
// After a call that reaches the words, g is "" and i, J, k are 0.
// The line is appended to out, the program's text in the file's code page.
void FormCncLine(std::string& out, std::string& g, float& X, float& Y, float& Z, float& i, float& J,
                 float& k, float& frx, float& D, bool usey, bool forcexy, bool zonly, bool resetonly,
                 float radius);
// The same written to a stream.  Raises "Device I/O error" when the stream
// fails.
void FormCncLine(std::ostream& out, std::string& g, float& X, float& Y, float& Z, float& i, float& J,
                 float& k, float& frx, float& D, bool usey, bool forcexy, bool zonly, bool resetonly,
                 float radius);

}  // namespace frmMain
