#pragma once
// The document's file state: the drawing's file name and folder, the
// program and setup folders, the last paths the file dialogs returned and
// what the last drawing read said of itself.  One group of the process-wide
// settings (document/settings.h), reached through document::file_state().
//
// The drawing's saved flag and the counts at the last save live with the
// tables (model::Tables::drawingsaved, savedsegcount, savedpathcount).
#include <cstdint>
#include <string>

namespace document {

struct FileState {
  std::string currentfile;          // drawing file name without folder; "" untitled
  std::string drawingdir;           // folder of the drawing, trailing separator
  std::string programdir;           // the program folder, trailing separator
  std::string selecteddir, selectedname;  // a drawing load reads selecteddir + selectedname
  std::string chosenpath;           // last path returned by a file dialog
  std::string DXFFileName;          // base name of the last imported DXF file
  std::string setupfilename;        // as the defaults file or a dialog names it
  std::string setupdir, setupname;  // its folder (trailing separator) and file name
  int16_t systemparamschanged = 0;
  std::string fileversion, drawingkind;  // lines 1 and 2 of the drawing last read

  bool operator==(const FileState&) const = default;
};

// The file state of the one settings instance.
FileState& file_state();

}  // namespace document
