// A full redraw of a large drawing (32,000 entities, 32,000 path rows) into
// an offscreen picture of 1920 x 1080, against the same lines and arcs drawn
// straight onto a QImage with one QPainter.  Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "display/view.h"
#include "document/title_block.h"
#include "document/view_settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "ratio_reporter.h"

namespace {

constexpr int kRows = 32000;
constexpr int kWidth = 1920, kHeight = 1080;

// Entities alternate between short lines and quarter arcs scattered over a
// 10 x 5 stock; every path row is a line of its own.
void fill_tables() {
  auto& t = model::tables();
  (void)Tesk37_A::grow_seg_arrays(kRows);
  (void)Tesk37_A::grow_path_arrays(kRows);
  for (int i = 1; i <= kRows; ++i) {
    float x = static_cast<float>(i % 200) * 0.05f, y = static_cast<float>((i / 200) % 100) * 0.05f;
    t.sgattr[i] = 8;
    if (i % 2) {
      t.sgtype[i] = model::SEG_LINE;
      t.x0[i] = x, t.y0[i] = y, t.x1[i] = x + 0.3f, t.y1[i] = y + 0.1f;
    } else {
      t.sgtype[i] = model::SEG_CCW_ARC;
      t.xc[i] = x, t.yc[i] = y;
      t.x0[i] = x + 0.2f, t.y0[i] = y, t.x1[i] = x, t.y1[i] = y + 0.2f;
    }
    t.pstype[i] = model::PATH_LINE;
    t.psattr[i] = 101;
    t.psvisible[i] = -1;
    t.psx0[i] = x, t.psy0[i] = y + 0.02f, t.psx1[i] = x + 0.4f, t.psy1[i] = y + 0.02f;
  }
  t.segcount = kRows;
  t.pathcount = kRows;
  model::tools().toolpathcolor[1] = 4;
  model::tools().toolradius[1] = 0.1f;
  auto& s = document::title_block();
  auto& vs = document::view_settings();
  s.partdimx = 10;
  s.partdimy = 5;
  s.xorigin = 1;
  s.yorigin = 1;
  vs.showtoolpaths = 1;
  vs.drawcolor = 1;
}

display::PictureWidget& picture() {
  static display::PictureWidget* w = [] {
    auto* p = new display::PictureWidget;
    p->Resize(kWidth, kHeight);
    display::set_screen_picture(p);
    fill_tables();
    Tesk37_A::full_view(0);
    display::main_fields().TaskQueueState = 0;
    return p;
  }();
  return *w;
}

void BM_FullRedraw(benchmark::State& state) {
  auto& w = picture();
  for (auto _ : state) {
    frmMain::redrawscreen(nullptr, true, true, false);
    benchmark::DoNotOptimize(w.image().constBits());
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The same primitives (entity lines and arcs, path lines with their two
// arrow barbs) in pixel coordinates, straight onto an image.
void BM_DirectQPainter(benchmark::State& state) {
  auto& w = picture();
  const auto& t = model::tables();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 128), 0));
    for (int i = 1; i <= kRows; ++i) {
      if (t.sgtype[i] == model::SEG_LINE) {
        p.drawLine(QLineF(w.PixelX(t.x0[i]), w.PixelY(t.y0[i]), w.PixelX(t.x1[i]), w.PixelY(t.y1[i])));
      } else {
        double r = w.ScaleX(0.2f, 0, 3);
        p.drawArc(QRectF(w.PixelX(t.xc[i]) - r, w.PixelY(t.yc[i]) - r, 2 * r, 2 * r), 0, 90 * 16);
      }
    }
    p.setPen(QPen(QColor(128, 0, 0), 0));
    for (int i = 1; i <= kRows; ++i) {
      double x1 = w.PixelX(t.psx1[i]), y1 = w.PixelY(t.psy1[i]);
      p.drawLine(QLineF(w.PixelX(t.psx0[i]), w.PixelY(t.psy0[i]), x1, y1));
      if (w.ScaleX(t.psx1[i] - t.psx0[i], 0, 3) >= 30) {
        p.drawLine(QLineF(x1, y1, x1 - 9.66, y1 + 2.59));
        p.drawLine(QLineF(x1, y1, x1 - 9.66, y1 - 2.59));
      }
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DirectQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double redraw = reporter.ms["BM_FullRedraw"], direct = reporter.ms["BM_DirectQPainter"];
  if (redraw > 0 && direct > 0)
    std::printf("full redraw %.1f ms, direct QPainter %.1f ms, ratio %.2f\n", redraw, direct, redraw / direct);
  benchmark::Shutdown();
  return 0;
}
