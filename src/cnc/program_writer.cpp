#include "cnc/program_writer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cnc/cnc_line.h"
#include "cnc/lathe_clearance.h"
#include "cnc/writer_state.h"
#include "document/cnc_output.h"
#include "document/file_state.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "document/units.h"
#include "model/attributes.h"
#include "model/tables.h"
#include "platform/replace_together.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/vb.h"
#include "support/version.h"

namespace cnc {
namespace {

struct MakeState {
  std::string cncfilename;
};

MakeState& make_state() {
  static MakeState* p = support::module_instance<MakeState>();
  return *p;
}

const std::string kStars(75, '*');
const std::string kDashes(75, '-');

void rem(WriterState& w, const std::string& text) { frmMain::WriteRemLine(w.out, text); }

// A header number: the value's shortest text, formatted with the program's pattern.
std::string H(float v) { return vb::Format(v, document::number_formats().cncformat); }

// Signed integer text: a leading blank when not negative.
std::string signed_text(int v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); }

int tool_of_row(int row) { return model::path_tool_number(model::tables().psattr.at(row)); }

void write_header(WriterState& w, const std::string& filename) {
  const auto& s = document::title_block();
  const auto& prog = document::cnc_output();
  const bool metric = s.unitsofmeasure == "M";
  cnc::put_line(w.out, prog.headertext);
  rem(w, kStars);
  rem(w, "*   " + prog.oemname + " (tm)  Version " + std::to_string(support::kVersionMajor) + "." +
             std::to_string(support::kVersionMinor) + "." + std::to_string(support::kVersionRevision));
  rem(w, "*        RS 274-D CNC CODE");
  rem(w, "*  {File Name}:  " + filename);
  rem(w, "*  {Drawing Title}:  " + s.drawingtitle + "    {Rev}: " + s.drawingrevision);
  rem(w, "*  {Designer}:  " + s.designername);
  rem(w, "*  {Material}:  " + s.partmaterial);
  rem(w, std::string("*  {Material Shape}:  ") + (s.roundstock ? "Round" : "Rectangular"));
  rem(w, std::string("*  {Fixture}:  ") + (prog.usingchuck != 0 ? "CHUCK  " : "CLAMPS ") + "  {Units}:  " +
             (metric ? "MM  " : "INCH"));
  if (w.lathe) {
    rem(w, "*  {PART LENGTH}: " + H(std::abs(s.partdimx)) + "  {O.D.}: " + H(2 * s.partdimy) +
               "  {I.D.}:  " + H(0));
    rem(w, "*  {{Z ORIGIN ZERO}: " + signed_text((s.partdimx > 0) - (s.partdimx < 0)));
    // The tool starts where it may stand and move along Z at rapid: at the
    // first tool's clear level over the stock, not on the stock's outside.
    rem(w, "*  Setup==>  {X Start}: " + H(lathe_clear_level(tool_of_row(1) - 1)) +
               "   {Z Start}: " + H(prog.xstartpos));
  } else {
    std::string stock = "*  {SLENGTH}: " + H(s.partdimx) + "  {SWIDTH}: " + H(s.partdimy) +
                        "  {SHEIGHT}: " + H(s.partdimz);
    if (s.roundstock) stock += "  {Diameter}:  " + H(s.partdimx);
    rem(w, stock);
    rem(w, "*  Setup==>  {X Start}: " + H(prog.xstartpos) + "   {Y Start}: " + H(prog.ystartpos) +
               "   {Z Start}: " + H(prog.zstartpos));
    rem(w, "*            {X Origin Zero}:  " + signed_text(s.xorigin));
    rem(w, "*            {Y Origin Zero}:  " + signed_text(s.yorigin));
    rem(w, "*            {Z Origin Zero}:  " + signed_text(s.zorigin));
  }
  const std::string stamp = vb::DateTimeText();  // "MM/dd/yy HH:mm:ss"
  rem(w, "*  {Creation Date}: " + vb::DateText() + "   {Creation Time}: " + stamp.substr(stamp.size() - 8));
  rem(w, w.lathe ? "*  Created for Corvale Pro (tm) 2012" : "*  Created for Stavelock Pro (tm) 2012");
  rem(w, kStars);
}

void write_tool_list(WriterState& w) {
  const auto& t = model::tables();
  const auto& chest = model::tools();
  rem(w, "*  Tool Setup");
  std::set<int> listed;
  for (int row = 1; row <= t.pathcount; ++row) {
    const int n = tool_of_row(row);
    if (!listed.insert(n).second) continue;
    rem(w, "*  {Tool}:  #" + std::to_string(n) + ", " + vb::Trim(chest.toolname.at(n - 1)) +
               ", Diameter = " + vb::CStr(2 * document::tool_radius(n - 1)));
  }
  rem(w, kStars);
}

}  // namespace

