#include "document/setup.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/text_io.h"
#include "document/tools_in_use.h"
#include "document/units.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/file_dialogs.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"

namespace document {

SetupHooks& setup_hooks() {
  static SetupHooks hooks;
  return hooks;
}

void set_after_setup_read(std::function<void()> load_xsetup) {
  setup_hooks().load_xsetup = std::move(load_xsetup);
}

namespace {

// The most of each file read: a setup with every tool slot and cycle is a
// few dozen kilobytes, the defaults and configuration files a few lines.
constexpr platform::ReadLimit kSetupRead{1u << 20, "a setup file"};
constexpr platform::ReadLimit kDefaultsRead{64u << 10, "a defaults file"};
constexpr platform::ReadLimit kConfigRead{64u << 10, "a configuration file"};

template <class F, class... A>
void call_hook(const F& hook, A... args) {
  if (hook) hook(args...);
}

// ---- value forms ------------------------------------------------------------
// Number form: Str$ (a leading blank when not negative).  Plain form: the
// same digits without the blank.  Truth values "True"/"False".  A switch
// " 1"/" 0".
std::string num(float v) { return vb::Str(v); }
std::string num(int16_t v) { return vb::Str(static_cast<float>(v)); }
std::string num32(int32_t v) { return vb::StrD(static_cast<double>(v)); }
std::string plain(float v) { return vb::CStr(v); }
std::string plain(int16_t v) { return vb::CStr(static_cast<float>(v)); }
std::string truth(int16_t v) { return v != 0 ? "True" : "False"; }
std::string switch_text(int16_t v) { return v != 0 ? " 1" : " 0"; }

std::string replace_all(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

// ---- value readers (throw a reason text on a bad value) -----------------------
struct BadValue {
  std::string reason;
};

// The number a value starts with ("0.5 in" reads 0.5).  A value that
// starts with none is refused: read as 0, it would reach a program as a
// depth, a feed or a size nobody set.
double read_leading(const std::string& v) {
  const auto d = vb::LeadingNumber(v);
  if (!d) throw BadValue{"not a number"};
  return *d;
}

float read_single(const std::string& v) {
  double d = read_leading(v);
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw BadValue{"number out of range"};
  return static_cast<float>(d);
}

// A value the drawing takes in: a length (a position, a depth, a
// clearance, a grid, the stock, a tool's radius), a feed, or a cycle's
// value, all of which reach the drawing, its path elements or its view.
// Each is held within the drawing's range, as the drawing and path files
// hold theirs.
float read_length(const std::string& v) {
  const double d = read_leading(v);
  if (!support::drawing_holds(d)) throw BadValue{support::outside_drawing_range()};
  return static_cast<float>(d);
}

// Whole numbers round halves to even.
int16_t read_int16(const std::string& v) {
  try {
    return vb::CInt(read_leading(v));
  } catch (const std::overflow_error&) {
    throw BadValue{"whole number out of range (-32768 to 32767)"};
  }
}

int32_t read_int32(const std::string& v) {
  try {
    return vb::CLng(read_leading(v));
  } catch (const std::overflow_error&) {
    throw BadValue{"whole number out of range (-2147483648 to 2147483647)"};
  }
}

// An origin code or a grid switch of the setup layer: kept as the number
// read, and made a whole number when a new drawing takes it
// (frmMain::applydefaults), so it must round to one.
double read_whole(const std::string& v) {
  const double d = read_leading(v);
  (void)read_int16(v);
  return d;
}

// A display colour: a number of the 16-colour palette.
int16_t read_color(const std::string& v) {
  const int16_t c = read_int16(v);
  if (c < 0 || c > 15) throw BadValue{"a colour is a number from 0 to 15"};
  return c;
}

// "I" (inches) or "M" (millimetres) in any letter case; empty counts as
// inches, as a setup written before any units were set holds it.  Any
// other text would be taken for inches, whatever it meant.
std::string read_units(const std::string& v) {
  const std::string u = vb::UCase(v);
  if (!u.empty() && u != "I" && u != "M") throw BadValue{"the units are I (inches) or M (millimetres)"};
  return u;
}

// "True", "False" in any letter case, or a number (non-zero is true).
int16_t read_truth(const std::string& v) {
  std::string t = vb::LCase(vb::Trim(v));
  if (t == "true") return -1;
  if (t == "false") return 0;
  if (!t.empty()) {
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str() + t.size()) return d != 0 ? -1 : 0;
  }
  throw BadValue{"not a truth value (True or False)"};
}

int16_t read_switch(const std::string& v) { return v == "1" ? 1 : 0; }

// ---- the items of the setup file ----------------------------------------------
using model::ToolTable;

struct Item {
  const char* key;
  std::string (*write)(const Settings&, const ToolTable&);
  void (*read)(Settings&, ToolTable&, const std::string&);
};

#define NUM(key, field)                                                                 \
  {                                                                                     \
    key, [](const Settings& s, const ToolTable&) { return num(s.field); },              \
        [](Settings& s, ToolTable&, const std::string& v) { s.field = read_length(v); } \
  }
#define NUM_INTO(key, field, layer, conv)                                        \
  {                                                                              \
    key, [](const Settings& s, const ToolTable&) { return num(s.field); },       \
        [](Settings& s, ToolTable&, const std::string& v) { s.layer = conv(v); } \
  }
#define WHOLE(key, field)                                                              \
  {                                                                                    \
    key, [](const Settings& s, const ToolTable&) { return num(s.field); },             \
        [](Settings& s, ToolTable&, const std::string& v) { s.field = read_int16(v); } \
  }
#define TEXT(key, field)                                                   \
  {                                                                        \
    key, [](const Settings& s, const ToolTable&) { return s.field; },      \
        [](Settings& s, ToolTable&, const std::string& v) { s.field = v; } \
  }
#define TEXT_INTO(key, field, layer)                                       \
  {                                                                        \
    key, [](const Settings& s, const ToolTable&) { return s.field; },      \
        [](Settings& s, ToolTable&, const std::string& v) { s.layer = v; } \
  }
#define TRUTH(key, field)                                                              \
  {                                                                                    \
    key, [](const Settings& s, const ToolTable&) { return truth(s.field); },           \
        [](Settings& s, ToolTable&, const std::string& v) { s.field = read_truth(v); } \
  }
#define PLAIN(key, field, conv)                                                  \
  {                                                                              \
    key, [](const Settings& s, const ToolTable&) { return plain(s.field); },     \
        [](Settings& s, ToolTable&, const std::string& v) { s.field = conv(v); } \
  }
#define SWITCH(key, field)                                                              \
  {                                                                                     \
    key, [](const Settings& s, const ToolTable&) { return switch_text(s.field); },      \
        [](Settings& s, ToolTable&, const std::string& v) { s.field = read_switch(v); } \
  }
#define COLOR(key, slot)                                                                           \
  {                                                                                                \
    key, [](const Settings& s, const ToolTable&) { return num(s.setupcolors[slot]); },             \
        [](Settings& s, ToolTable&, const std::string& v) { s.setupcolors[slot] = read_color(v); } \
  }

// The 64 lines in the order they are written.
const std::vector<Item>& main_items() {
  static const std::vector<Item> items = {
      NUM_INTO("x origin", xorigin, defaultxorigin, read_whole),
      NUM_INTO("y origin", yorigin, defaultyorigin, read_whole),
      NUM_INTO("z origin", zorigin, defaultzorigin, read_whole),
      TEXT_INTO("drawing title", drawingtitle, defaultdrawingtitle),
      TEXT_INTO("designer name", designername, defaultdesignername),
      TEXT_INTO("drawing revision", drawingrevision, defaultdrawingrevision),
      // Commas of the material are stored as "|".
      {"part material",
       [](const Settings& s, const ToolTable&) { return replace_all(s.partmaterial, ',', '|'); },
       [](Settings& s, ToolTable&, const std::string& v) {
         s.defaultpartmaterial = replace_all(v, '|', ',');
       }},
      TEXT("part hardness", parthardness),
      TEXT("material condition", materialcondition),
      TEXT("material category", materialcategory),
      {"round stock", [](const Settings& s, const ToolTable&) { return truth(s.roundstock); },
       [](Settings& s, ToolTable&, const std::string& v) { s.roundstock = read_truth(v); }},
      NUM_INTO("part dim x", partdimx, defaultpartdimx, read_length),
      NUM_INTO("part dim y", partdimy, defaultpartdimy, read_length),
      NUM_INTO("part dim z", partdimz, defaultpartdimz, read_length),
      NUM("final depth", finaldepth),
      NUM("x start pos", xstartpos),
      NUM("y start pos", ystartpos),
      NUM("z start pos", zstartpos),
      NUM("x change", xchange),
      NUM("y change", ychange),
      NUM("z change", zchange),
      NUM("minimum roughing clearance", minimumroughingclearance),
      // A share of the tool's diameter, not a length: what it gives, the
      // step-over distance, is held to the drawing's range once both are
      // read (a distance typed for a small tool is a large percentage).
      NUM_INTO("tool spacing", toolspacing, toolspacing, read_single),
      NUM("tool spacing distance", toolspacingdistance),
      NUM("final depth", finaldepth),
      NUM("start depth", startdepth),
      NUM("z cut per pass", zcutperpass),
      NUM("minimum z finish", minimumzfinish),
      NUM("roughing feedrate", roughingfeedrate),
      NUM("finishing feedrate", finishingfeedrate),
      NUM("z plunge rate", zplungerate),
      WHOLE("cutting mode", cuttingmode),
      WHOLE("pocketing style", pocketingstyle),
      TRUTH("lathe style pocketing", lathestylepocketing),
      WHOLE("cut width type", cutwidthtype),
      TRUTH("gouge avoidance", gougeavoidance),
      TRUTH("connect pocketing paths", connectpocketingpaths),
      NUM("pocket distance from center", pocketdistancefromcenter),
      TRUTH("auto place finish path", autoplacefinishpath),
      PLAIN("tolerence", aperture, read_length),
      TRUTH("use r-param for arcs", userparamforarcs),
      TRUTH("lead in path", leadinpath),
      TRUTH("lead in arc", leadinarc),
      PLAIN("lead in length", leadinlength, read_length),
      PLAIN("lead in angle", leadinangle, read_int16),
      {"selected tool", [](const Settings&, const ToolTable& t) { return num(t.selectedtool); },
       [](Settings&, ToolTable& t, const std::string& v) { t.selectedtool = read_int16(v); }},
      SWITCH("auto comments", autocomments),
      SWITCH("using chuck", usingchuck),
      {"cnc output path", [](const Settings& s, const ToolTable&) { return s.cncoutputpath; },
       [](Settings& s, ToolTable&, const std::string& v) { s.cncoutputpath = vb::LCase(v); }},
      SWITCH("end markers", endmarkers),
      SWITCH("part template", parttemplate),
      SWITCH("tool outline", tooloutline),
      NUM_INTO("visual grid", visualgrid, defaultvisualgrid, read_length),
      NUM_INTO("visual grid f", visualgridf, defaultvisualgridf, read_whole),
      NUM_INTO("cursor grid", cursorgrid, defaultcursorgrid, read_length),
      NUM_INTO("cursor grid f", cursorgridf, defaultcursorgridf, read_whole),
      // The units every value of the file is in, as the program counts
      // them: only "M" is millimetres, so any other text (a lower-case
      // "m", a letter a drawing file brought) is written "I", which the
      // reader takes for what the values are.  None stays none (inches).
      {"units of measure",
       [](const Settings& s, const ToolTable&) -> std::string {
         return s.unitsofmeasure.empty() || s.unitsofmeasure == "M" ? s.unitsofmeasure : "I";
       },
       [](Settings& s, ToolTable&, const std::string& v) {
         s.defaultunits = s.unitsofmeasure = read_units(v);
       }},
      COLOR("background color", COLOR_BACKGROUND),
      COLOR("stock color", COLOR_STOCK),
      COLOR("draw color", COLOR_DRAW),
      COLOR("select color", COLOR_SELECT),
      COLOR("verified color", COLOR_VERIFIED),
      COLOR("grid color", COLOR_GRID),
      COLOR("marker color", COLOR_MARKER),
  };
  return items;
}

#undef NUM
#undef NUM_INTO
#undef WHOLE
#undef TEXT
#undef TEXT_INTO
#undef TRUTH
#undef PLAIN
#undef SWITCH
#undef COLOR

// Lines of a machine-cycle block after "cycle #" (element i).
struct IndexedItem {
  const char* key;
  std::string (*write)(const Settings&, const ToolTable&, int);
  void (*read)(Settings&, ToolTable&, int, const std::string&);
};

const std::vector<IndexedItem>& cycle_items() {
  static const std::vector<IndexedItem> items = {
      {"cycle text", [](const Settings& s, const ToolTable&, int i) { return s.cycletext[i]; },
       [](Settings& s, ToolTable&, int i, const std::string& v) { s.cycletext[i] = v; }},
      {"cycle final depth",
       [](const Settings& s, const ToolTable&, int i) { return num(s.cyclefinaldepth[i]); },
       [](Settings& s, ToolTable&, int i, const std::string& v) { s.cyclefinaldepth[i] = read_length(v); }},
      {"cycle incr depth",
       [](const Settings& s, const ToolTable&, int i) { return num(s.cycleincrdepth[i]); },
       [](Settings& s, ToolTable&, int i, const std::string& v) { s.cycleincrdepth[i] = read_length(v); }},
      {"cycle dwell", [](const Settings& s, const ToolTable&, int i) { return num(s.cycledwell[i]); },
       [](Settings& s, ToolTable&, int i, const std::string& v) { s.cycledwell[i] = read_length(v); }},
      {"cycle feedrate", [](const Settings& s, const ToolTable&, int i) { return num(s.cyclefeedrate[i]); },
       [](Settings& s, ToolTable&, int i, const std::string& v) { s.cyclefeedrate[i] = read_length(v); }},
  };
  return items;
}

// Lines of a tool block after "tool #" (slot i).
const std::vector<IndexedItem>& tool_items() {
  static const std::vector<IndexedItem> items = {
      {"tool name", [](const Settings&, const ToolTable& t, int i) { return t.toolname[i]; },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.toolname[i] = vb::LCase(v); }},
      // Written in the units the file names ("units of measure", the
      // drawing's), which the chest's own units may not be.
      {"tool radius",
       [](const Settings& s, const ToolTable& t, int i) {
         return num(t.toolradius[i] * units_factor(s.defaultunits, s.unitsofmeasure));
       },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.toolradius[i] = read_length(v); }},
      {"tool path color",
       [](const Settings&, const ToolTable& t, int i) { return num32(t.toolpathcolor[i]); },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.toolpathcolor[i] = read_int32(v); }},
      {"tool material", [](const Settings&, const ToolTable& t, int i) { return t.toolmaterial[i]; },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.toolmaterial[i] = v; }},
      {"tool milltype", [](const Settings&, const ToolTable& t, int i) { return num(t.toolmilltype[i]); },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.toolmilltype[i] = read_int16(v); }},
      {"tool number of flutes",
       [](const Settings&, const ToolTable& t, int i) { return num(t.toolflutes[i]); },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.toolflutes[i] = read_int16(v); }},
      {"feed rate", [](const Settings&, const ToolTable& t, int i) { return t.feedratetext[i]; },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.feedratetext[i] = v; }},
      {"spindle speed", [](const Settings&, const ToolTable& t, int i) { return num(t.spindlespeed[i]); },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.spindlespeed[i] = read_single(v); }},
      {"recommended spindle speed",
       [](const Settings&, const ToolTable& t, int i) { return num(t.recspindlespeed[i]); },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.recspindlespeed[i] = read_single(v); }},
      {"cutting speed", [](const Settings&, const ToolTable& t, int i) { return num(t.cuttingspeed[i]); },
       [](Settings&, ToolTable& t, int i, const std::string& v) { t.cuttingspeed[i] = read_single(v); }},
  };
  return items;
}

