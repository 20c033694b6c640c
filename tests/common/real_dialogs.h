#pragma once
// The program's own Qt file dialogs and message boxes, driven as a user
// drives them: a command that opens several modal windows one after the
// other (a save dialog, a question, the dialog again) is answered step by
// step by ModalSteps.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/pictures.h"
#include "support/gui/qt_ui.h"
#include "support/ui.h"

namespace testing_support {

// The real dialogs and boxes, each request recorded as ScriptedUi records it.
class RealDialogs : public support::ScriptedUi {
 public:
  support::MsgResult message_box(const support::MessageBoxRequest& request) override {
    boxes.push_back(request);
    return qt_.message_box(request);
  }
  std::string open_file_dialog(const std::string& dir, const std::string& pattern,
                               const std::string& title) override {
    dialogs.push_back("open:" + title);
    dialog_requests.push_back({dir, pattern, "", true});
    return qt_.open_file_dialog(dir, pattern, title);
  }
  std::string save_file_dialog(const std::string& dir, const std::string& name, const std::string& title,
                               const std::string& filter, bool asks_before_replacing = true) override {
    dialogs.push_back("save:" + title);
    dialog_requests.push_back({dir, name, filter, asks_before_replacing});
    return qt_.save_file_dialog(dir, name, title, filter, asks_before_replacing);
  }

 private:
  support::QtUi qt_;
};

// Acts on the modal windows that come up, one step each, in order.  A timer
// looks every 10 ms, so that no step waits inside another window's event
// loop; a window is acted on once (a dialog shown again is a new one).
class ModalSteps {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit ModalSteps(std::vector<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(10);
  }
  ~ModalSteps() { EXPECT_EQ(next_, steps_.size()) << "a window the test expected did not come"; }
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;

 private:
  void look() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->property("ferrowen_step_done").toBool()) return;
    w->setProperty("ferrowen_step_done", true);
    if (next_ >= steps_.size()) {
      ADD_FAILURE() << "a window came that the test did not expect: " << w->windowTitle().toStdString();
      w->close();
      return;
    }
    steps_[next_++](w);
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  QTimer timer_;
};

// A window other than the one a step expected: the test fails, and the
// window is closed so that the command goes on and the test ends.
inline void unexpected(QWidget* w, const char* expected) {
  ADD_FAILURE() << "expected " << expected << ", came: " << w->windowTitle().toStdString();
  QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
}

// A file dialog: the name typed into its name box, then Save (or Open).
inline ModalSteps::Step type_name(const std::string& name) {
  return [name](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!edit) return unexpected(w, "a file dialog");
    // Typing into the focused box drops the file the dialog had selected
    // (the name it proposed); without the focus here, that is done first.
    if (auto* list = dialog->findChild<QAbstractItemView*>("listView")) list->clearSelection();
    edit->setText(QString::fromStdString(name));
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  };
}

// A file dialog cancelled.
inline ModalSteps::Step cancel_dialog() {
  return [](QWidget* w) {
    if (!qobject_cast<QFileDialog*>(w)) return unexpected(w, "a file dialog");
    QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
  };
}

// A message box: its text kept in *text, a picture kept under `picture`
// (with FERROWEN_SHOT_DIR set), then the button pressed.
inline ModalSteps::Step press(QMessageBox::StandardButton button, std::string* text = nullptr,
                              const std::string& picture = "") {
  return [=](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QAbstractButton* b = box ? box->button(button) : nullptr;
    if (!b) return unexpected(w, "a message box with that button");
    if (text) *text = box->text().toStdString();
    if (!picture.empty()) keep_picture(box, picture);
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
  };
}

}  // namespace testing_support
