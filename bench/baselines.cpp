// Our work beside the least the same work needs, measured in one run:
// each row times ours and its baseline alternately (ours, baseline, ours,
// ...) and takes the median of each, so that a machine shared with other
// work slows both alike and the ratio stays meaningful.  Where a row is
// measured at several sizes, the growth exponent is the slope of log time
// over log size of our medians (1 linear, 2 quadratic).
//
// Every row runs with the program's own allocator setting, made here as
// the program makes it at start-up (platform::tune_allocator); the rows
// "first after start-up" time the work in a program just started: this
// benchmark run again as a fresh process for each repetition, the main
// window started as at start-up (the splash window's wait included), then
// the one step timed, ours and the baseline alternately in processes of
// their own.
//
// - DXF import: a file of 30,000 entities read and imported as the import
//   window does it (the file dropped, then "Import to Tesk" with
//   Auto-Align, on a screen that draws nothing), into a new drawing of a
//   running program and as the first import after start-up; against dxflib
//   parsing the same file into a handler that keeps nothing.
// - Select Contiguous (core): an open chain of lines selected from its
//   first line on a screen that draws nothing; against a walk over a hash
//   of end points (built in the walk) that marks the same entities.
// - Properties window: one Select Contiguous click on the chain in the
//   main window with the Properties window docked, the window filled;
//   against the hash walk plus filling a combo box with the entities' names.
// - .CNC write: Make CNC's program of a 32,000-row path table written to
//   its file; against writing the same lines one by one through the C
//   library's buffer.
// - Save: the drawing and path files of 32,000 entities and 32,000 path
//   elements; against writing the same bytes with fsync.
// - Open: the same two files read into the drawing, in a running program
//   and as the first open after start-up (on a screen that draws nothing);
//   against reading their bytes through a stream (the raw read of the
//   start-up benchmark).
// - Undo and Redo of Move: a plate of 7,500 to 30,000 entities moved as a
//   whole, then Undo (and Redo); against writing the rows the records of
//   that step hold back into the drawing (the least either must do).
// - Delete: every other entity of a 30,000-entity plate selected and
//   deleted on a screen that draws nothing, against one pass that compacts
//   the drawing over the deleted rows; and of plates of 7,500 to 30,000
//   entities on a picture that draws, against its floor: an undo record of
//   each deleted entity, that one pass, the marks of the rest cleared and
//   one redraw.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_baselines [repetitions [rows]]
//
// rows: any of dxf, select, window, cnc, files, undo, delete (all when not
// given).  Each row "first after start-up" starts 2 x repetitions programs,
// each waiting out its splash window's two seconds.
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_data.h"
#include "cnc/program_writer.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "display/view.h"
#include "display/zoom.h"
#include "document/cnc_output.h"
#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/dxf_import.h"
#include "document/file_state.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "editing/document_reactions.h"
#include "editing/edit_commands.h"
#include "editing/move.h"
#include "editing/selection.h"
#include "editing/state.h"
#include "main_window_session.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/allocator.h"
#include "support/module_data.h"