// Every key the reader knows, lower case.
enum class KeyKind { Main, CycleNumber, Cycle, ToolNumber, Tool };
struct KeyInfo {
  KeyKind kind;
  const void* item;
};

const std::map<std::string, KeyInfo, std::less<>>& known_keys() {
  static const auto keys = [] {
    std::map<std::string, KeyInfo, std::less<>> m;
    for (const auto& it : main_items()) m[it.key] = {KeyKind::Main, &it};
    for (const auto& it : cycle_items()) m[it.key] = {KeyKind::Cycle, &it};
    for (const auto& it : tool_items()) m[it.key] = {KeyKind::Tool, &it};
    m["cycle #"] = {KeyKind::CycleNumber, nullptr};
    m["tool #"] = {KeyKind::ToolNumber, nullptr};
    return m;
  }();
  return keys;
}

// One "key = value" line: false when it holds no "=".  A line that starts
// (after blanks) with a double quote runs to the closing quote.
bool split_item(std::string_view line, std::string& key, std::string& value) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    line = line.substr(0, line.find('"'));
  }
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = vb::LCase(vb::Trim(line.substr(0, eq)));
  value = vb::Trim(line.substr(eq + 1));
  return true;
}

// The path the setup is read from: where load_setup found it.
std::string setup_read_path() {
  const auto& s = settings();
  return s.setupdir + s.setupname;
}
// The path the setup is written to: always the program folder.
std::string setup_write_path() {
  const auto& s = settings();
  return s.programdir + s.setupname;
}

