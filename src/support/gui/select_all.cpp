#include "support/gui/select_all.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace QB {
namespace {

class SelectOnFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      // A mouse click places the cursor after the focus arrives; selecting
      // once the click is handled keeps the selection.
      QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(watched);
      QTimer::singleShot(0, box, [box] {
        if (box && box->hasFocus()) SelectAllText(box);
      });
    }
    return false;
  }
};

}  // namespace

void SelectAllText(QLineEdit* box) { box->setSelection(0, static_cast<int>(box->text().size())); }

void SelectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectOnFocus(box)); }

}  // namespace QB
