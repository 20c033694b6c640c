#pragma once
// The print-preview control: the page of a print job on the shared printer
// settings.  The page is kept as a list of what was put on it (in twips from
// the paper's top-left corner) until EndDoc, which paints it onto the
// printer or shows it in the print preview window.
//
// Lines are drawn 15 twips (about 0.26 mm) wide whatever the printer's
// resolution; text is 8 point, one line 240 twips high.  A picture goes
// on the page no nearer the paper's edge than the margins, scaled to fit
// the printable area and keeping its proportions.
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "platform/print_document.h"

class QPainter;
class QPrinter;

namespace display {

class PrintPreviewControl : public QObject, public platform::PrintDocument {
  Q_OBJECT

 public:
  // window: the parent of the preview window.
  explicit PrintPreviewControl(QWidget* window);
  ~PrintPreviewControl() override;

  // Page geometry of the shared printer settings, in twips.
  int32_t PageWidth() const override;
  int32_t PageHeight() const override;
  int32_t MarginX() const override;
  int32_t MarginY() const override;
  int32_t ForeColor() const override { return 0; }
  // A printer, or a PDF file to print to, is chosen in the shared settings.
  bool PrinterChosen() const override;
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t color, std::optional<int> style) override;
  void Circle(int16_t x, int16_t y, float r, std::optional<int32_t> color, std::optional<float> start,
              std::optional<float> end, std::optional<float> aspect) override;
  // Reads the picture now: the file may go away before the page is painted.
  void Picture(const std::string& file, int x, int y) override;

  void SetOutputMode(int mode) override;
  double TextHeight(const std::string& text) override;
  void SetCurrentX(double x) override { current_.setX(x); }
  void SetCurrentY(double y) override { current_.setY(y); }
  void PrintText(const std::string& text) override;
  void LineOrBox(double x1, double y1, double x2, double y2, std::optional<int> style) override;
  // Prints the page ("Printer error" when the printer cannot start a
  // document) or shows the preview window until the user closes it.
  void EndDoc() override;

  // Paints the page onto a printer (or the preview's printer).  A page of
  // another size than the one it was made for is scaled down to fit.
  void paint(QPrinter& printer, QPainter& painter) const;

  static constexpr double kTwipsPerInch = 1440;
  static constexpr double kPenTwips = 15;
  static constexpr double kLineTwips = 240;

 private:
  struct Op {
    enum Kind { Line, Box, FilledBox, Ellipse, Arc, Text, Image } kind = Line;
    QPointF a, b;  // corners or ends; for ellipses the centre and the radii
    QColor color;
    double start = 0, span = 0;  // arcs, in degrees
    QString text;
    QImage image;
  };
  QWidget* window_;
  std::vector<Op> ops_;
  int mode_ = 0;
  QPointF current_;
  QSizeF made_for_;     // page size (twips) when the page was started
  QMarginsF margins_;   // and its margins
};

}  // namespace display
