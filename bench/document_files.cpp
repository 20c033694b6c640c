// Saving and opening a large drawing: 32,000 entities and 32,000 path
// elements, the most the 16-bit counts allow, written and read through the
// drawing and path files; and the drawing file's text split into lines with
// each kind of line end.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_data.h"
#include "document/drawing_file.h"
#include "editing/document_reactions.h"
#include "model/tables.h"
#include "platform/text_file.h"
#include "program_main.h"

namespace {

constexpr int kRows = 32000;

void make_drawing() { bench::make_large_drawing(kRows, bench::bench_folder("ferrowen_bench_document")); }

void BM_SaveDrawing(benchmark::State& state) {
  make_drawing();
  for (auto _ : state) {
    if (!frmMain::save_Drawing()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

void BM_OpenDrawing(benchmark::State& state) {
  editing::connect_document_reactions();
  make_drawing();
  if (!frmMain::save_Drawing()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!frmMain::load_Drawing()) state.SkipWithError("open failed");
  }
  if (model::tables().segcount != kRows || model::tables().pathcount != kRows) state.SkipWithError("rows lost");
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);

// The drawing file's text split into its lines as Open reads them, with
// its own line ends (CR LF) and with every line ended by CR alone or LF
// alone, as files from older systems have them.
void BM_SplitLines(benchmark::State& state) {
  make_drawing();
  std::string text = document::drawing_file_text();
  const char* ends[] = {"CR LF", "CR", "LF"};
  const int kind = static_cast<int>(state.range(0));
  if (kind != 0) {
    std::string alone;
    for (char c : text)
      if (c != (kind == 1 ? '\n' : '\r')) alone += c;
    text = std::move(alone);
  }
  size_t lines = 0;
  for (auto _ : state) lines = platform::split_lines(text).size();
  state.SetLabel(ends[kind]);
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["KB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_SplitLines)->ArgName("ends")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

FERROWEN_BENCHMARK_MAIN_AS_PROGRAM()
