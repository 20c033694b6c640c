// Engraving a 100-character string: the text engine with its glyph
// component, both passes as the text tool runs them (bounds, then drawing
// with the preview), in DejaVu Sans at 36 points and the default resolution
// of 0.020.  A hover preview must keep up with the mouse, so a character has
// to cost well under 10 ms.  Prints the time per character.
#include <benchmark/benchmark.h>

#include <string>

#include "engraving/frm_canvas.h"
#include "support/event_queue.h"

namespace {

const std::string kText =
    "FERROWEN MILL 2013 - part no. 4711-B, rev C; engraved at 0.020 in. (S/N 0042) "
    "Qg@&%$#ABCDEFGHIJKLMNO";

void render(engraving::frmCanvas& engine, bool bounds_only, double resolution) {
  engine.DrawTextEx(bounds_only, kText, resolution, "DejaVu Sans", false, false, 36, 0, false, false, 0, 0, 0, 0, 100,
                    -100);
  support::run_posted_events();
}

void BM_Engrave100Characters(benchmark::State& state) {
  const double resolution = state.range(0) / 10000.0;
  engraving::frmCanvas engine;
  engine.Clear();
  for (auto _ : state) {
    engine.Clear();
    render(engine, true, resolution);
    render(engine, false, resolution);
    benchmark::DoNotOptimize(engine.line_count());
  }
  state.counters["characters"] = static_cast<double>(kText.size());
  state.counters["lines"] = engine.line_count();
  state.counters["per_char"] =
      benchmark::Counter(static_cast<double>(kText.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
// Resolution in ten-thousandths: 0.020 (the default) and 0.0005 (the finest).
BENCHMARK(BM_Engrave100Characters)->Arg(200)->Arg(5)->Unit(benchmark::kMillisecond);

// Taking the lines of a rendering (at a click).
void BM_GetLines(benchmark::State& state) {
  engraving::frmCanvas engine;
  engine.Clear();
  render(engine, false, 0.002);
  for (auto _ : state) benchmark::DoNotOptimize(engine.GetLines(1, 2));
  state.counters["lines"] = engine.line_count();
}
BENCHMARK(BM_GetLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