namespace {

int g_repetitions = 7;

double now_ms() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One measured step: prepare (untimed), then the work (timed).
struct Step {
  std::function<void()> prepare;
  std::function<void()> work;
};

double time_step(const Step& s) {
  if (s.prepare) s.prepare();
  const double t0 = now_ms();
  s.work();
  return now_ms() - t0;
}

struct Pair {
  double ours = 0, baseline = 0;
};

// Ours and the baseline alternately, after one untimed run of each.
Pair measure(const Step& ours, const Step& baseline, int repetitions = g_repetitions) {
  time_step(ours);
  time_step(baseline);
  std::vector<double> a, b;
  for (int r = 0; r < repetitions; ++r) {
    a.push_back(time_step(ours));
    b.push_back(time_step(baseline));
  }
  return {median(a), median(b)};
}

// Least-squares slope of log(time) over log(size).
double exponent(const std::vector<int>& sizes, const std::vector<double>& times) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const double x = std::log(sizes[i]), y = std::log(times[i]);
    sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

struct Row {
  std::string work, size;
  Pair at_size;
  double growth = NAN;  // exponent of ours, when measured at several sizes
  std::string goal;
};
std::vector<Row> g_rows;

void print_row(const Row& r) {
  char growth[16] = "";
  if (!std::isnan(r.growth)) std::snprintf(growth, sizeof growth, "%.2f", r.growth);
  std::printf("| %-44s | %-10s | %9.2f | %9.2f | %6.2fx | %-8s | %-24s |\n", r.work.c_str(), r.size.c_str(),
              r.at_size.ours, r.at_size.baseline, r.at_size.ours / r.at_size.baseline, growth, r.goal.c_str());
  std::fflush(stdout);
}

void add_row(Row r) {
  print_row(r);
  g_rows.push_back(std::move(r));
}

// Said below the table.
std::vector<std::string> g_notes;

// --- A program just started -------------------------------------------------

long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// One step in a program of its own: the time it took and the pages it
// touched for the first time (minor page faults).
struct FreshRun {
  double ms = 0, faults = 0;
};

// Runs this benchmark again as a fresh program that does one step (see
// fresh_step) and reads the n numbers it reports.
std::vector<double> run_fresh(const std::vector<std::string>& args, int n) {
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string command = "'" + self + "' --fresh";
  for (const std::string& a : args) command += " '" + a + "'";
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) bench::fail("cannot start a fresh program");
  std::vector<double> numbers(static_cast<size_t>(n));
  bool read = true;
  for (double& x : numbers) read = read && std::fscanf(p, "%lf", &x) == 1;
  if (pclose(p) != 0 || !read) bench::fail("a fresh program failed");
  return numbers;
}

FreshRun run_fresh(const std::vector<std::string>& args) {
  const std::vector<double> r = run_fresh(args, 2);
  return {r[0], r[1]};
}

// Ours and the baseline alternately, each in a program just started (every
// run is a first one, so none is left out).
Pair measure_fresh(const std::vector<std::string>& ours, const std::vector<std::string>& baseline,
                   const char* what) {
  std::vector<double> a, b, fa, fb;
  for (int r = 0; r < g_repetitions; ++r) {
    const FreshRun o = run_fresh(ours), x = run_fresh(baseline);
    a.push_back(o.ms), fa.push_back(o.faults);
    b.push_back(x.ms), fb.push_back(x.faults);
  }
  char note[160];
  std::snprintf(note, sizeof note, "%s: %.0f pages touched first by ours, %.0f by the baseline (medians)", what,
                median(fa), median(fb));
  g_notes.push_back(note);
  return {median(a), median(b)};
}

// --- DXF import ---------------------------------------------------------

class KeepNothing : public DL_CreationAdapter {};

// The file of `groups` x 7.5 entities (groups x 7 rows) as the import
// window takes it: dropped, then "Import to Tesk" (Auto-Align on).
void import_dxf(const std::string& folder, const std::string& name, int groups) {
  auto& w = document::dxf_import();
  w.OpenDXFFile_From_DragDrop(folder, name);
  w.cmdImport2Tesk_Click();
  if (model::tables().segcount != groups * 7) bench::fail("DXF rows lost");
}

void parse_dxf(const std::string& path) {
  KeepNothing handler;
  DL_Dxf dxf;
  if (!dxf.in(path, &handler)) bench::fail("dxflib cannot read the file");
}

std::string dxf_name(int groups) { return "PART" + std::to_string(groups) + ".DXF"; }