std::string& cncfilename() { return make_state().cncfilename; }

std::string output_dir() {
  const auto& s = document::cnc_output();
  const auto& files = document::file_state();
  return s.cncoutputpath.empty() ? files.drawingdir : s.cncoutputpath;
}

void emit(WriterState& w, std::string g, float x, float y, float z, Words words) {
  // Forgotten, the last Z is written again: a control that keeps the rapid
  // height and a cycle's depth apart must read the depth on the cycle's line.
  if (words.forcez) formatter_state().lastz.reset();
  const bool cuts = g != "G00";
  try {
    frmMain::FormCncLine(w.out, g, x, y, z, words.i, words.j, words.k, words.f, words.d, !w.lathe,
                         words.forcexy, words.zonly, false, words.r);
  } catch (const support::VbError& e) {
    // The user must learn which segment to mend.
    if ((e.Number != kErrFeedTooSmall && e.Number != kErrNoFeed) || w.row == 0) throw;
    support::vb_raise(e.Number, e.Source, "Path segment " + std::to_string(w.row) + ": " + e.Description);
  }
  if (cuts && words.f > 0) w.feed = words.f;
}

void write_tool_block(WriterState& w, int tool) {
  rem(w, kDashes);
  rem(w, "     << Tool #" + std::to_string(tool) + " code >>");
  rem(w, kDashes);
  cnc::put_line(w.out, "M06 T" + std::to_string(tool));
  const float speed = model::tools().spindlespeed.at(tool - 1);
  if (speed > 0) cnc::put_line(w.out, "M03 S" + vb::CStr(speed));
}

void write_program(std::string& out, const std::string& kind, const std::string& filename) {
  const auto& s = document::cnc_output();
  const auto& tb = document::title_block();
  // About 30 bytes a path row: the program is written into one buffer.
  out.reserve(out.size() + 4096 + 32 * static_cast<size_t>(std::max<int>(model::tables().pathcount, 0)));
  WriterState w{out};
  w.lathe = kind == "Lathe";

  write_header(w, filename);
  if (!w.lathe) write_tool_list(w);
  cnc::put_line(out, tb.unitsofmeasure == "M" ? "G71" : "G70");
  cnc::put_line(out, "G90");
  cnc::put_line(out, "G75");

  // Every program starts the formatter afresh: no word is left out because
  // of what an earlier program wrote.
  std::string g;
  float zero = 0;
  frmMain::FormCncLine(out, g, zero, zero, zero, zero, zero, zero, zero, zero, false, false, false, true, 0);

  w.curx = s.xstartpos;
  w.cury = s.ystartpos;
  w.curz = s.zstartpos;
  w.curtool = tool_of_row(1);
  w.firsttool = w.curtool;

  rem(w, "");
  write_tool_block(w, w.curtool);
  w.prevtool = w.curtool;
  if (s.autocomments != 0) {
    rem(w, "");
    rem(w, "-- Begin Machine Movement Here.");
  }

  write_movement(w);

  // Whatever the trailer holds, the program leaves the tool clear of the
  // work after its last cut, and the spindle stops and the first tool goes
  // back in only from there.
  write_retract(w, w.firsttool);
  if (w.firsttool != w.curtool) {
    rem(w, kDashes);
    rem(w, "     << Reset to first tool used.  Tool #" + std::to_string(w.firsttool) + " >>");
    rem(w, kDashes);
    cnc::put_line(out, "M05");
    cnc::put_line(out, "M06 T" + std::to_string(w.firsttool));
    rem(w, "");
  }
  cnc::put_line(out, s.trailertext);
}

void write_program(std::ostream& out, const std::string& kind, const std::string& filename) {
  std::string program;
  write_program(program, kind, filename);
  out << program;
  if (!out) support::vb_raise(support::vberr::DeviceIOError);
}

}  // namespace cnc

namespace frmMain {

void WriteRemLine(std::string& out, const std::string& line_) {
  cnc::put_line(out, document::cnc_output().commentchr + line_);
}

void WriteCncFinish(const std::string& kind) {
  std::string program;
  cnc::write_program(program, kind, cnc::cncfilename());
  // Written beside its target and renamed over it, so a failed write never
  // leaves half a program under its name; not waited for on the disk: the
  // program is made again from the drawing at any time.
  platform::replace_file(cnc::output_dir() + cnc::cncfilename(), program);
}

}  // namespace frmMain
