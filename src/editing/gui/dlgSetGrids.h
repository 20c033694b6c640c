#pragma once
// The grid and snap settings dialog "Grid Setup": the spacings of the
// visual grid (the dots drawn on the drawing) and of the cursor grid (the
// step picks snap to), a switch for each, the object-snap switch and the
// snap kinds it offers.  It works on copies and hands them back only on
// Accept; a spacing that is not a number above 0 is refused there, since a
// grid of no spacing cannot be drawn or snapped to, and so is one beyond
// the range a drawing holds, which no setup would read back.
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

class dlgSetGrids : public QDialog {
  Q_OBJECT
 public:
  explicit dlgSetGrids(QWidget* owner = nullptr);

  // Fills the dialog from the arguments and osnapfeatures, shows it
  // modally and, when it was closed with Accept, writes the five values
  // back and osnapfeatures from its kind boxes.  ActiveKinds is not touched.
  void dlgSetGrids_(float& VisualGrid, float& CursorGrid, int16_t& VisualGridOn, int16_t& CursorGridOn,
                    int16_t& OSnapOn, std::array<int16_t, 7>& ActiveKinds);
  // -1 after Accept; 0 from the opening on, so Cancel, Esc and the close box
  // hand nothing back.
  int16_t accepted() const { return accepted_; }

  void cmdAccept_Click();
  void cmdCancel_Click();

  QLineEdit* txtvgrid;
  QLineEdit* txtcgrid;
  QCheckBox* chkvgrid;
  QCheckBox* chkcgrid;
  QCheckBox* chkOSnap;
  QFrame* fraOSnapFeatures;
  // Index 1 end points .. 5 perpendicular (the OSnapFeature index); 0 unused.
  std::array<QCheckBox*, 6> chkOSnapFeatures{};
  QPushButton* cmdAccept;
  QPushButton* cmdCancel;

 private:
  float vgrid_ = 0, cgrid_ = 0;
  int16_t vgridf_ = 0, cgridf_ = 0;
  bool osnap_ = false;
  std::array<int16_t, 7> kinds_{};
  int16_t accepted_ = 0;

  // Reads a spacing box leniently: its leading number, shown as read; 0
  // without one (or beyond what a drawing holds), the box keeping its text.
  static float read_spacing(QLineEdit* box);
  void snap_boxes_in_line();
};

namespace frmMain {
// Options > Grid/Snap Selections: the dialog over the grid and snap
// settings, then a full redraw when the visual grid or object snap changed,
// and the snap kinds in force rebuilt when object snap was switched.
void mnuOptionsGridSelection_Click();
}  // namespace frmMain
