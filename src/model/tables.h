#pragma once
// The document: the drawing table and the path table, held as column
// stores (one growable array per field, rows 1..count live, row 0 never
// live, rows above the count stale), the path-group bookkeeping and the
// drawing's saved flag.  One process-wide instance, reached through
// model::tables().
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

// Entity types (sgtype).
enum SegmentTypeCode : int32_t { SEG_LINE = 1, SEG_CW_ARC = 2, SEG_CCW_ARC = 3, SEG_CIRCLE = 5, SEG_RECT = 6 };
// Path element types (pstype): 1 a line, 2 and 3 arcs, and the machine
// cycles.  A cycle's type is the number its text gives (two characters, so
// at most 99), and the program writes every number above 20 as a cycle
// line: those are the cycles, G73 to G78 as much as G81.  One rule decides
// everywhere whether a row is a cycle (path_is_cycle): a line or arc holds
// its centre in psxc, psyc, a cycle its peck depth and its dwell, which are
// never moved, mirrored or scaled as a point.
enum PathTypeCode : int16_t {
  PATH_LINE = 1,
  PATH_CW_ARC = 2,
  PATH_CCW_ARC = 3,
  PATH_FIRST_CYCLE = 21,
  // The cycle that runs from its start to its end (placed by a click, from
  // the marker point to the point clicked); every other one stands at one
  // position.
  PATH_SLOT_CYCLE = 79,
  PATH_LAST_CYCLE = 99
};
constexpr bool path_is_cycle(int32_t type) { return type >= PATH_FIRST_CYCLE && type <= PATH_LAST_CYCLE; }
// The types a path element can have: a line, an arc or a machine cycle.
// Types 0 and 4 to 20 are none: the program never writes them.
constexpr bool path_type_known(int32_t type) {
  return (type >= PATH_LINE && type <= PATH_CCW_ARC) || path_is_cycle(type);
}
// The cycles that work at the one hole they stand at (drilling, tapping,
// boring: G73 to G78 and G80 to G89), which a click at the hole finds.
constexpr bool path_cycle_at_hole(int32_t type) { return (type >= 73 && type <= 78) || (type >= 80 && type <= 89); }

// Highest row a count may reach (the counts are 16-bit in every file and
// dialog that shows them).
constexpr int kMaxRows = 32767;
// Start-up size of every array: rows 0..10.
constexpr int kInitialRows = 11;

struct Tables {
  // Drawing table (DrawingSegment), live rows 1..segcount.
  std::vector<int32_t> sgtype = std::vector<int32_t>(kInitialRows);
  std::vector<int16_t> sgattr = std::vector<int16_t>(kInitialRows);
  std::vector<float> x0 = std::vector<float>(kInitialRows), y0 = std::vector<float>(kInitialRows);
  std::vector<float> x1 = std::vector<float>(kInitialRows), y1 = std::vector<float>(kInitialRows);
  std::vector<float> xc = std::vector<float>(kInitialRows), yc = std::vector<float>(kInitialRows);
  int16_t segcount = 0;
  bool seg_grown_once = false;  // the first growth always re-dimensions

  // Path table (PathSegment), live rows 1..pathcount in cutting order.
  // psattr is held in 32 bits so that high group numbers never wrap into the
  // "selected" range; files keep the same values.
  std::vector<int16_t> pstype = std::vector<int16_t>(kInitialRows);
  std::vector<int32_t> psattr = std::vector<int32_t>(kInitialRows);
  std::vector<float> psx0 = std::vector<float>(kInitialRows), psy0 = std::vector<float>(kInitialRows);
  std::vector<float> psx1 = std::vector<float>(kInitialRows), psy1 = std::vector<float>(kInitialRows);
  std::vector<float> psxc = std::vector<float>(kInitialRows), psyc = std::vector<float>(kInitialRows);
  std::vector<float> psz = std::vector<float>(kInitialRows), psfeed = std::vector<float>(kInitialRows);
  std::vector<int16_t> psvisible = std::vector<int16_t>(kInitialRows);
  int16_t pathcount = 0;

  // Names of the path groups by group number (index 0 unused); memory only.
  std::vector<std::string> psgroupname = std::vector<std::string>(kInitialRows);

  // Path-group bookkeeping (not persisted).
  int16_t pathinsertmode = 0;    // 1 before, 2 after current group, 3 (or 0) after all
  int16_t currentpathgroup = 0;
  int16_t newpathgroup = 0;
  int16_t lastpathgroup = 0;

  // -1 while unchanged since last new/open/save; counts at that moment.
  int16_t drawingsaved = -1;
  int16_t savedsegcount = 0;
  int16_t savedpathcount = 0;
};

// The one instance (reset by support::reset_all_module_data()).
Tables& tables();

// The tool chest: 100 slots (index 0..99) held as one fixed array per field.
constexpr int kToolSlots = 100;
struct ToolTable {
  std::array<std::string, kToolSlots> toolname{};
  std::array<float, kToolSlots> toolradius{};
  std::array<int32_t, kToolSlots> toolpathcolor{};
  std::array<int16_t, kToolSlots> toolflutes{};
  std::array<int16_t, kToolSlots> toolmilltype{};
  std::array<std::string, kToolSlots> toolmaterial{};
  std::array<float, kToolSlots> spindlespeed{};
  std::array<float, kToolSlots> recspindlespeed{};
  std::array<std::string, kToolSlots> feedratetext{};
  std::array<float, kToolSlots> cuttingspeed{};
  int16_t selectedtool = 0;  // negative: no tool selected
};

ToolTable& tools();

}  // namespace model