void dxf_rows() {
  const std::string folder = bench::bench_folder("ferrowen-bench-baselines-dxf");
  const std::vector<int> sizes = {1000, 2000, 4000};  // groups of 7.5 entities
  std::vector<int> entities;
  std::vector<double> warm;
  Pair warm30k;
  for (int groups : sizes) {
    const std::string name = dxf_name(groups);
    bench::write_dxf_file(folder + name, groups);
    // A running program: a new drawing, the import window as it was left.
    const Pair w = measure({[] { frmMain::new_drawing(); }, [&] { import_dxf(folder, name, groups); }},
                           {nullptr, [&] { parse_dxf(folder + name); }});
    entities.push_back(groups * 15 / 2);
    warm.push_back(w.ours);
    warm30k = w;
  }
  add_row({"DXF import, into a new drawing", "30k ent.", warm30k, exponent(entities, warm), "<= 1.25x dxflib parse"});
  // The first import after start-up: every table, buffer and window fresh,
  // as the program has them once started.
  const std::string groups = std::to_string(sizes.back());
  const Pair first = measure_fresh({"import", folder, groups}, {"parse", folder, groups}, "DXF import, first");
  add_row({"DXF import, first after start-up", "30k ent.", first, NAN, "<= 1.25x dxflib parse"});
  // What the program holds meanwhile: the allocator keeps what it frees.
  const std::vector<double> mib = run_fresh({"memory", folder, groups}, 3);
  char note[200];
  std::snprintf(note, sizeof note,
                "Resident memory: %.0f MiB once started, %.0f MiB after the import of 30k entities, %.0f MiB after "
                "File New",
                mib[0], mib[1], mib[2]);
  g_notes.push_back(note);
}

// --- Selection ------------------------------------------------------------

// What a contiguous selection must do at least: a hash of the end points,
// then a walk from the picked line that visits every line joined to it once
// and marks it selected.
void hash_walk(int start, std::vector<int32_t>& selected) {
  auto& t = model::tables();
  struct Key {
    float x, y;
    bool operator==(const Key& o) const { return x == o.x && y == o.y; }
  };
  struct Hash {
    size_t operator()(const Key& k) const {
      uint32_t a, b;
      std::memcpy(&a, &k.x, 4);
      std::memcpy(&b, &k.y, 4);
      return std::hash<uint64_t>()((static_cast<uint64_t>(a) << 32) | b);
    }
  };
  std::unordered_multimap<Key, int32_t, Hash> ends;
  ends.reserve(static_cast<size_t>(t.segcount) * 2);
  for (int i = 1; i <= t.segcount; ++i) {
    ends.emplace(Key{t.x0[i], t.y0[i]}, i);
    ends.emplace(Key{t.x1[i], t.y1[i]}, i);
  }
  std::vector<bool> tagged(static_cast<size_t>(t.segcount) + 1, false);
  std::vector<int32_t> stack{start};
  tagged[static_cast<size_t>(start)] = true;
  while (!stack.empty()) {
    const int s = stack.back();
    stack.pop_back();
    t.sgattr[s] = model::select_seg_attr(t.sgattr[s]);
    selected.push_back(s);
    for (const Key k : {Key{t.x0[s], t.y0[s]}, Key{t.x1[s], t.y1[s]}}) {
      auto [b, e] = ends.equal_range(k);
      for (; b != e; ++b)
        if (!tagged[static_cast<size_t>(b->second)]) {
          tagged[static_cast<size_t>(b->second)] = true;
          stack.push_back(b->second);
        }
    }
  }
}

void unselect_chain() {
  auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) t.sgattr[i] = 8;
  editing::AppState().UnselectAll();
}

void selection_rows() {
  bench::QuietScreen screen;
  const std::vector<int> sizes = {3750, 7500, 15000, 30000};
  std::vector<double> ours;
  for (int n : sizes) {
    support::reset_all_module_data();
    display::set_screen_picture(&screen);
    bench::zigzag_chain(n);
    const Pair p = measure({unselect_chain,
                            [n] {
                              std::vector<bool> tagged(static_cast<size_t>(n) + 1, false);
                              frmMain::SelectContiguous(true, 1, tagged);
                              if (editing::AppState().Selected().size() != static_cast<size_t>(n))
                                bench::fail("chain not selected");
                            }},
                           {unselect_chain, [n] {
                              std::vector<int32_t> selected;
                              hash_walk(1, selected);
                              if (selected.size() != static_cast<size_t>(n)) bench::fail("walk lost lines");
                            }});
    ours.push_back(p.ours);
    char label[64];
    std::snprintf(label, sizeof label, "%.4gk chain", n / 1000.0);
    if (n != sizes.back()) add_row({"Select Contiguous (core)", label, p, NAN, ""});
    else add_row({"Select Contiguous (core)", label, p, exponent(sizes, ours), "<= 3x walk, exp <= 1.1"});
  }
  display::set_screen_picture(nullptr);
}