// The user chose to keep the tool chest in use: nothing of the setup was read.
struct SetupNotLoaded {};

// The setup was not taken because the open drawing, or a value the file
// leaves out, would leave the drawing's range in the file's units: the
// file itself may be sound, and is not refused for it.  What the user is
// told.
struct SetupNotConverted {
  std::string message;
};

// The names of the setup in use, kept across a read that may be refused.
struct SetupNames {
  std::string file, dir, name;
};
SetupNames setup_names() {
  const auto& s = settings();
  return {s.setupfilename, s.setupdir, s.setupname};
}
void restore(const SetupNames& n) {
  auto& s = settings();
  s.setupfilename = n.file;
  s.setupdir = n.dir;
  s.setupname = n.name;
}

// Whether the stock, the setup layer's stock and grids and the tool radii,
// which a setup read in other units converts where the file leaves them
// out, lie within the drawing's range.
bool converted_values_held(const Settings& s, const ToolTable& t) {
  for (float v : {s.partdimx, s.partdimy, s.partdimz, s.defaultpartdimx, s.defaultpartdimy, s.defaultpartdimz,
                  s.defaultvisualgrid, s.defaultcursorgrid})
    if (!support::drawing_holds(v)) return false;
  for (float r : t.toolradius)
    if (!support::drawing_holds(r)) return false;
  return true;
}

