#pragma once
// The process-wide settings: the current drawing's title block and stock,
// how it is machined, how its CNC program is written, how it is shown and
// how the cursor snaps, the setup layer that every new drawing copies, the
// post-processor and configuration values, the number patterns, the view
// and the document's file state.  One plain struct, one instance, reached
// through document::settings().
//
// Types follow the house rules: 16-bit Integer -> int16_t, Single -> float,
// Boolean -> int16_t with -1 for true and 0 for false, "Variant holding a
// number" -> double.  Everything starts at 0, 0.0, false or "" unless a
// start value is written here.
//
// The drawing's saved flag and the counts at the last save live with the
// tables (model::Tables::drawingsaved, savedsegcount, savedpathcount); the
// selected tool lives with the tool chest (model::ToolTable::selectedtool).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {
struct ToolTable;
}

namespace document {

// Display colour slots of setupcolors (slot 0 unused).
enum ColorSlot : int {
  COLOR_BACKGROUND = 1, COLOR_STOCK = 2, COLOR_DRAW = 3, COLOR_SELECT = 4,
  COLOR_VERIFIED = 5, COLOR_GRID = 6, COLOR_MARKER = 7
};

struct Settings {
  // --- Title block and stock (working values) ---------------------------
  std::string drawingtitle;
  std::string designername;
  std::string drawingrevision;
  std::string drawingdate;          // "MM-DD-YYYY"
  std::string partmaterial;
  std::string parthardness;
  std::string materialcondition;
  std::string materialcategory;
  int16_t roundstock = 0;
  float partdimx = 0, partdimy = 0, partdimz = 0;
  std::string unitsofmeasure;       // "M" millimetres; anything else inches
  int16_t xorigin = 0;              // OriginCode
  int16_t yorigin = 0;
  int16_t zorigin = -1;             // always -1: the stock lies below Z zero

  // --- Setup layer: filled by the setup reader, copied by applydefaults --
  std::string defaultdrawingtitle;
  std::string defaultdesignername;
  std::string defaultdrawingrevision;
  std::string defaultpartmaterial;
  float defaultpartdimx = 0, defaultpartdimy = 0, defaultpartdimz = 0;
  std::string defaultunits;
  double defaultxorigin = 0, defaultyorigin = 0, defaultzorigin = 0;
  float defaultvisualgrid = 0;
  double defaultvisualgridf = 0;
  float defaultcursorgrid = 0;
  double defaultcursorgridf = 0;

  // --- Machining --------------------------------------------------------
  float finaldepth = 0;
  float startdepth = 0;
  float zcutperpass = 0;
  float minimumzfinish = 0;
  float minimumroughingclearance = 0;
  float roughingfeedrate = 0;
  float finishingfeedrate = 0;
  float zplungerate = 0;
  int16_t cuttingmode = 0;          // CuttingMode
  int16_t pocketingstyle = 0;       // PocketingStyle
  int16_t lathestylepocketing = 0;
  int16_t cutwidthtype = 0;         // 1 percentage is the input, 2 distance
  float toolspacing = 0;            // percent of the tool diameter
  float toolspacingdistance = 0;
  float pocketdistancefromcenter = 0;
  int16_t gougeavoidance = 0;
  int16_t connectpocketingpaths = 0;
  int16_t autoplacefinishpath = 0;
  float aperture = 0.0001f;         // coincidence tolerance (setup key "tolerence")
  int16_t leadinpath = 0;
  int16_t leadinarc = 0;
  float leadinlength = 0;
  int16_t leadinangle = 0;          // degrees
  int16_t finishpasses = 1;         // not kept in any file; one pass until Finishing Path Options says more

  // --- CNC program --------------------------------------------------------
  float xstartpos = 0, ystartpos = 0, zstartpos = 0;
  float xchange = 0, ychange = 0, zchange = 0;
  int16_t usingchuck = 0;           // WorkHold; non-zero = magnetic chuck
  int16_t autocomments = 0;         // 0 or 1
  int16_t userparamforarcs = 0;
  std::string cncoutputpath;        // folder of CNC programs

