#pragma once
// The plain-text DXF reader: reads the ENTITIES section of an ASCII DXF
// file pair by pair (a group code line, then its value line) into drawing
// rows, without the DXF reader of the import window.
//
// LINE becomes a line, ARC a counter-clockwise arc, CIRCLE a
// counter-clockwise arc with equal start and end, and the VERTEXes of a
// POLYLINE one row per pair of consecutive vertices (an arc where the pair's
// first vertex carries a bulge), plus the closing segment of a closed one.
// Entity names are compared exactly ("line" or "LINE " are other
// entities); everything else is skipped pair by pair.  Lines may end CR LF,
// LF, CR or CR CR LF (one line end or two as the import window reads it,
// platform::DxfCrCrLf).  A NUL byte in a line read refuses the file, as
// does an entity with a coordinate or centre beyond the drawing's range
// (support::kDrawingLimit); a file whose end-of-file marker comes before
// the end of its ENTITIES section ends there.
#include <string>
#include <vector>

#include "document/dxf_import.h"

namespace Tesk37_A {

// The rows of the file's entities in file order.  Throws a VbError: 53 for
// a file that cannot be opened, 62 for one that ends before the ENDSEC of
// its ENTITIES section, 13 for a line that should hold a number and does
// not or holds a NUL, 6 for more rows than the drawing can hold or an
// entity beyond its range.
std::vector<document::DxfRow> read_dxf_text(const std::string& FileName);

}  // namespace Tesk37_A

namespace frmMain {

// Replaces the drawing by the DXF file named by chosenpath: a new drawing
// of its entities, counting as changed and untitled.  A file that cannot be
// read is reported ("frmMain.load_dxf") and changes nothing.
void load_dxf();

}  // namespace frmMain
