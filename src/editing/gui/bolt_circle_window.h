#pragma once
// The "Bolt Hole Circle" window: modal, open after Place Cycles so that the
// pattern can be placed again; Exit closes it.  Its values, events and
// diagram are in editing/bolt_circle.h; this window shows them and hands
// its events on.
#include <QDialog>
#include <array>
#include <memory>

#include "editing/bolt_circle.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace display {
class PictureWidget;
}

class BoltCircleWindow : public QDialog {
  Q_OBJECT

 public:
  explicit BoltCircleWindow(QWidget* owner = nullptr);
  ~BoltCircleWindow() override;

  QLineEdit* txtNumberOfHoles;
  QLineEdit* txtBoltCircleDiameter;
  QLineEdit* txtBoltHoleDiameter;
  QLineEdit* txtDegreesOffset;
  QLineEdit* txtOrigX;
  QLineEdit* txtOrigY;
  QCheckBox* chkDisplayCoordinates;
  QPushButton* cmdCompute;
  QPushButton* cmdCreateSegments;
  QPushButton* cmdClear;
  QPushButton* cmdCancel;
  QListWidget* lstBoltHoleResults;
  QLabel* lblDistanceBetweenHoleCenters;
  QLabel* lblDistanceBetweenHoleEdges;
  display::PictureWidget* Picture1;
  QLabel* lblOrigin;
  std::array<QLabel*, 100> lblCoordinates{};  // 1..99 used
  QLabel* lblLabelsLeftOff;  // under the diagram: the holes whose coordinates found no room

  BoltCircle::Form& form() { return *form_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<BoltCircle::Form> form_;

  // The fields into the form's values, and the values back into the window.
  void read();
  void show_values();
  // Runs one event of the form between read() and show_values().
  template <class F>
  void run(const char* procedure, F&& f);
};

namespace BoltCircle {
// The tool "miBoltCircle": the window, shown modally over the main window.
void Show();
}  // namespace BoltCircle
