#pragma once
// DXF import: the work of the import window "DXF View / Import" without the
// window.  The window (document/gui) shows the two options and the buttons
// and calls these; tests call them directly.
//
// The file is read by platform::DxfReader.  Each line, arc, circle, point
// chain and polyline becomes drawing rows appended after the existing ones
// (attribute 8): a LINE a line (turned so that it starts where the previous
// entity ended, when it ends there), an ARC a counter-clockwise arc, a
// CIRCLE a clockwise arc with equal start and end, consecutive POINTs lines
// (when asked for), and a polyline one row per pair of consecutive
// vertices: a line, or an arc where the first vertex carries a bulge
// (counter-clockwise for a positive bulge, clockwise for a negative one),
// plus the closing segment of a closed polyline.  Other entity types are
// listed to the user, and so is what is not the part's outline and is left
// out: entities of paper space, polygon and polyface meshes, the frame
// control points of a spline-fit polyline (its fit vertices come in), and
// arcs, circles and 2D polylines in another plane than the drawing's.  The rows are appended without undo records; the
// alignment to the origin that follows is one undoable move of the
// imported rows alone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dxf_reader.h"

namespace document {

// One drawing row made from a DXF entity.
struct DxfRow {
  int32_t sgtype = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
  bool operator==(const DxfRow&) const = default;
};

// Writes the row as drawing row i (which the arrays hold), drawn with the
// pen every imported entity gets (8).
void store_dxf_row(int i, const DxfRow& r);

// The row of the polyline segment from (x0, y0) to (x1, y1) whose start
// vertex carries bulge (tan of a quarter of the included angle, positive
// counter-clockwise): a line for no bulge or a segment of no length, else
// an arc (type 3 counter-clockwise, 2 clockwise) about its centre.
DxfRow polyline_segment(double x0, double y0, double x1, double y1, double bulge);

// The import itself: converts the entities, asking whether to go on after
// one that cannot be converted ("Error Importing DXF File:  "; Yes drops
// that entity, No stops reading; an entity is named with the line that
// names its type, when it has one); then appends all their rows after the
// existing ones, lists the types it did not convert ("DXF Conversion
// Error", naming message_path), moves the imported rows so their box
// starts at (0, 0) when auto_align is set, and fits the view to the
// drawing.  The move is worked in the file's double precision before the
// rows are rounded to single, so a part far from the origin keeps its
// shape; it is one undo action.  When the drawing cannot hold every row,
// the user is told ("Drawing Full"), nothing is added and false returned.
// The same box tells, in file order, what was read otherwise than the file
// gives it: lines cut to what the reader holds (the entities' cut_values
// and other_cuts, those outside the entities), and LWPOLYLINEs whose vertex
// count is missing or disagrees with their vertices (all of which come in;
// the count told as the file writes it).  The box lists at most 10 entries
// of both lists together and counts the rest; its details hold them all.
// An entity with a coordinate or centre the drawing's range
// (support::kDrawingLimit) does not hold is asked about like one that
// cannot be converted: as the file gives it, or with auto_align where the
// move puts it.  Entities farther apart than the range keep those of the
// one square window of the range's size that holds the most of them
// (across and up at once); the alignment is undoable only when the rows as
// imported lie in the range, so that Undo never brings back what the
// drawing cannot hold.
bool import_dxf_entities(const std::vector<platform::DxfEntity>& entities, bool connect_points, bool auto_align,
                         const std::string& message_path,
                         const std::vector<platform::DxfCutValue>& other_cuts = {});

class DxfImportWindow {
 public:
  // chkConnectPoints: consecutive POINT entities joined by lines.
  bool ConnectPoints = false;
  // chkAutoAlign: the imported rows moved so their box starts at (0, 0).
  bool AutoAlign = true;

  // The window is loaded: the remembered folder of the open dialog empties.
  void Form_Load();
  // The open-file step of "Select .DXF File" (also the File menu's import
  // before the window shows).  A cancelled dialog empties the full path
  // (the reader keeps what it held); a file that cannot be read is
  // reported, and then nothing is held.
  void OpenDXFFile();
  // A dropped file: Path its folder (with its separator), Name its name.
  // Only a name ending in ".DXF" (any case) is read.
  void OpenDXFFile_From_DragDrop(const std::string& Path, const std::string& Name);
  // "Import to Tesk": import_dxf_entities with the reader's entities and
  // the two options, then, when the rows came in, the file's base name
  // becomes DXFFileName.  The window closes afterwards.
  void cmdImport2Tesk_Click();

  // Empty when no file is held (the window then closes when activated).
  const std::string& full_path() const { return fullpath_; }
  const std::string& base_name() const { return basename_; }
  const std::string& remembered_folder() const { return folder_; }

 private:
  bool read(const std::string& path);

  platform::DxfReader reader_;
  std::string fullpath_;     // the file the reader holds
  std::string messagepath_;  // the path named in the conversion message
  std::string basename_;     // the file's name without folder and extension
  std::string folder_;       // the open dialog's folder while the window is loaded
};

// The window's one object, kept while the program runs.
DxfImportWindow& dxf_import();

// How the main window shows the import window modally (installed by the Qt
// layer; tests install their own).  Not reset between tests.
std::function<void()>& show_dxf_import_window();

}  // namespace document
