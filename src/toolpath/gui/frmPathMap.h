#pragma once
// The path order map window, "Path Segments": the path groups and their
// segments in cutting order, moved up and down on a working copy; Apply
// writes the copy back and closes, Exit (and the close box) discards it.
#include <QDialog>
#include <optional>

#include "toolpath/path_order_map.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmPathMap : public QDialog {
 public:
  explicit frmPathMap(QWidget* parent = nullptr);

  // Makes the working copy, fills the list and shows the window modally.
  void Run();
  // What Run does before it shows the window.
  void Prepare();

 private:
  void FillList();
  void ShowDetails();

  std::optional<toolpath::PathOrderMap> map_;
  QListWidget* lstPathSegments;
  QPushButton* cmdPromote;
  QPushButton* cmdDemote;
  QPushButton* cmdApply;
  QPushButton* cmdExit;
  QLabel* lblPathOrSeg;
  QLabel* lblSegmentName;
  QLabel* lblStart;
  QLabel* lblEnd;
  QLabel* lblCenter;
  QLabel* lblZDepth;
  QLabel* lblFeedRate;
};