void property_window_rows() {
  const std::vector<int> sizes = {7500, 15000, 30000};
  std::vector<double> ours;
  for (int n : sizes) {
    bench::MainWindowSession w;
    bench::zigzag_chain(n);
    w.run("miReDraw");
    const Pair p = measure({[&] { w.run("miUnselectAll"); },
                            [&] {
                              w.run("miSelectContiguous");
                              w.click(1.003f, 3.15f);
                              if (w.objects->count() != n) bench::fail("not every line listed");
                            }},
                           {[&] { unselect_chain(); },
                            [&] {
                              std::vector<int32_t> selected;
                              hash_walk(1, selected);
                              QComboBox box;
                              QStringList names;
                              names.reserve(static_cast<qsizetype>(selected.size()));
                              for (int32_t s : selected) names << QString("Entity %1-Line").arg(s);
                              box.addItems(names);
                            }},
                           n == sizes.back() ? g_repetitions : 3);
    ours.push_back(p.ours);
    char label[64];
    std::snprintf(label, sizeof label, "%.4gk chain", n / 1000.0);
    if (n == sizes.back())
      add_row({"Properties window, one Select Contiguous click", label, p, exponent(sizes, ours), "< 60 ms"});
  }
}

// --- Files ------------------------------------------------------------------

std::string file_bytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) bench::fail("cannot open a file written");
  struct stat st {};
  ::fstat(fd, &st);
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) bench::fail("short read");
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return bytes;
}

void raw_write(const std::string& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) bench::fail("cannot write a file");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) bench::fail("short write");
    done += static_cast<size_t>(n);
  }
  if (sync) ::fsync(fd);
  ::close(fd);
}

void cnc_rows() {
  const std::string folder = bench::bench_folder("ferrowen-bench-baselines-cnc");
  const std::vector<int> sizes = {8000, 16000, 32000};
  std::vector<double> ours;
  for (int n : sizes) {
    support::reset_all_module_data();
    bench::fill_path_table(n);
    document::cnc_output().cncoutputpath = folder;
    cnc::cncfilename() = "BENCH.CNC";
    frmMain::WriteCncFinish("Mill");
    const std::string bytes = file_bytes(folder + "BENCH.CNC");
    // The program's lines, each as the writer ends it.
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
      lines.push_back(std::string_view(bytes).substr(at, end - at));
      at = end;
    }
    const Pair p = measure({nullptr, [] { frmMain::WriteCncFinish("Mill"); }},
                           {nullptr, [&] {
                              // Line by line through the C library's buffer, as a program
                              // writing its lines would.
                              std::FILE* f = std::fopen((folder + "RAW.CNC").c_str(), "wb");
                              if (!f) bench::fail("cannot write a file");
                              for (std::string_view line : lines) std::fwrite(line.data(), 1, line.size(), f);
                              std::fclose(f);
                            }});
    ours.push_back(p.ours);
    if (n != sizes.back()) continue;
    add_row({".CNC write (vs its lines through stdio)", "32k rows", p, exponent(sizes, ours), "<= 5x buffered write"});
    // For the record, against the floor: the whole text in one write.
    const Pair whole = measure({nullptr, [] { frmMain::WriteCncFinish("Mill"); }},
                               {nullptr, [&] { raw_write(folder + "RAW.CNC", bytes, false); }});
    add_row({".CNC write (vs one write of the text)", "32k rows", whole, NAN, ""});
  }
}

// LARGE.CDM of `n` entities and its paths, from `folder`.
void open_drawing(const std::string& folder, int n) {
  auto& s = document::file_state();
  s.selecteddir = folder;
  s.selectedname = "LARGE.CDM";
  if (!frmMain::load_Drawing() || model::tables().segcount != n) bench::fail("open failed");
}

