#pragma once
// Our DXF reader: reads one ASCII DXF file (built on dxflib) and offers its
// drawing entities in file order with the named values the import works
// with.  Entities inside block definitions are not offered.
//
// Values are in the drawing's plane: an arc, circle or polyline whose
// extrusion direction is (0, 0, -1) is mirrored into it here (centre and
// vertices mirrored in X, arc angles mirrored and swapped so the arc stays
// counter-clockwise, bulges negated).  One in any other plane keeps its
// object coordinates and says so (g210, g220, g230), as entities of paper
// space (g67) and meshes (g70) say what they are: the caller decides.
//
// Lines of any length and with any line end (CR LF, LF, CR alone, and CR CR
// LF, which a CR LF written through a text-mode stream becomes; see
// DxfCrCrLf for when that is one line end) are read: dxflib holds at most
// kDxfLongestLine characters of a line, so a longer one is cut to that
// many after its group code was read, and the cut is named (DxfCutValue),
// never split into two lines that would put every pair after it out of
// step.  A group code is read by its digits whatever blanks surround it,
// as dxflib reads a short one.
//
// A NUL byte in the file before its end-of-file marker refuses the file,
// naming the line: dxflib reads a line only up to a NUL, and a line that
// starts with one not at all (it keeps the line read before), so such a
// file would come in with values it does not hold.  So does a group code's
// line that holds no whole number: the codes and values are out of step
// from there, and dxflib would take each value for a code (as 0) and each
// code for a value.  Nothing after the end-of-file marker is read: NULs
// (a file padded to a block's size) and sections after it are no part of
// the drawing.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/plain_file.h"

namespace platform {

// The most of a DXF file read (here and by the plain-text reader): room for
// a drawing's full tables of entities with its header, tables and blocks,
// written as loosely as any writer does.  A file given as a DXF file is
// read only when it is a plain file (plain_file.h).
inline constexpr ReadLimit kDxfRead{256u << 20, "a DXF file"};

struct DxfVertex {
  double x0 = 0, y0 = 0;
  double bulge = 0;  // tan(included angle / 4); positive counter-clockwise
};

// The most characters of one line (its line end not counted) that dxflib
// reads whole.
inline constexpr size_t kDxfLongestLine = 1022;

// A line longer than dxflib holds, of which only the first kDxfLongestLine
// characters were read.
struct DxfCutValue {
  long line = 0;          // its line in the file, from 1
  int code = 0;           // the group code of its pair (as read, when the code line itself was cut)
  bool code_line = false; // the group code's line was cut, not the value's
  size_t length = 0;      // its length in the file, line end not counted
};

// What the file says of an LWPOLYLINE's vertex count (group 90).
enum class DxfCount {
  NotRead,  // not read from a file (or not an LWPOLYLINE)
  Missing,  // the file gives no count
  Given,    // g90 holds the count the file gives
};

struct DxfEntity {
  std::string EntityType;  // the type as the file names it ("LINE", "MTEXT", ...)
  // LINE: start (x0, y0), end (x1, y1).  ARC, CIRCLE: centre (x0, y0).
  // POINT: the point (x0, y0).
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double g40 = 0;  // ARC, CIRCLE: radius
  double g50 = 0;  // ARC: start angle, degrees
  double g51 = 0;  // ARC: end angle, degrees
  int g70 = 0;     // POLYLINE, LWPOLYLINE: flags (1 closed, 8 3D polyline, 16 polygon mesh, 64 polyface mesh)
  int g67 = 0;     // 1: the entity lies in paper space (a layout), not in the model
  // The extrusion direction (groups 210, 220, 230): the normal of the plane
  // an arc, circle or 2D polyline lies in.
  double g210 = 0, g220 = 0, g230 = 1;
  std::vector<DxfVertex> Vertexes;  // POLYLINE, LWPOLYLINE
  // POLYLINE: vertices flagged 16, the frame control points of a spline-fit
  // polyline (not on the curve), left out of Vertexes; their count.
  int frame_points = 0;
  // LWPOLYLINE: the vertex count the file gives.  Vertexes holds the
  // vertices the file gives, whatever the count says.
  DxfCount count = DxfCount::NotRead;
  long long g90 = 0;
  std::string g90_text;  // the count as the file writes it (blanks trimmed), for messages
  // False for an entity of a kind that has values (LINE, ARC, CIRCLE, POINT,
  // POLYLINE, LWPOLYLINE) whose values could not be read (also one with a
  // number or a group code cut, below).
  bool complete = true;
  // The line in the file that names the entity's type, from 1.
  long line = 0;
  // Its lines that were too long to read whole, in file order.
  std::vector<DxfCutValue> cut_values;
};

// Whether the bytes CR CR LF end a line once or twice.  They are what a CR
// LF written through a text-mode stream becomes, one line end; but in a
// file of CR LF lines they are also a line ended by a CR alone followed by
// an empty line, which is how some writers leave a group code whose value
// is empty (a header's `  1` before an empty text).  The file decides:
//  - a file whose first line ends CR CR LF is written so throughout, and
//    every CR CR LF in it is one line end;
//  - in any other file, CR CR LF after a group code's line is that line's
//    end and the code's empty value; after a value's line it is one line
//    end all the same, since the empty line it would leave would stand
//    where a group code belongs.
// Lines are counted from 0: the group codes' lines are the even ones.
class DxfCrCrLf {
 public:
  // Whether the CR CR LF that ends line `index` is one line end.  Asked in
  // file order; the first line's answer sets the file's.
  bool one_line_end(long index) {
    if (index == 0) whole_file_ = true;
    return whole_file_ || index % 2 == 1;
  }

