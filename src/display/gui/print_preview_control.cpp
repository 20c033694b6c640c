/*
 * Collects a print page as a list of drawing operations in twips and paints it later.
 * SetOutputMode must come first: it empties the list and notes the page size and margins that
 * paint works from. The drawing calls then append operations, and EndDoc replays them through
 * paint, straight onto the shared printer in mode 0 or inside a preview dialog otherwise. Because
 * paint leaves the list unchanged, the preview can ask for the same page repeatedly.
 */
#include "display/gui/print_preview_control.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/gui/printer_settings.h"
#include "support/errors.h"

namespace display {

namespace {
constexpr double kPointTwips = 20;
constexpr double kTextPixelTwips = 160;  // 8 point: the longest label stays left of its value column
constexpr double kRadToDeg = 57.29577951308232;

QColor to_qcolor(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

QFont page_font() {
  QFont font("Arial");
  font.setStyleHint(QFont::SansSerif);
  // Pixel size, because a point size would be converted by the device's resolution and then scaled
  // once more by paint.
  font.setPixelSize(static_cast<int>(kTextPixelTwips));  // the page is painted in twips
  return font;
}

// The whole paper in its current orientation, margins included: 595 by 842 points become 11900 by
// 16840 twips.
QSizeF page_size(const QPrinter& printer) {
  const QRectF full = printer.pageLayout().fullRect(QPageLayout::Point);
  return {full.width() * kPointTwips, full.height() * kPointTwips};
}
}  // namespace

PrintPreviewControl::PrintPreviewControl(QWidget* window) : QObject(window), window_(window) {}
PrintPreviewControl::~PrintPreviewControl() = default;

int32_t PrintPreviewControl::PageWidth() const {
  return static_cast<int32_t>(std::lround(page_size(platform::shared_printer()).width()));
}
int32_t PrintPreviewControl::PageHeight() const {
  return static_cast<int32_t>(std::lround(page_size(platform::shared_printer()).height()));
}
int32_t PrintPreviewControl::MarginX() const {
  return static_cast<int32_t>(
      std::lround(platform::shared_printer().pageLayout().margins(QPageLayout::Point).left() * kPointTwips));
}
int32_t PrintPreviewControl::MarginY() const {
  return static_cast<int32_t>(
      std::lround(platform::shared_printer().pageLayout().margins(QPageLayout::Point).top() * kPointTwips));
}

bool PrintPreviewControl::PrinterChosen() const {
  const QPrinter& printer = platform::shared_printer();
  return printer.outputFormat() == QPrinter::NativeFormat ? !printer.printerName().isEmpty()
                                                          : !printer.outputFileName().isEmpty();
}

void PrintPreviewControl::SetOutputMode(int mode) {
  platform::ready_shared_printer();
  mode_ = mode;
  ops_.clear();
  current_ = {};
  // The page size is copied here, so paint can notice when the paper is changed afterwards, for
  // instance in the preview.
  made_for_ = page_size(platform::shared_printer());
  margins_ = platform::shared_printer().pageLayout().margins(QPageLayout::Point) * kPointTwips;
}

double PrintPreviewControl::TextHeight(const std::string& text) {
  return kLineTwips * double(1 + std::count(text.begin(), text.end(), '\n'));
}

// Captures the current position but does not move it, so a caller sets X or Y again before the
// next text.
void PrintPreviewControl::PrintText(const std::string& text) {
  Op op;
  op.kind = Op::Text;
  op.a = current_;
  op.text = QString::fromStdString(text);
  ops_.push_back(std::move(op));
}

// Only style 1 makes a box here, whereas Line takes style 2 as filled and every other given style
// as an outline.
void PrintPreviewControl::LineOrBox(double x1, double y1, double x2, double y2, std::optional<int> style) {
  Op op;
  op.kind = style && *style == 1 ? Op::Box : Op::Line;
  op.a = {x1, y1};
  op.b = {x2, y2};
  op.color = to_qcolor(ForeColor());
  ops_.push_back(std::move(op));
}

void PrintPreviewControl::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t color,
                               std::optional<int> style) {
  Op op;
  op.kind = !style ? Op::Line : (*style == 2 ? Op::FilledBox : Op::Box);
  op.a = {double(x1), double(y1)};
  op.b = {double(x2), double(y2)};
  op.color = to_qcolor(color);
  ops_.push_back(std::move(op));
}

void PrintPreviewControl::Circle(int16_t x, int16_t y, float r, std::optional<int32_t> color,
                                 std::optional<float> start, std::optional<float> end, std::optional<float> aspect) {
  Op op;
  op.a = {double(x), double(y)};
  // The aspect stretches the vertical radius only: r 100 with aspect 0.5 gives radii 100 and 50.
  op.b = {double(r), double(r) * aspect.value_or(1.0f)};
  op.color = to_qcolor(color.value_or(ForeColor()));
  if (start) {
    // Counter-clockwise from start to end, through 0 when end is below start.
    const double s = *start, e = end.value_or(float(s + 2 * M_PI));
    // Angles are in radians: start 4.71 and end 1.57 give -3.14, which becomes 3.14, half a turn.
    // Equal angles count as a full ellipse, and the 1e-6 slack absorbs the float rounding of the
    // default end.
    double span = e - s;
    if (span < 0) span += 2 * M_PI;
    op.kind = span >= 2 * M_PI - 1e-6 || span == 0 ? Op::Ellipse : Op::Arc;
    op.start = s * kRadToDeg;
    op.span = span * kRadToDeg;
  } else {
    op.kind = Op::Ellipse;
  }
  ops_.push_back(std::move(op));
}

void PrintPreviewControl::Picture(const std::string& file, int x, int y) {
  Op op;
  op.kind = Op::Image;
  op.a = {double(x), double(y)};
  op.image = QImage(QString::fromStdString(file));
  if (op.image.isNull()) support::vb_raise(481, "PrintPreview1", "Invalid picture");
  ops_.push_back(std::move(op));
}

void PrintPreviewControl::paint(QPrinter& printer, QPainter& painter) const {
  // Painter units: twips from the paper's corner.  Without full-page mode
  // the painter's origin lies at the printable area's corner.
  QPointF origin;
  if (!printer.fullPage())
    origin = printer.pageRect(QPrinter::DevicePixel).topLeft() - printer.paperRect(QPrinter::DevicePixel).topLeft();
  // Device pixels per twip: at 600 dpi 600 / 1440 = 0.417, so the 15-twip pen is 6.25 pixels wide.
  double scale = printer.resolution() / kTwipsPerInch;
  const QSizeF now = page_size(printer);
  // The smaller ratio makes both directions fit: going from 11900 by 16840 to 8400 by 11900 gives
  // min(0.706, 0.707). Differences of up to one twip are ignored.
  if (made_for_.width() > 0 && made_for_.height() > 0 &&
      (std::fabs(now.width() - made_for_.width()) > 1 || std::fabs(now.height() - made_for_.height()) > 1))
    scale *= std::min(now.width() / made_for_.width(), now.height() / made_for_.height());
  painter.save();
  // The origin is in device pixels, so this shift must precede the scaling.
  painter.translate(-origin);
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QSizeF page = made_for_;
  const QMarginsF margins = margins_;
  for (const Op& op : ops_) {
    QPen pen(op.color, kPenTwips);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (op.kind) {
      case Op::Line: painter.drawLine(op.a, op.b); break;
      case Op::Box: painter.drawRect(QRectF(op.a, op.b).normalized()); break;
      case Op::FilledBox: painter.fillRect(QRectF(op.a, op.b).normalized(), op.color); break;
      case Op::Ellipse: painter.drawEllipse(op.a, op.b.x(), op.b.y()); break;
      case Op::Arc:
        // Qt wants the bounding rectangle and sixteenths of a degree, counter-clockwise when
        // positive: 90 degrees become 1440.
        painter.drawArc(QRectF(op.a.x() - op.b.x(), op.a.y() - op.b.y(), 2 * op.b.x(), 2 * op.b.y()),
                        static_cast<int>(std::lround(op.start * 16)), static_cast<int>(std::lround(op.span * 16)));
        break;
      case Op::Text: {
        const QFont font = page_font();
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText places the baseline, while the stored position is the top of the line.
        painter.drawText(QPointF(op.a.x(), op.a.y() + QFontMetricsF(font).ascent()), op.text);
        break;
      }
      case Op::Image: {
        // Not into the margins, where a printer cannot print, and no larger
        // than the printable area, in the picture's own proportions.
        const QPointF at(std::max(op.a.x(), margins.left()), std::max(op.a.y(), margins.top()));
        const double room_w = page.width() - margins.right() - at.x();
        const double room_h = page.height() - margins.bottom() - at.y();
        if (room_w <= 0 || room_h <= 0 || op.image.isNull()) break;
        // k is in twips per image pixel: with 10460 by 15400 of room, a 1000 by 500 image gets k =
        // min(10.46, 30.8) and becomes 10460 by 5230.
        const double k = std::min(room_w / op.image.width(), room_h / op.image.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(at, QSizeF(op.image.width() * k, op.image.height() * k)), op.image);
        break;
      }
    }
  }
  painter.restore();
}

void PrintPreviewControl::EndDoc() {
  QPrinter& printer = platform::shared_printer();
  // Empties the list on every way out, including a raised error; the preview needs it until exec
  // returns.
  struct Forget {
    PrintPreviewControl& c;
    ~Forget() { c.ops_.clear(); }
  } forget{*this};
  if (mode_ == 0) {
    QPainter painter;
    if (!painter.begin(&printer)) {
      // The next choice in Printer Options and the next job must work.
      platform::ready_shared_printer();
      support::vb_raise(482, "PrintPreview1", "Printer error");
    }
    paint(printer, painter);
    painter.end();
    return;
  }
  QPrintPreviewDialog preview(&printer, window_);
  preview.setObjectName("PrintPreview1");
  // The dialog emits this whenever it needs the page painted again, so the handler must be
  // repeatable.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
    QPainter painter(p);
    paint(*p, painter);
  });
  if (window_) preview.resize(window_->size() * 0.9);
  preview.exec();
  // The preview's own Print may have failed on the printer.
  platform::ready_shared_printer();
}

}  // namespace display