// The raw read of the start-up benchmark: the two files' bytes through a
// stream.
size_t raw_read(const std::string& folder) {
  size_t read = 0;
  for (const char* name : {"LARGE.CDM", "LARGE.TPM"}) {
    std::ifstream in(folder + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    read += bytes.str().size();
  }
  return read;
}

void drawing_rows() {
  const std::string folder = bench::bench_folder("ferrowen-bench-baselines-drawing");
  const std::vector<int> sizes = {8000, 16000, 32000};
  std::vector<double> save, open;
  Pair save32k, open32k;
  for (int n : sizes) {
    support::reset_all_module_data();
    bench::make_large_drawing(n, folder);
    if (!frmMain::save_Drawing()) bench::fail("save failed");
    const std::string cdm = file_bytes(folder + "LARGE.CDM"), tpm = file_bytes(folder + "LARGE.TPM");
    const Pair s = measure({nullptr, [] {
                              if (!frmMain::save_Drawing()) bench::fail("save failed");
                            }},
                           {nullptr, [&] {
                              raw_write(folder + "RAW.CDM", cdm, true);
                              raw_write(folder + "RAW.TPM", tpm, true);
                            }});
    const Pair o = measure({nullptr, [&] { open_drawing(folder, n); }}, {nullptr, [&] {
                             if (raw_read(folder) != cdm.size() + tpm.size()) bench::fail("short read");
                           }});
    save.push_back(s.ours);
    open.push_back(o.ours);
    save32k = s;
    open32k = o;
  }
  add_row({"Save (.CDM + .TPM)", "32k ent.", save32k, exponent(sizes, save), "<= 3x write with fsync"});
  add_row({"Open (.CDM + .TPM), running program", "32k ent.", open32k, exponent(sizes, open), "<= 5x raw read"});
  const std::string n = std::to_string(sizes.back());
  const Pair first = measure_fresh({"open", folder, n}, {"read", folder, n}, "Open, first");
  add_row({"Open (.CDM + .TPM), first after start-up", "32k ent.", first, NAN, "<= 5x raw read"});
}

// --- Undo and Delete ----------------------------------------------------------

// A plate of `n` entities: rows of small features 0.1 apart, each two lines
// meeting at a corner, an arc and a circle.
void plate(int n) {
  auto& t = model::tables();
  if (!Tesk37_A::grow_seg_arrays(n)) bench::fail("no room for the plate");
  for (int i = 1; i <= n; ++i) {
    const int k = (i - 1) / 4;
    const float x = static_cast<float>(k % 200) * 0.1f, y = static_cast<float>(k / 200) * 0.1f;
    switch ((i - 1) % 4) {
      case 0: Tesk37_A::set_seg(i, model::SEG_LINE, 8, x, y, x + 0.05f, y, 0, 0); break;
      case 1: Tesk37_A::set_seg(i, model::SEG_LINE, 8, x + 0.05f, y, x + 0.05f, y + 0.05f, 0, 0); break;
      case 2: Tesk37_A::set_seg(i, model::SEG_CCW_ARC, 8, x + 0.05f, y + 0.05f, x, y + 0.05f, x + 0.025f, y + 0.05f); break;
      default: Tesk37_A::set_seg(i, model::SEG_CIRCLE, 8, x + 0.04f, y + 0.02f, x + 0.04f, y + 0.02f, x + 0.03f, y + 0.02f);
    }
  }
  t.segcount = static_cast<int16_t>(n);
}

// The least an Undo (or Redo) of the step at the undo position must do:
// write the rows its "D" records (its "A" records) hold into the drawing,
// in the order the replay meets them.
void write_back_rows(bool undo) {
  auto& t = model::tables();
  const auto& h = Utilities::undo_history();
  const auto& buffer = h.UndoBuffer;
  int row = 0;
  auto write = [&](const clsSegment& r) {
    ++row;
    t.sgtype[row] = static_cast<int32_t>(r.SegType), t.sgattr[row] = static_cast<int16_t>(r.SegAttr);
    t.x0[row] = r.x0, t.y0[row] = r.y0, t.x1[row] = r.x1, t.y1[row] = r.y1, t.xc[row] = r.CenterX, t.yc[row] = r.CenterY;
  };
  if (undo) {
    for (int32_t i = h.UndoPos - 1; i >= 0; --i) {
      if (buffer[i].AddOrDelete == "D") write(buffer[i]);
      if (buffer[i].StartOfSegment) break;
    }
  } else {
    for (int32_t i = h.UndoPos; i < h.UndoTop; ++i) {
      if (i > h.UndoPos && buffer[i].StartOfSegment) break;
      if (buffer[i].AddOrDelete == "A") write(buffer[i]);
    }
  }
  t.segcount = static_cast<int16_t>(row);
}

bool same_drawing(const model::Tables& a, const model::Tables& b) {
  if (a.segcount != b.segcount) return false;
  for (int i = 1; i <= a.segcount; ++i)
    if (a.sgtype[i] != b.sgtype[i] || a.sgattr[i] != b.sgattr[i] || a.x0[i] != b.x0[i] || a.y0[i] != b.y0[i] ||
        a.x1[i] != b.x1[i] || a.y1[i] != b.y1[i] || a.xc[i] != b.xc[i] || a.yc[i] != b.yc[i])
      return false;
  return true;
}

void undo_rows() {
  const std::vector<int> sizes = {7500, 15000, 30000};
  std::vector<double> undo_ms, redo_ms, undo_base, redo_base;
  std::vector<Pair> undo_at, redo_at;
  for (int n : sizes) {
    support::reset_all_module_data();
    plate(n);
    float dx = 0.5f, dy = 0.25f;
    Tesk37_B::move_all(dx, dy, 1);
    const model::Tables moved = model::tables();
    const int32_t top = Utilities::UndoTopCount();
    frmMain::Undo_Last_Change();
    const model::Tables undone = model::tables();
    const int32_t bottom = Utilities::UndoCount();
    if (bottom != 0 || undone.segcount != n) bench::fail("the move was not undone");
    // The tables and the undo position as the step to measure finds them.
    auto from = [](const model::Tables& tables, int32_t pos) {
      return [&tables, pos] {
        model::tables() = tables;
        model::drawing_rows_changed();
        Utilities::undo_history().UndoPos = pos;
      };
    };
    const Pair u = measure({from(moved, top), frmMain::Undo_Last_Change}, {from(moved, top), [] { write_back_rows(true); }});
    const Pair r = measure({from(undone, bottom), frmMain::Redo_Last_Change},
                           {from(undone, bottom), [] { write_back_rows(false); }});
    // What each leaves, once more untimed.
    from(moved, top)();
    frmMain::Undo_Last_Change();
    if (!same_drawing(model::tables(), undone)) bench::fail("Undo left another drawing");
    frmMain::Redo_Last_Change();
    if (!same_drawing(model::tables(), moved)) bench::fail("Redo left another drawing");
    from(moved, top)();
    write_back_rows(true);
    if (!same_drawing(model::tables(), undone)) bench::fail("the rows written back differ from Undo's");
    from(undone, bottom)();
    write_back_rows(false);
    if (!same_drawing(model::tables(), moved)) bench::fail("the rows written back differ from Redo's");
    undo_ms.push_back(u.ours), undo_base.push_back(u.baseline), undo_at.push_back(u);
    redo_ms.push_back(r.ours), redo_base.push_back(r.baseline), redo_at.push_back(r);
  }
  // The rows written back grow faster than linearly too, where the records
  // no longer fit the processor's caches: their exponent is given beside.
  char undo_work[64], redo_work[64];
  std::snprintf(undo_work, sizeof undo_work, "Undo of Move (vs write-back, its exp %.2f)", exponent(sizes, undo_base));
  std::snprintf(redo_work, sizeof redo_work, "Redo of Move (vs write-back, its exp %.2f)", exponent(sizes, redo_base));
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (sizes[k] == 15000) continue;
    const bool last = k + 1 == sizes.size();
    char label[64];
    std::snprintf(label, sizeof label, "%.4gk ent.", sizes[k] / 1000.0);
    add_row({undo_work, label, undo_at[k], last ? exponent(sizes, undo_ms) : NAN, last ? "<= 3x, exp <= 1.1" : ""});
    add_row({redo_work, label, redo_at[k], last ? exponent(sizes, redo_ms) : NAN, last ? "<= 3x, exp <= 1.1" : ""});
  }
}

