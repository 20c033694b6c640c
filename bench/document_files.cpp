// Saving and opening a large drawing: 32,000 entities and 32,000 path
// elements, the most the 16-bit counts allow, written and read through the
// drawing and path files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"

namespace {

constexpr int kRows = 32000;

std::string bench_folder() {
  const auto dir = std::filesystem::temp_directory_path() / "ferrowen_bench_document";
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

void make_drawing() {
  auto& t = model::tables();
  if (!Tesk37_A::grow_seg_arrays(kRows) || !Tesk37_A::grow_path_arrays(kRows)) std::abort();
  for (int i = 1; i <= kRows; ++i) {
    const float x = static_cast<float>(i) * 0.0137f;
    t.sgtype[i] = 1 + i % 3;
    t.sgattr[i] = 8;
    t.x0[i] = x;
    t.y0[i] = -x / 3;
    t.x1[i] = x + 0.12345f;
    t.y1[i] = x * 0.7f;
    t.xc[i] = x / 7;
    t.yc[i] = 1.5f;
    t.pstype[i] = static_cast<int16_t>(1 + i % 3);
    t.psattr[i] = 100 + i % 50;
    t.psx0[i] = x + 0.03125f;
    t.psy0[i] = x / 9;
    t.psx1[i] = x * 1.1f;
    t.psy1[i] = -x;
    t.psxc[i] = x / 11;
    t.psyc[i] = 0.5f;
    t.psz[i] = -0.125f;
    t.psfeed[i] = 12.5f;
    t.psvisible[i] = -1;
  }
  t.segcount = kRows;
  t.pathcount = kRows;
  auto& s = document::settings();
  s.drawingdir = s.selecteddir = bench_folder();
  s.currentfile = s.selectedname = "LARGE.CDM";
  s.drawingtitle = "Large drawing";
  s.partdimx = s.partdimy = s.partdimz = 1;
}

void BM_SaveDrawing(benchmark::State& state) {
  make_drawing();
  for (auto _ : state) {
    if (!frmMain::save_Drawing()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

void BM_OpenDrawing(benchmark::State& state) {
  make_drawing();
  if (!frmMain::save_Drawing()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!frmMain::load_Drawing()) state.SkipWithError("open failed");
  }
  if (model::tables().segcount != kRows || model::tables().pathcount != kRows) state.SkipWithError("rows lost");
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