// A line of a setup the reader refuses: its index (none for what the
// lines give together) and why.
struct BadLine {
  std::optional<size_t> line;
  std::string reason;
};

// Whether the reader is loading a file (window events run between its
// lines, an unknown key is told) or holding the writer's own lines to what
// it would take.
enum class ReadAs { Loading, Checking };

// Reads the "key = value" lines into s and t as a setup read takes them:
// the machine cycles are the lines' alone, a tool slot the lines do not
// name keeps what it held.  Then the settings that follow from others and
// the fallbacks (the step-over pair with the tool in use, in the lines'
// units; the tolerance's floor).  Throws BadLine for a value the program
// cannot apply, and for a step-over distance beyond the drawing's range.
void read_items(const std::vector<std::string>& lines, Settings& s, ToolTable& t, ReadAs mode) {
  s.cyclecount = 0;
  s.cycletext.clear();
  s.cyclefinaldepth.clear();
  s.cycleincrdepth.clear();
  s.cycledwell.clear();
  s.cyclefeedrate.clear();
  int tool_slot = 0;
  int cycle = 0;
  // Where the step-over percentage was read, for a distance it gives that
  // the drawing cannot hold.
  std::optional<size_t> spacing_line;

  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    std::string key, value;
    if (!split_item(line, key, value)) continue;
    if (key == "tool spacing") spacing_line = n;
    if (mode == ReadAs::Loading) support::ui().process_events();
    auto found = known_keys().find(key);
    if (found == known_keys().end()) {
      if (mode == ReadAs::Loading)
        support::msg_box("Unknown setup file entry: \n" + line + "\n\nPress OK to continue loading.");
      else
        throw BadLine{n, "not a setup entry"};
      continue;
    }
    try {
      const KeyInfo& info = found->second;
      switch (info.kind) {
        case KeyKind::Main:
          static_cast<const Item*>(info.item)->read(s, t, value);
          break;
        case KeyKind::ToolNumber:
          tool_slot = read_int16(value) - 1;
          break;
        case KeyKind::Tool:
          if (tool_slot < 0 || tool_slot >= model::kToolSlots)
            throw BadValue{"tool number " + std::to_string(tool_slot + 1) + " is not 1 to 100"};
          static_cast<const IndexedItem*>(info.item)->read(s, t, tool_slot, value);
          break;
        case KeyKind::CycleNumber:
          cycle = read_int16(value) - 1;
          if (cycle >= s.cyclecount) {
            s.cyclecount = static_cast<int16_t>(cycle + 1);
            s.cycletext.resize(cycle + 1);
            s.cyclefinaldepth.resize(cycle + 1);
            s.cycleincrdepth.resize(cycle + 1);
            s.cycledwell.resize(cycle + 1);
            s.cyclefeedrate.resize(cycle + 1);
          }
          break;
        case KeyKind::Cycle:
          if (cycle < 0 || cycle >= s.cyclecount)
            throw BadValue{"no machine cycle " + std::to_string(cycle + 1) + " was started with \"cycle #\""};
          static_cast<const IndexedItem*>(info.item)->read(s, t, cycle, value);
          break;
      }
    } catch (const BadValue& bad) {
      throw BadLine{n, bad.reason};
    }
  }

  // Settings that depend on others, and the fallbacks.
  // The lines' tools are in the lines' units, which are the drawing's now.
  derive_step_over(s, t, units_factor(s.defaultunits, s.unitsofmeasure));
  if (s.aperture <= 0) s.aperture = 0.0001f;
  if (!support::drawing_holds(s.toolspacingdistance))
    throw BadLine{spacing_line, "the step-over distance it gives with the tool in use, " +
                                    vb::CStr(s.toolspacingdistance) + ", is " + support::outside_drawing_range()};
}