// One pass: every kept row copied down over the rows marked 30008.
void compact_selected_rows() {
  auto& t = model::tables();
  int kept = 0;
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgattr[i] == 30008) continue;
    ++kept;
    t.sgtype[kept] = t.sgtype[i], t.sgattr[kept] = t.sgattr[i];
    t.x0[kept] = t.x0[i], t.y0[kept] = t.y0[i], t.x1[kept] = t.x1[i], t.y1[kept] = t.y1[i];
    t.xc[kept] = t.xc[i], t.yc[kept] = t.yc[i];
  }
  t.segcount = static_cast<int16_t>(kept);
}

// The least a Delete of the selection must do: an undo record of every
// selected entity, from the top down, one pass that compacts the drawing
// over them, the marks of the rest cleared and one redraw of the screen.
void delete_floor() {
  auto& t = model::tables();
  bool first = true;
  for (int i = t.segcount; i >= 1; --i) {
    if (t.sgattr[i] != 30008) continue;
    Utilities::RecordSegmentUndo(i, "D", first);
    first = false;
  }
  compact_selected_rows();
  for (int i = 1; i <= t.segcount; ++i)
    if (t.sgattr[i] >= 30000) t.sgattr[i] = static_cast<int16_t>(t.sgattr[i] % 100);
  editing::AppState().UnselectAll();
  frmMain::redrawscreen(nullptr, true, true, true);
}

