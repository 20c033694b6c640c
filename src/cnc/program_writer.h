#pragma once
// The CNC program writer: turns the path table into one ".CNC" program for
// a mill or a lathe (comment header, tool list, units and mode words, tool
// blocks, the movement section, the reset to the first tool, the trailer).
#include <cstdint>
#include <ostream>
#include <string>

#include "support/errors.h"

namespace cnc {

// The error raised for an arc row whose end does not lie on the circle of
// its start about its centre (a hand-edited path file, a path placed on
// such an entity, a segment saved so in the path editor): a control would
// stop on it or cut another curve, so no program is written, and the
// message names the segment.
inline constexpr int32_t kErrArcEndsApart = HuntERR31::APP_ERROR_FIRST + 202;

// Appends the whole program to out, in the file's code page.  kind "Lathe"
// (exactly) makes a lathe program, any other text a mill program;
// cncfilename is the name shown in the header.
void write_program(std::string& out, const std::string& kind, const std::string& cncfilename);
// The same written to a stream.  Raises "Device I/O error" when the stream
// fails.
void write_program(std::ostream& out, const std::string& kind, const std::string& cncfilename);

// The folder programs are written to: cncoutputpath, or the drawing folder
// when it is "".
std::string output_dir();

// The name of the program being made (the drawing's name with ".CNC").
std::string& cncfilename();

}  // namespace cnc

namespace frmMain {

// Writes the program for kind to output_dir() + cncfilename().  The file is
// replaced only when the whole program was written: an error (thrown on to
// the caller) never leaves a half-written program under the program's name.
void WriteCncFinish(const std::string& kind);

// A comment line: commentchr followed by line_.
void WriteRemLine(std::string& out, const std::string& line_);

}  // namespace frmMain
