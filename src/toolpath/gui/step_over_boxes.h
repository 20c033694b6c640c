#pragma once
#include <QObject>
#include <cstdint>
#include <string>

class QLineEdit;
class QRadioButton;

namespace toolpath {

// The step-over entry of the finish-path and pocketing windows: two option
// buttons choose whether the percentage of the tool's diameter or the
// distance is the one typed (cut-width type 1 or 2); only that box is
// enabled, and whatever is typed in either box sets the other.
class StepOverBoxes : public QObject {
 public:
  StepOverBoxes(QRadioButton* by_percent, QRadioButton* by_distance, QLineEdit* percent, QLineEdit* distance,
                QObject* parent);

  // Opening: the type and both boxes as stored; then the box of that type
  // sets the other, so the step-over the user chose is the one kept.
  void fill(int16_t type, const std::string& percent, const std::string& distance);
  // The cut-width type chosen.
  int16_t type() const { return type_; }

 private:
  void type_clicked(int16_t type, bool on);
  void percent_changed();
  void distance_changed();

  QRadioButton *by_percent_, *by_distance_;
  QLineEdit *percent_, *distance_;
  int16_t type_ = 1;
  bool busy_ = false;  // one box is updating the other
};

}  // namespace toolpath