  // --- Post-processor values (read by frmMain::load_xsetup) --------------
  std::string headertext;
  std::string trailertext;
  std::string commentchr;
  int16_t abscenter = 0;
  int16_t forcexyz = 0;
  int16_t forceijk = 0;
  std::string axismap = "XYZIJK";

  // --- Number patterns -----------------------------------------------------
  std::string inchreadoutformat = "##0.0000";
  std::string mmreadoutformat = "####0.0000";
  std::string inchcncformat = "##0.0####";   // replaced by the post-processor's INFORMAT
  std::string mmcncformat = "####0.0###";    // replaced by MMFORMAT
  std::string numformat;            // lengths in dialogs (set_num_formats)
  std::string coordformat;          // status-bar read-out
  std::string cncformat;            // CNC program coordinates
  float unitfactor = 0;             // factor of the last unit conversion

  // --- Configuration file ---------------------------------------------------
  std::string oemname;              // product title in CNC program headers
  std::string oemcompany;

  // --- Machine cycles (only the setup file sets them) -----------------------
  int16_t cyclecount = 0;           // arrays hold elements 0..cyclecount-1
  std::vector<std::string> cycletext;
  std::vector<float> cyclefinaldepth;
  std::vector<float> cycleincrdepth;
  std::vector<float> cycledwell;
  std::vector<float> cyclefeedrate;

  // --- Display switches and colours -----------------------------------------
  int16_t endmarkers = 0;           // 0 or 1
  int16_t parttemplate = 0;
  int16_t tooloutline = 0;
  int16_t showtoolpaths = 0;
  std::array<int16_t, 8> setupcolors{};  // QBColorIndex by ColorSlot, slot 0 unused
  // Working colours (copied from setupcolors by set_display_colors).
  int32_t backgroundcolor = 0, stockcolor = 0, drawcolor = 0, selectcolor = 0;
  int32_t verifiedcolor = 0, gridcolor = 0, markercolor = 0;

  // --- Grids and object snap -------------------------------------------------
  float visualgrid = 0;             // spacing of the displayed grid
  int16_t visualgridf = 0;          // displayed grid on (0 or 1)
  float cursorgrid = 0;             // snap spacing
  int16_t cursorgridf = 0;          // snap on (0 or 1)
  int16_t osnapenabled = 0;
  std::array<int16_t, 7> osnapfeatures{};  // OSnapFeature 0..6
  std::array<int16_t, 7> osnapactive{};
  float osnapfactor = 0.1f;

  // --- View (never stored in a file) ------------------------------------------
  float viewcenterx = 0, viewcentery = 0;
  float viewsize = 0;
  float aspectx = 0, aspecty = 0;
  float fullviewsize = 0;
  float fullviewcenterx = 0, fullviewcentery = 0;
  float zoomfactor = 0;
  int32_t picwidth = 0, picheight = 0;  // pixels (32 bits: wide windows pass 32767)
  float viewscalex = 0, viewscaley = 0;
  // The screen's twips per pixel across and down (15 on a 96 dpi screen);
  // the display sets them from the screen it shows the drawing on.
  float twipsperpixelx = 15, twipsperpixely = 15;

  // --- Document and file state -------------------------------------------------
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

  bool operator==(const Settings&) const = default;
};

// The one instance (reset by support::reset_all_module_data()).
Settings& settings();

// The radius the step-over pair is worked out with: that of the tool in use
// (tools.selectedtool).  Nothing without a valid tool or for a radius of 0
// or less, where neither value follows from the other: the pair then stays
// as it is.
std::optional<float> step_over_radius(const model::ToolTable& tools);

// Keeps the finishing step-over pair in step with the tool in use: a
// missing kind (cutwidthtype 0) becomes 1; then, with a step_over_radius r,
// percent (1) gives toolspacingdistance = RoundTo(2r x toolspacing / 100, 4)
// and distance (2) gives toolspacing = RoundTo(toolspacingdistance / 2r x
// 100, 2).
void derive_step_over(Settings& s, const model::ToolTable& tools);

}  // namespace document
