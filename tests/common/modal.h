#pragma once
// Steps on a modal window that a command is about to open: the command
// blocks in the window's event loop until the steps close it.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace testing_support {

// Runs act on the next modal window of type T once the event loop shows
// it.  The test fails (and act does not run) when none comes.
template <class T = QWidget>
void when_modal(std::function<void(T*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    T* w = qobject_cast<T*>(QApplication::activeModalWidget());
    for (int i = 0; i < 500 && !w; ++i) {
      QTest::qWait(10);
      w = qobject_cast<T*>(QApplication::activeModalWidget());
    }
    ASSERT_NE(w, nullptr) << "no modal window came";
    act(w);
  });
}

}  // namespace testing_support