 private:
  bool whole_file_ = false;
};

// +1 for an extrusion direction along +Z, -1 along -Z (the drawing's plane
// seen from below), 0 for any other plane.
int extrusion_sense(double x, double y, double z);

// A DXF file opened for dxflib's line reader: the same lines, each with a
// line end dxflib knows (a CR alone becomes LF, CR CR LF that is one line
// end CR LF, one that is two LF and CR LF) and none longer than dxflib
// holds (cut to kDxfLongestLine characters, and named in cuts()).  A group
// code's line (every other line, from the first) loses the blanks before
// its code, which dxflib drops anyway, and a cut of nothing but blanks
// after its code is no cut; one that holds no whole number is named in
// bad_code_line().  The lines are neither split nor joined, so line k of
// file() is line k of the file.
// Changes are made in the C library's own buffer as it fills, without
// another copy of the file.
class DxfLineFile {
 public:
  // A cut line: its index (from 0) and its length in the file.
  struct Cut {
    long index = 0;
    size_t length = 0;
  };

  // buffer_size: the bytes read from the file at a time, at least 3 (tests
  // make it small to put line ends across the reads).
  explicit DxfLineFile(size_t buffer_size = 1 << 16);
  ~DxfLineFile();
  DxfLineFile(const DxfLineFile&) = delete;
  DxfLineFile& operator=(const DxfLineFile&) = delete;

  // False when the file cannot be opened, or is refused (no plain file, or
  // larger than kDxfRead): error() then says why, naming the file.  The
  // reads stop at that size too: a file that grows past it while it is
  // read fails with "File too large".
  bool open(const std::string& path);
  // The file's size when it was opened, and its first n bytes.
  uint64_t size() const { return plain_.size(); }
  std::string head(size_t n) const { return plain_.head(n); }
  std::FILE* file() const { return file_; }
  // The lines cut so far, in order.  A line's cut is known once the
  // reader of file() has read the whole line.
  const std::vector<Cut>& cuts() const { return cuts_; }
  // The index (from 0) of the first line holding a NUL byte, -1 while none
  // was read.
  long nul_line() const { return nul_line_; }
  // The index (from 0) of the first group code's line that ended holding
  // no whole number (blanks and a sign aside; a UTF-8 byte order mark
  // before the first is let be), -1 while none was read.
  long bad_code_line() const { return bad_code_line_; }
  // The file could not be read to its end: file() ends where reading
  // failed; error() names the system's reason.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  friend struct DxfLineFileHooks;  // the C library's calls for the file
  size_t fill(char* buf, size_t size);
  size_t pass_lines(char* buf, size_t len);
  void end_line();
  void end_of_file();
  void read_code(const char* from, const char* to);

  size_t buffer_size_;
  std::unique_ptr<char[]> buffer_;  // the C library's buffer for file()
  std::FILE* file_ = nullptr;
  PlainFile plain_;
  bool at_end_ = false;
  int held_crs_ = 0;      // CRs that ended the last read (at most 2); what follows decides their meaning
  size_t column_ = 0;     // characters of the current line passed on so far
  size_t skipped_ = 0;    // blanks before the group code of the current line, not passed on
  bool cutting_ = false;  // the current line is too long: the rest is dropped
  size_t cut_length_ = 0;
  bool cut_blank_ = false;  // the current line is a group code's, and all it lost are blanks
  long line_ = 0;         // lines ended so far
  DxfCrCrLf crcrlf_;
  // What the current group code's line held so far.
  enum class Code { Start, Sign, Digits, After, Bad };
  Code code_ = Code::Start;
  int bom_ = 0;           // bytes of a byte order mark at the file's start
  long nul_line_ = -1;
  long bad_code_line_ = -1;
  std::vector<Cut> cuts_;
  std::string error_;
};

class DxfReader {
 public:
  // Reads the file; false with a readable message in error() when the file
  // cannot be opened or is not a complete ASCII DXF file.  On failure the
  // entity list is empty.
  bool Read(const std::string& path);
  const std::vector<DxfEntity>& Entities() const { return entities_; }
  const std::string& error() const { return error_; }
  // Lines cut outside the entities offered (the header, tables, blocks,
  // objects), in file order; those of an entity are its cut_values.
  const std::vector<DxfCutValue>& OtherCuts() const { return other_cuts_; }

 private:
  std::vector<DxfEntity> entities_;
  std::vector<DxfCutValue> other_cuts_;
  std::string error_;
};

}  // namespace platform