// ", line 12 (part dim x = 2000000)": where a refused line stands.
std::string where(const BadLine& bad, const std::vector<std::string>& lines) {
  if (!bad.line) return "";
  return ", line " + std::to_string(*bad.line + 1) + " (" + lines[*bad.line] + ")";
}

void read_setup(const std::string& path) {
  TextLines file = read_text_lines(path, kSetupRead);
  // A file with no known setup key at all is not a setup file; say so once
  // instead of complaining about every line of it.
  bool any_known = false;
  // The units the file's values are in: its last "units of measure", else
  // those of the setup in use.
  std::optional<std::string> file_units;
  for (const auto& line : file.lines) {
    std::string key, value;
    if (!split_item(line, key, value)) continue;
    any_known = any_known || known_keys().count(key) > 0;
    if (key == "units of measure") file_units = vb::UCase(value);
  }
  if (!any_known)
    raise_bad_file(file.lines.empty() ? "The setup file " + path + " is empty."
                                      : path + " is not a setup file.");
  if (!file.ends_with_line_end && file.lines.back().find('=') == std::string::npos)
    raise_bad_file("The setup file " + path + " is incomplete: its last line is cut off.");

  Settings s = settings();
  ToolTable t = model::tools();
  // The file's values are in its units: those it names, else (a setup
  // written by hand) those of the setup it replaces.  The open drawing
  // goes into them whole, as the title block's change of units takes it
  // (its entities and paths at the end, when the setup is taken, its
  // settings and stock here), so that it stays the part it is: 4 in
  // across become 101.6 mm, never 4 mm.  What the file does not carry
  // keeps its value, in its units: a setting it leaves out, a tool slot it
  // does not name.
  const std::string units = file_units.value_or(s.defaultunits);
  const float drawing_factor = units_factor(s.unitsofmeasure, units);
  const bool converted = drawing_factor != 1 || units_factor(s.defaultunits, units) != 1;
  const auto refuse_conversion = [&] {
    throw SetupNotConverted{support::beyond_drawing_message(
        std::string("Loading the ") + (units == "M" ? "millimetre" : "inch") + " setup " + path,
        "a coordinate, depth or distance of the open drawing")};
  };
  if (drawing_factor != 1 && !drawing_converts(drawing_factor)) refuse_conversion();
  convert_setup_layer(s, t, units);
  convert_settings(s, units);
  for (float* d : {&s.partdimx, &s.partdimy, &s.partdimz}) *d *= drawing_factor;
  s.osnapenabled = 0;
  s.osnapfactor = 0.1f;
  s.osnapactive.fill(0);
  s.osnapfeatures = {0, -1, -1, -1, -1, -1, 0};
  s.systemparamschanged = 0;
  try {
    read_items(file.lines, s, t, ReadAs::Loading);
  } catch (const BadLine& bad) {
    raise_bad_file("Error in setup file " + path + where(bad, file.lines) + ": " + bad.reason + ".");
  }
  // The values the file left out, converted into its units, are held too,
  // and so is the drawing still (window events ran while it was read).
  if (converted && !converted_values_held(s, t)) refuse_conversion();
  if (drawing_factor != 1 && !drawing_converts(drawing_factor)) refuse_conversion();

  // A tool that placed paths in the drawing changes only when the user says so.
  if (!may_replace_tools_in_use(t, units_factor(s.defaultunits, settings().unitsofmeasure), settings().setupname))
    throw SetupNotLoaded{};

  auto& tables = model::tables();
  const bool drawn = tables.segcount > 0 || tables.pathcount > 0;
  settings() = std::move(s);
  model::tools() = std::move(t);
  if (drawing_factor != 1) {
    convert_drawing_rows(drawing_factor);
    if (drawn) tables.drawingsaved = 0;  // the file holds the old units
  }

  const auto& hooks = setup_hooks();
  call_hook(hooks.set_display_colors);
  call_hook(hooks.load_xsetup);
  call_hook(hooks.update_grid_buttons);
  call_hook(hooks.update_menu_checks);
}

// The lines of the setup file for the settings and the tool chest in use.
std::vector<std::string> setup_lines(const Settings& s, const ToolTable& t) {
  std::vector<std::string> lines;
  for (const auto& it : main_items()) lines.push_back(std::string(it.key) + " =" + it.write(s, t));
  for (int c = 0; c < s.cyclecount; ++c) {
    support::ui().process_events();
    lines.push_back("cycle # =" + num(static_cast<int16_t>(c + 1)));
    for (const auto& it : cycle_items()) lines.push_back(std::string(it.key) + " =" + it.write(s, t, c));
  }
  for (int slot = 0; slot < model::kToolSlots - 1; ++slot) {
    support::ui().process_events();
    if (vb::Trim(t.toolname[slot]).empty()) continue;
    lines.push_back("tool # =" + num(static_cast<int16_t>(slot + 1)));
    for (const auto& it : tool_items()) lines.push_back(std::string(it.key) + " =" + it.write(s, t, slot));
  }
  return lines;
}

// Why the setup file of these lines would not be read back as written:
// where the reader, taking them by its own rules as the next start takes
// them (a chest of the lines' tools alone), would refuse them, or a text
// that runs over a line end and would read as lines of its own.  Nothing
// when they read back.
std::optional<std::string> read_back_refusal(const std::vector<std::string>& lines) {
  for (size_t n = 0; n < lines.size(); ++n)
    if (lines[n].find_first_of("\r\n") != std::string::npos)
      return "line " + std::to_string(n + 1) + " (" + lines[n].substr(0, lines[n].find(" =")) +
             "): its text runs over more than one line.";
  Settings s = settings();
  ToolTable t{};
  try {
    read_items(lines, s, t, ReadAs::Checking);
  } catch (const BadLine& bad) {
    const std::string at = where(bad, lines);
    return (at.empty() ? "the settings" : at.substr(2)) + ": " + bad.reason + ".";
  }
  return std::nullopt;
}

