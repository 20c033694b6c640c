#pragma once
// The drawing file (".CDM": a header of 30 lines with the drawing's
// settings, then one line per entity) and its path file (".TPM": one line
// per path element), both CR LF text, Windows-1252 on disk.
//
// Reading parses both files completely into a DrawingContents before
// anything is touched, so a file that cannot be read leaves the current
// drawing, its paths and its name as they were.  Saving replaces both files
// as one (platform::replace_files_together), and reading first completes a
// save of them that a crash stopped, so that a drawing is never read with
// the paths of another save.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/errors.h"

namespace document {

// A file that is not a drawing or path file as written by this program
// (numbered as the runtime numbers such failures: 62 a file that ends
// early, 13 a value of the wrong kind).
struct DrawingFileError : support::VbError {
  DrawingFileError(int32_t number, const std::string& description, int line_number = 0)
      : support::VbError(number, "Ferrowen", description), line(line_number) {}
  int line;  // the line found wrong (1 the first), 0 when no one line is
};

// Everything one drawing file and its path file carry.
struct DrawingContents {
  struct Entity {
    int32_t sgtype = 0;
    int16_t pen = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
  };
  struct PathRow {
    int16_t pstype = 0;
    int32_t psattr = 0;
    float psx0 = 0, psy0 = 0, psx1 = 0, psy1 = 0, psxc = 0, psyc = 0, psz = 0, psfeed = 0;
  };
  // Header, in line order.
  std::string fileversion, drawingkind;
  int16_t xorigin = 0, yorigin = 0, zorigin = 0;
  std::string unitsofmeasure;
  float visualgrid = 0;
  int16_t visualgridf = 0;
  float cursorgrid = 0;
  int16_t cursorgridf = 0;
  float xstartpos = 0, ystartpos = 0, zstartpos = 0;
  float xchange = 0, ychange = 0, zchange = 0;
  float minimumroughingclearance = 0, toolspacing = 0, finaldepth = 0, startdepth = 0, zcutperpass = 0;
  float minimumzfinish = 0, roughingfeedrate = 0, finishingfeedrate = 0;
  int16_t cuttingmode = 0, selectedtool = 0, autocomments = 0, usingchuck = 0;
  std::string cncoutputpath;
  int16_t endmarkers = 0, parttemplate = 0, tooloutline = 0;
  std::string drawingtitle, designername, drawingrevision, drawingdate, partmaterial;
  float partdimx = 0, partdimy = 0, partdimz = 0;
  float finaldepth2 = 0;  // line 30: the final depth once more

  std::vector<Entity> entities;
  std::vector<PathRow> paths;
};

// The name of the path file beside a drawing file: the file name (never
// its folder) upper-cased with its extension replaced by ".TPM"
// ("parts/Bracket.cdm" -> "parts/BRACKET.TPM", "part.txt" -> "PART.TPM").
std::string path_file_name(const std::string& drawing_file);

// A drawing file's name as it is written and shown: a name ending in
// ".cdm" in any letter case ends in ".CDM", the extension every drawing
// file is given ("Bracket.cdm" -> "Bracket.CDM"); any other name is kept.
std::string drawing_file_name(const std::string& name);

// The drawing file's text (UTF-8, CR LF) of the current tables and
// settings.  The caller has rounded the entities (frmMain::roundall).  An
// entity with a value a drawing does not hold is never written: Open would
// refuse the file; raises kErrBadDocumentFile naming the entity instead.
std::string drawing_file_text();
// The same as the file holds it (Windows-1252).
std::string drawing_file_bytes();
// The path file's text of the current path table ("" when it is empty);
// numbers only, so also the file's bytes.  Refuses a path element with a
// value a drawing does not hold as drawing_file_text refuses an entity.
std::string path_file_text();

// Parses a drawing file's bytes into contents; throws DrawingFileError.
// Header texts are whole lines, so commas in them are kept.  A value of an
// entity outside the range a drawing holds (support::drawing_holds) is
// refused like a value that is no number, and so is a number broken off at
// its point ("2."); a last line without its line end (a file cut short) is
// refused once the lines before it were read.
void parse_drawing_file(std::string_view bytes, DrawingContents& out);
// Parses a path file's bytes into contents.paths, by the same rules for
// every value of a path element; throws DrawingFileError.
void parse_path_file(std::string_view bytes, DrawingContents& out);
// What the user is told of a file that could not be parsed: its name, that
// it is not `kind` ("a drawing"), what is wrong and the line found wrong
// (printable characters only).
std::string not_readable_message(const std::string& file, const char* kind, std::string_view bytes,
                                 const DrawingFileError& e);

// A single in the files' record form: its shortest text that reads back as
// the same single ("0.5", "-1.25", "1E-05").
std::string record_number(float value);

}  // namespace document