// A step that puts the drawing back as `selected` holds it, with no undo
// history and nothing in the selection list, before each run of a Delete.
std::function<void()> from(const model::Tables& selected) {
  return [selected] {
    model::tables() = selected;
    model::drawing_rows_changed();
    Utilities::ResetUndo();
    editing::AppState().UnselectAll();
  };
}

void delete_rows() {
  constexpr int n = 30000;
  // On a screen that draws nothing: the command against the pass alone.
  {
    bench::QuietScreen screen;
    support::reset_all_module_data();
    display::set_screen_picture(&screen);
    plate(n);
    for (int i = 1; i <= n; i += 2) model::tables().sgattr[i] = 30008;
    const auto from_selected = from(model::tables());
    const Pair d = measure({from_selected,
                            [] {
                              frmMain::mnuEditDelete_Click();
                              if (model::tables().segcount != n / 2) bench::fail("Delete left another count");
                            }},
                           {from_selected, compact_selected_rows});
    add_row({"Delete of every other entity (vs compaction)", "30k ent.", d, NAN, ""});
    display::set_screen_picture(nullptr);
  }
  // On a picture that draws, the plate filling the view: the command
  // against its floor.
  const std::vector<int> sizes = {7500, 15000, 30000};
  std::vector<double> ours;
  std::vector<Pair> at;
  for (int size : sizes) {
    display::PictureWidget screen;
    screen.Resize(1920, 1080);
    support::reset_all_module_data();
    display::set_screen_picture(&screen);
    plate(size);
    Tesk37_A::full_view(0);
    frmMain::mnuViewZoomExtents();
    display::main_fields().TaskQueueState = display::TQ_IDLE;
    for (int i = 1; i <= size; i += 2) model::tables().sgattr[i] = 30008;
    const auto from_selected = from(model::tables());
    const Pair d = measure({from_selected, [] { frmMain::mnuEditDelete_Click(); }}, {from_selected, delete_floor});
    // Both leave the same drawing.
    from_selected();
    frmMain::mnuEditDelete_Click();
    const model::Tables deleted = model::tables();
    from_selected();
    delete_floor();
    if (!same_drawing(model::tables(), deleted) || deleted.segcount != size / 2)
      bench::fail("Delete and its floor left other drawings");
    ours.push_back(d.ours);
    at.push_back(d);
    display::set_screen_picture(nullptr);
  }
  for (size_t k = 0; k < sizes.size(); ++k) {
    const bool last = k + 1 == sizes.size();
    char label[64];
    std::snprintf(label, sizeof label, "%.4gk ent.", sizes[k] / 1000.0);
    add_row({"Delete, drawn (vs records, pass, redraw)", label, at[k], last ? exponent(sizes, ours) : NAN,
             last ? "<= 2x" : ""});
  }
}