// The setup in use as the writer would write it (a stock height of 0 or
// less written as 0.25), held to the reader: why it would not read back.
std::optional<std::string> setup_not_readable() {
  Settings s = settings();
  if (s.partdimz <= 0) s.partdimz = 0.25f;
  return read_back_refusal(setup_lines(s, model::tools()));
}

void write_setup(const std::string& path) {
  auto& s = settings();
  const auto& t = model::tools();
  if (s.partdimz <= 0) s.partdimz = 0.25f;
  const std::vector<std::string> lines = setup_lines(s, t);
  // Never a setup the program itself would refuse at its next start.
  if (const auto why = read_back_refusal(lines)) raise_bad_file("The setup would not read back: " + *why);
  write_text_lines(path, lines);  // a failed write leaves the old file
  s.systemparamschanged = 0;
}

// Setups are kept in the program folder, where the defaults file finds
// them by name alone: a name chosen in another folder is refused and the
// dialog offered again, never written to the program folder instead.
support::SaveTargets setup_targets(const std::string& chosen) {
  const auto& s = settings();
  std::string dir, name;
  Tesk37_X::SplitPath(chosen, dir, name);
  name = vb::Trim(name);
  if (!dir.empty() && !support::same_file(dir, s.programdir)) {
    const std::string folder = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;  // without its separator
    return {{},
            "Setups are kept in the program folder:\n" + s.programdir + "\n\n" + name + " was not saved in " +
                folder + ". Choose a name in the program folder."};
  }
  return {{s.programdir + name}, {}};
}

// Save Setup As, steps 1 to 3 without the write: false when cancelled.
// The dialog has asked before the name replaces a setup.
bool choose_setup_name() {
  auto& s = settings();
  std::string chosen = DlgSaveFile::DlgSaveFile(s.programdir, s.setupname, "Save Setup As",
                                                "Setup Files (*.msu)|*.msu", setup_targets);
  s.chosenpath = chosen;
  if (chosen.empty()) return false;
  std::string dir, name;
  Tesk37_X::SplitPath(chosen, dir, name);
  name = vb::Trim(name);
  s.setupname = name;
  s.setupdir = s.programdir;
  s.chosenpath = dir + name;
  s.setupfilename = s.chosenpath;
  return true;
}

// A setup read from another folder (Load Setup, a defaults file naming a
// folder) is saved into the program folder under its name, where a file of
// that name is another setup: it is replaced only when the user says so.
bool may_write_setup(const std::string& command) {
  const auto& s = settings();
  const std::string target = setup_write_path();
  const std::string source = (s.setupdir.empty() ? s.programdir : s.setupdir) + s.setupname;
  return support::same_file(source, target) || support::may_replace({target}, command);
}

// Once written, the setup in use is the program folder's copy: the next
// save goes there without a question, and Save As Default names it.
void setup_now_in_program_folder() {
  auto& s = settings();
  if (s.setupdir.empty() || support::same_file(s.setupdir, s.programdir)) return;
  s.setupdir = s.programdir;
  s.setupfilename = s.programdir + s.setupname;
}

// ---- setups refused on a read ---------------------------------------------------
// A setup file the program refused to read still holds the shop's tools
// and cycles, however wrong one line of it is: the program runs without
// it, and nothing writes the settings in use over it unless the user says
// so.  Each is kept by the file it is (the path it was read from), with
// what the refusal said and where it happened, until it is read without
// fault or written over on the user's word.
struct RefusedSetup {
  std::string path;    // as it was read: setupdir + setupname
  std::string road;    // where: "Start-up", "Load Setup", ...
  std::string reason;  // the refusal's text, naming the line
};
struct RefusedSetups {
  std::vector<RefusedSetup> files;
};
RefusedSetups& refused_setups() {
  static RefusedSetups* p = support::module_instance<RefusedSetups>();
  return *p;
}

void forget_refusal(const std::string& path) {
  auto& files = refused_setups().files;
  std::erase_if(files, [&](const RefusedSetup& r) { return support::same_file(r.path, path); });
}

void remember_refusal(const std::string& path, const std::string& road, const std::string& reason) {
  forget_refusal(path);
  refused_setups().files.push_back({path, road, reason});
}

const RefusedSetup* refusal_of(const std::string& path) {
  for (const RefusedSetup& r : refused_setups().files)
    if (support::same_file(r.path, path)) return &r;
  return nullptr;
}

// Whether the setup may be written to its file (the program folder's),
// when that file is one the program refused to read.
enum class OverRefused { Write, AnotherName, Nothing };
OverRefused may_write_over_refused(const std::string& command) {
  const std::string target = setup_write_path();
  const RefusedSetup* refused = refusal_of(target);
  if (!refused) return OverRefused::Write;
  if (!MWin32API::FileExists(target)) {
    // Gone since (deleted or moved away): nothing of it to lose.
    forget_refusal(target);
    return OverRefused::Write;
  }
  const std::string where = refused->road == "Start-up" ? "at start-up" : "by " + refused->road;
  const std::string text = "The setup file " + target + " was refused " + where + ":\n" + refused->reason +
                           "\n\nReplace it with the settings in use?\n"
                           "No saves them under another name; Cancel saves nothing.";
  // Enter alone does not replace it.
  switch (support::ui().message_box({command, text, support::MsgButtons::YesNoCancel,
                                     support::MsgIcon::Exclamation, {}, support::MsgResult::No})) {
    case support::MsgResult::Yes: return OverRefused::Write;
    case support::MsgResult::No: return OverRefused::AnotherName;
    default: return OverRefused::Nothing;
  }
}