namespace document {
// What opening a drawing file that the system would not open tells: the
// file and the reason, "/cnc/PART.CDM cannot be opened: no such file."
// (error_number the errno of the failed open or read).
std::string cannot_open_message(const std::string& file, int error_number);
}  // namespace document

namespace frmMain {
// Which command reads a drawing, for the words of its message when the
// drawing file cannot be opened: Revert's own ("Couldn't revert to saved
// drawing."), or the file named (cannot_open_message) for Open, a recent
// file, a dropped file and the command line.
enum class LoadFor { Open, Revert };

// The other drawings of the folder of drawing `file` (names ending in
// ".CDM" in any letter case) that name its path file: names that differ
// from its own only in letter case.  Bare names, sorted; none: empty.
std::vector<std::string> drawings_naming_path_file(const std::string& file);
inline bool shares_path_file(const std::string& file) { return !drawings_naming_path_file(file).empty(); }

// Whether File > Delete File, deleting drawing `file`, may remove its path
// file where another drawing of the folder names it too: a Yes/No question
// titled "Delete File" (No, the button Enter presses, keeps it).  True
// without a question where no other drawing names it or there is none.
bool may_remove_shared_path_file(const std::string& file);

// Whether a save asks before it changes a path file that another drawing
// of the folder names too (may_change_shared_path_file), or its caller has
// asked already.
enum class SharedPaths { Ask, Agreed };

// Where another drawing of the drawing file's folder names the same path
// file (PLATE.CDM and plate.cdm both name PLATE.TPM), whether a save of
// `file` may replace, write or remove that path file: a Yes/No question
// titled `title` names the file, whose it is besides and what the save
// would do to it (No, the button Enter presses, saves nothing).  True
// without a question where no other drawing names it, where the save
// leaves it as it is (no file and no paths, or the same bytes again).
bool may_change_shared_path_file(const std::string& file, const std::string& title);

// Writes drawingdir + currentfile and its path file (a drawing without
// paths removes an old path file), through their links only where they
// lead to one drawing's own pair (X.CDM and the X.TPM beside it); any
// other link is replaced by the file itself.  Where another drawing of the
// folder names the same path file, it asks first (titled "Save") unless
// `shared` says its caller asked; a No writes nothing and returns false.
// Errors are reported; the drawing then
// stays "changed" (a save that fails once both new files are on the disk
// is completed by the next open or save of the drawing).  Returns true
// when both files were written.
bool save_Drawing(SharedPaths shared = SharedPaths::Ask);
// Reads selecteddir + selectedname and its path file into the tables and
// settings, after completing a save of them that a crash stopped.  On any
// failure the user is told and nothing changes; a drawing or path file
// that is no plain file (a pipe, a device, a folder) or too large for one
// is refused unread.  A path file that is a link Save will not follow (to
// another drawing's path file) is told: its paths were read from there; so
// is a path file that another drawing of the folder names too.  A path
// file that cannot be read (a link loop, no permission, no plain file) is
// told as a drawing file is, in a box titled with the command ("Open",
// "Revert to Saved"), never as an error report.  A header setting beyond
// the range a drawing holds (a stock size, grid, position, clearance,
// depth or feed an earlier build let through) is not taken: the drawing
// opens, that setting keeps its value, and the user is told which, by line.
// Returns true when the drawing was read.
bool load_Drawing(LoadFor command = LoadFor::Open);
// True when the drawing changed since it was created, read or saved: the
// saved flag is clear, or a non-zero entity or path count differs from
// its count at that moment.
bool drawing_changed();
}  // namespace frmMain