// What the program holds in memory (its resident set), in MiB.
double resident_mib() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f || std::fscanf(f, "%ld %ld", &pages, &resident) != 2) bench::fail("no /proc/self/statm");
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The step a fresh program times (argv: --fresh step folder size): the
// program's allocator setting and its main window started as at start-up,
// on a screen that draws nothing, then the step once.  Prints the
// milliseconds and the minor page faults of the step; for the step
// "memory", what the program holds once started, after the import and
// after File New.
int fresh_step(char** argv) {
  // An offscreen start's warnings would be printed once per program.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const std::string step = argv[2], folder = argv[3];
  const int size = std::atoi(argv[4]);
  std::function<void()> work;
  if (step == "import" || step == "memory") work = [&] { import_dxf(folder, dxf_name(size), size); };
  else if (step == "parse") work = [&] { parse_dxf(folder + dxf_name(size)); };
  else if (step == "open") work = [&] { open_drawing(folder, size); };
  else if (step == "read") work = [&] { raw_read(folder); };
  else bench::fail("no such step");
  bench::MainWindowSession session;
  bench::QuietScreen screen;
  display::set_screen_picture(&screen);
  if (step == "memory") {
    const double started = resident_mib();
    work();
    const double imported = resident_mib();
    frmMain::new_drawing();
    std::printf("%.1f %.1f %.1f\n", started, imported, resident_mib());
    display::set_screen_picture(nullptr);
    return 0;
  }
  const long faults = minor_faults();
  const double t0 = now_ms();
  work();
  const double t = now_ms() - t0;
  std::printf("%.4f %ld\n", t, minor_faults() - faults);
  display::set_screen_picture(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it, first thing at start-up.
  platform::tune_allocator();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 5 && std::string(argv[1]) == "--fresh") {
    QApplication app(argc, argv);
    return fresh_step(argv);
  }
  if (argc > 1) g_repetitions = std::max(1, std::atoi(argv[1]));
  const std::string home = std::filesystem::temp_directory_path() / "ferrowen-bench-baselines";
  std::filesystem::remove_all(home);
  setenv("FERROWEN_HOME", home.c_str(), 1);
  QApplication app(argc, argv);
  support::ScriptedUi ui;
  support::set_ui(&ui);
  editing::connect_document_reactions();

  // What touching new memory costs here: on some virtual machines a page
  // fault costs a hundred times what it costs elsewhere.  The rows of a
  // running program reuse the memory their earlier runs touched, as the
  // program does; the rows "first after start-up" touch what start-up left.
  {
    constexpr size_t kProbe = 8 << 20;
    void* map = mmap(nullptr, kProbe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) bench::fail("no memory for the probe");
    auto* p = static_cast<volatile char*>(map);
    const double t0 = now_ms();
    for (size_t i = 0; i < kProbe; i += 4096) p[i] = 1;
    const double t = now_ms() - t0;
    munmap(map, kProbe);
    std::printf("Touching new memory: %.2f us per 4 KiB page.\n", t * 1000 / (kProbe / 4096));
  }
  std::printf("Medians of %d interleaved repetitions, milliseconds of wall time.\n\n", g_repetitions);
  std::printf("| %-44s | %-10s | %9s | %9s | %7s | %-8s | %-24s |\n", "work", "size", "ours", "baseline", "ratio",
              "exponent", "goal");
  std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(),
              std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(9, '-').c_str(),
              std::string(10, '-').c_str(), std::string(26, '-').c_str());
  const std::string only = argc > 2 ? argv[2] : "";
  auto wanted = [&](const char* rows) { return only.empty() || only.find(rows) != std::string::npos; };
  if (wanted("dxf")) dxf_rows();
  if (wanted("select")) selection_rows();
  if (wanted("window")) property_window_rows();
  support::set_ui(&ui);
  if (wanted("cnc")) cnc_rows();
  if (wanted("files")) drawing_rows();
  if (wanted("undo")) undo_rows();
  if (wanted("delete")) delete_rows();
  support::set_ui(nullptr);
  if (!g_notes.empty()) std::printf("\n");
  for (const std::string& note : g_notes) std::printf("%s.\n", note.c_str());
  std::filesystem::remove_all(home);
  return 0;
}
