/*
 * Keeps two text boxes in step through Qt signals: a change in one is converted and written into
 * the other, while busy_ stops the echo.
 */
#include "toolpath/gui/step_over_boxes.h"

#include <QLineEdit>
#include <QRadioButton>

#include "toolpath/finish_path.h"

namespace toolpath {

StepOverBoxes::StepOverBoxes(QRadioButton* by_percent, QRadioButton* by_distance, QLineEdit* percent,
                             QLineEdit* distance, QObject* parent)
    : QObject(parent), by_percent_(by_percent), by_distance_(by_distance), percent_(percent), distance_(distance) {
  connect(by_percent_, &QRadioButton::toggled, this, [this](bool on) { type_clicked(1, on); });
  connect(by_distance_, &QRadioButton::toggled, this, [this](bool on) { type_clicked(2, on); });
  connect(percent_, &QLineEdit::textChanged, this, [this] { percent_changed(); });
  connect(distance_, &QLineEdit::textChanged, this, [this] { distance_changed(); });
}

void StepOverBoxes::fill(int16_t type, const std::string& percent, const std::string& distance) {
  // A type other than 1 or 2 is stored as given and checks neither button here; the percentage box
  // is then enabled and leads, as for 1.
  type_ = type;
  if (type == 1) by_percent_->setChecked(true);
  if (type == 2) by_distance_->setChecked(true);
  // A button already checked sends no toggle: the boxes are set here too.
  percent_->setEnabled(type != 2);
  distance_->setEnabled(type == 2);
  // With the handlers live, setting the distance would recompute the percentage and overwrite the
  // stored text.
  busy_ = true;
  percent_->setText(QString::fromStdString(percent));
  distance_->setText(QString::fromStdString(distance));
  busy_ = false;
  if (type == 2)
    distance_changed();
  else
    percent_changed();
}

void StepOverBoxes::type_clicked(int16_t type, bool on) {
  // A button going off signals too and must not set its type.
  if (!on) return;
  type_ = type;
  percent_->setEnabled(type == 1);
  distance_->setEnabled(type == 2);
}

void StepOverBoxes::percent_changed() {
  if (busy_) return;
  const auto distance = stepover_distance_text(percent_->text().toStdString());
  // Text that yields no distance leaves the other box as it was.
  if (!distance) return;
  busy_ = true;
  distance_->setText(QString::fromStdString(*distance));
  busy_ = false;
}

void StepOverBoxes::distance_changed() {
  if (busy_) return;
  const auto percent = stepover_percent_text(distance_->text().toStdString());
  if (!percent) return;
  // setText emits textChanged too: without the flag, the new percentage would recompute the
  // distance while it is being typed.
  busy_ = true;
  percent_->setText(QString::fromStdString(*percent));
  busy_ = false;
}

}  // namespace toolpath
