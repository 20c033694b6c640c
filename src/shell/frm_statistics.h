#pragma once
// The statistics tool window of the band "barStatistics": the number of
// drawing entities, the number of tool-path segments and the zoom level,
// each in a box of its own (a caption on the left, the figure on the
// right).  The boxes stand side by side when the window is wide enough for
// all three, and one below the other otherwise.
#include <QWidget>
#include <array>

class QFrame;
class QLabel;

class frmStatistics : public QWidget {
  Q_OBJECT

 public:
  explicit frmStatistics(QWidget* parent = nullptr);

  // The three figures as the status refresh writes them.
  void set_figures(const QString& entities, const QString& paths, const QString& zoom);

  std::array<QFrame*, 3> fraStats{};
  QLabel* lblEntities;
  QLabel* lblToolPaths;
  QLabel* lblZoomLevel;

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange();
};