// A read that failed: a refusal of the file (a value, a line, a file that
// is no setup) is a plain message titled by where it happened; any other
// failure (the disk, the memory) goes to the error report as before.
// Called inside the handler; returns what the failure said.
std::string tell_failed_read(const std::string& road, const char* procedure) {
  const support::VbError e = support::current_error();
  if (HuntERR31::IsAppError(e.Number))
    support::msg_box(e.Description, support::MsgButtons::OK, support::MsgIcon::Exclamation, road);
  else
    HuntERR31::Report(procedure);
  return e.Description;
}

}  // namespace
}  // namespace document

namespace frmMain {

using document::settings;

void SetupTesk(const std::string& SaveOrLoad) {
  try {
    if (SaveOrLoad == "L")
      document::read_setup(platform::resolve_path(document::setup_read_path()));
    else if (SaveOrLoad == "S")
      document::write_setup(document::setup_write_path());
  } catch (const document::SetupNotLoaded&) {
    throw;
  } catch (const document::SetupNotConverted&) {
    throw;
  } catch (...) {
    HuntERR31::PassOn("frmMain.SetupTesk(SaveOrLoad$)", {SaveOrLoad});
  }
}

void applydefaults() {
  try {
    // Worked on a copy and taken whole: a value that cannot be applied
    // leaves every setting as it was.
    document::Settings s = settings();
    // The drawing takes the setup's units: the settings the setup layer
    // does not hold (depths, feeds, positions, ...) keep their values, in
    // those units, and so does what is drawn (a setup read has put it into
    // its units already; a new drawing has nothing).
    const float drawing_factor = document::units_factor(s.unitsofmeasure, s.defaultunits);
    auto& t = model::tables();
    const bool drawn = t.segcount > 0 || t.pathcount > 0;
    if (drawing_factor != 1 && drawn && !document::drawing_converts(drawing_factor))
      support::vb_raise(support::vberr::Overflow);
    document::convert_settings(s, s.defaultunits);
    s.visualgrid = s.defaultvisualgrid;
    s.visualgridf = vb::CInt(s.defaultvisualgridf);
    s.cursorgrid = s.defaultcursorgrid;
    s.cursorgridf = vb::CInt(s.defaultcursorgridf);
    s.unitsofmeasure = s.defaultunits;
    s.xorigin = vb::CInt(s.defaultxorigin);
    s.yorigin = vb::CInt(s.defaultyorigin);
    s.zorigin = -1;
    s.drawingtitle = s.defaultdrawingtitle;
    s.designername = s.defaultdesignername;
    s.drawingrevision = s.defaultdrawingrevision;
    s.drawingdate = vb::DateText();
    if (s.defaultpartmaterial.empty() && s.materialcategory.empty()) {
      s.materialcategory = "Alluminum Alloys";
      s.defaultpartmaterial = "Wrought Aluminum Alloys 5000 6000 7000 Series";
      s.parthardness.clear();
      s.materialcondition = "Cold Drawn";
      s.systemparamschanged = -1;
    }
    s.partmaterial = s.defaultpartmaterial;
    s.partdimx = s.defaultpartdimx;
    s.partdimy = s.defaultpartdimy;
    s.partdimz = s.defaultpartdimz;
    if (s.partdimz <= 0) s.partdimz = 0.25f;

    settings() = std::move(s);
    if (drawing_factor != 1) {
      document::convert_drawing_rows(drawing_factor);
      if (drawn) t.drawingsaved = 0;
    }
    document::call_hook(document::setup_hooks().update_grid_buttons);
    set_num_formats();
  } catch (...) {
    HuntERR31::PassOn("frmMain.applydefaults");
  }
}

bool load_setup(const std::string& road) {
  auto& s = settings();
  Tesk37_X::SplitPath(s.setupfilename, s.setupdir, s.setupname);
  // A bare name has no folder of its own: it is looked for in the program
  // folder only (never in whatever the working folder happens to be).
  bool found = !s.setupdir.empty() && MWin32API::FileExists(platform::resolve_path(s.setupdir + s.setupname));
  if (!found) {
    s.setupdir = s.programdir;
    found = MWin32API::FileExists(platform::resolve_path(s.setupdir + s.setupname));
  }
  if (!found) {
    support::msg_box("Could not find setup file: " + s.setupdir + s.setupname, support::MsgButtons::OK,
                     support::MsgIcon::Critical);
    return false;
  }
  const std::string path = s.setupdir + s.setupname;
  try {
    SetupTesk("L");
    document::forget_refusal(path);
    return true;
  } catch (const document::SetupNotLoaded&) {
    return false;  // the user kept the tools in use: the file itself is sound
  } catch (const document::SetupNotConverted& declined) {
    // What is drawn, not the file, stood in the way: the file is not
    // marked refused, and a later save onto it asks only what any save
    // over a file asks.  A mark it had from an earlier read stays.
    support::msg_box(declined.message, support::MsgButtons::OK, support::MsgIcon::Exclamation, road);
    return false;
  } catch (...) {
    // Not read: the program goes on without it, and keeps it from being
    // written over unasked (save_setup).
    document::remember_refusal(path, road, document::tell_failed_read(road, "frmMain.load_setup"));
    return false;
  }
}

bool load_defaults(const std::string& road) {
  auto& s = settings();
  const std::string path = s.programdir + "tesk.def";
  try {
    std::vector<std::string> items = document::read_text_items(platform::resolve_path(path), document::kDefaultsRead);
    if (items.size() < 2 || vb::Trim(items[1]).empty())
      document::raise_bad_file("The defaults file " + path + " does not name a setup file.");
    s.setupfilename = items[1];
  } catch (...) {
    document::tell_failed_read(road, "frmMain.load_defaults");
    return false;
  }
  return load_setup(road);
}

bool save_defaults(const std::string& command) {
  auto& s = settings();
  Tesk37_X::SplitPath(s.setupfilename, s.setupdir, s.setupname);
  // The setup first: the defaults file must never name a setup that was not
  // written (the next start would find no setup at all).
  if (!save_setup(command)) return false;
  document::write_text_lines(s.programdir + "tesk.def", {"1.0", s.setupname});
  return true;
}

bool save_setup(const std::string& command) {
  // A setting the setup's reader would refuse (a value a drawing file
  // brought, a tool's radius in units the chest does not keep) is told,
  // and nothing is written: the next start would refuse the file.
  if (const auto why = document::setup_not_readable()) {
    support::msg_box("The setup was not saved, since it would not read back:\n" + *why +
                         "\n\nMend the setting, then save again.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, command);
    return false;
  }
  for (;;) {
    // No to replacing another setup: another name is asked for, as after a
    // failed write.
    if (!document::may_write_setup(command) && !document::choose_setup_name()) return false;
    // Every write passes here: a file the program refused to read is
    // replaced only on the user's word.
    switch (document::may_write_over_refused(command)) {
      case document::OverRefused::Write: break;
      case document::OverRefused::AnotherName:
        if (!document::choose_setup_name()) return false;
        continue;  // the name chosen is looked at the same way
      case document::OverRefused::Nothing: return false;
    }
    try {
      SetupTesk("S");
      document::forget_refusal(document::setup_write_path());
      document::setup_now_in_program_folder();
      return true;
    } catch (...) {
      support::msg_box("Error saving setup file. Please select another file.", support::MsgButtons::OK,
                       support::MsgIcon::Exclamation);
      if (!document::choose_setup_name()) return false;
    }
  }
}

bool save_setup_As() {
  if (!document::choose_setup_name()) return false;
  return save_setup("Save Setup As");
}

void readcfg() {
  try {
    auto& s = settings();
    const std::string path = platform::resolve_path(s.programdir + "tesk.cfg");
    if (MWin32API::FileExists(path)) {
      std::string name = s.oemname, company = s.oemcompany;
      for (const auto& item : document::read_text_items(path, document::kConfigRead)) {
        size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        std::string key = vb::LCase(vb::Trim(item.substr(0, eq)));
        std::string value = vb::Trim(item.substr(eq + 1));
        if (key == "oem name")
          name = value;
        else if (key == "oem company")
          company = value;
      }
      s.oemname = name;
      s.oemcompany = company;
    }
    if (s.oemname.empty()) s.oemname = "Ferrowen Mill";
  } catch (...) {
    HuntERR31::PassOn("frmMain.readcfg");
  }
}

void mnuOptionLoadSetup_Click() {
  try {
    auto& s = settings();
    bool go_on = !frmMain::drawing_changed();
    if (!go_on) {
      model::tables().drawingsaved = 0;
      int answer = 0;
      Tesk37_A::ask_user("Drawing not saved! Save now?", 3, answer);
      if (answer == 1) {
        document::call_hook(document::setup_hooks().smart_save);
        go_on = !frmMain::drawing_changed();
      } else if (answer == 2) {
        go_on = true;  // load anyway; the drawing stays counted as changed
      }
    }
    if (!go_on) return;
    s.chosenpath = support::ui().open_file_dialog(s.programdir, "*.MSU", "Setup File Selector");
    if (s.chosenpath.empty()) return;
    const document::SetupNames in_use = document::setup_names();
    s.setupfilename = s.chosenpath;
    if (!load_setup("Load Setup")) {
      // Nothing was loaded: keep naming the setup in use.
      document::restore(in_use);
      return;
    }
    applydefaults();
    document::call_hook(document::setup_hooks().full_view, 0);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionLoadSetup_Click");
  }
}

void mnuOptionsRevertSaved_Click() {
  try {
    int answer = 0;
    Tesk37_A::ask_user("Changes will be lost! Load defaults from disk now?", 2, answer);
    if (answer != 1) return;
    // A default setup refused keeps the one in use, and its name: a later
    // Save Setup must not write the settings in use over the refused file.
    const document::SetupNames in_use = document::setup_names();
    if (!load_defaults("Revert to Saved Defaults")) {
      document::restore(in_use);
      return;
    }
    applydefaults();
    document::call_hook(document::setup_hooks().recover);
    // The drawing as the setup leaves it: its stock, its grids, its units
    // (a drawing the setup converted is shown converted, and clicks land
    // where it is drawn), as Load Setup shows it.
    document::call_hook(document::setup_hooks().full_view, 0);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsRevertSaved_Click");
  }
}

void mnuOptionsSaveAsDefault_Click() {
  try {
    // Read back only what was written: after a cancelled or failed save
    // the defaults file still names the old setup, which would replace
    // every setting in use.
    if (!save_defaults("Save As Default")) return;
    load_defaults("Save As Default");
  } catch (...) {
    HuntERR31::Report("frmMain.mnuOptionsSaveAsDefault_Click");
  }
}

void mnuOptionsSaveSetup_Click() { save_setup("Save Setup"); }

void mnuOptionsSaveSetupAs_Click() { save_setup_As(); }

}  // namespace frmMain
