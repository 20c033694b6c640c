#include "shell/frm_statistics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kFrameHeight = 24;
// The first box is slightly wider than the other two.
constexpr int kFrameWidths[3] = {150, 140, 140};
}  // namespace

frmStatistics::frmStatistics(QWidget* parent) : QWidget(parent) {
  setObjectName("frmStatistics");
  setWindowTitle("Statistics");
  const char* captions[3] = {"Entities", "Tool Paths", "Zoom Level"};
  QLabel* values[3];
  for (int i = 0; i < 3; ++i) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QString("fraStats%1").arg(i));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFixedSize(kFrameWidths[i], kFrameHeight);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 2, 6, 2);
    // A figure too long for its box (a far zoom reads "1 / 134217728")
    // keeps its whole text and the caption gives way: a figure cut at its
    // left would read as another number (the zoom's "1 / " lost).
    auto* caption = new QLabel(captions[i], frame);
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(caption, 1);
    values[i] = new QLabel("0", frame);
    values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    values[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(values[i]);
    fraStats[i] = frame;
  }
  lblEntities = values[0];
  lblToolPaths = values[1];
  lblZoomLevel = values[2];
  lblEntities->setObjectName("lblEntities");
  lblToolPaths->setObjectName("lblToolPaths");
  lblZoomLevel->setObjectName("lblZoomLevel");
  setMinimumSize(kFrameWidths[0], kFrameHeight);
  arrange();
}

void frmStatistics::set_figures(const QString& entities, const QString& paths, const QString& zoom) {
  lblEntities->setText(entities);
  lblToolPaths->setText(paths);
  lblZoomLevel->setText(zoom);
}

QSize frmStatistics::sizeHint() const { return {kFrameWidths[0], 3 * kFrameHeight}; }

void frmStatistics::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

void frmStatistics::arrange() {
  const int width = fraStats[0]->width();
  const int count = static_cast<int>(fraStats.size());
  const bool stacked = count * width > contentsRect().width();
  // Side by side each box starts where the one before it ends (the first
  // is wider, so a multiple of a box's own width would cover its figure).
  int left = 0;
  for (int i = 0; i < count; ++i) {
    QFrame* f = fraStats[i];
    if (stacked) {
      f->move(0, i * f->height());
    } else {
      f->move(left, 0);
      left += f->width();
    }
  }
}
