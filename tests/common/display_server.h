#pragma once
// What a test of a real window waits for on a display server, where the
// server and the window manager answer a moment after each request
// (offscreen, every answer comes at once).
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

namespace testing_support {

// Moves the pointer over `at` of `w` and waits for the move it makes to
// reach `w`.  A move arriving after the test's next press would take part
// in that press's gesture (a move that reports no button held ends a drag).
// The wait ends after 2 s at most.
inline void move_pointer_to(QWidget* w, QPoint at) {
  struct Arrival : QObject {
    QPoint at;
    bool moved = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->position().toPoint() == at) moved = true;
      return false;
    }
  } arrival;
  arrival.at = at;
  w->installEventFilter(&arrival);
  QCursor::setPos(w->mapToGlobal(at));
  for (int i = 0; i < 400 && !arrival.moved; ++i) QTest::qWait(5);
  w->removeEventFilter(&arrival);
}

// Waits until the window manager has shown the top-level window `w` and
// has done with it: the window is on the screen and no resize, move or
// change of state has come for 100 ms (2 s at most).  A window maximised,
// restored or resized is answered later; the answer, coming in the middle
// of the test's next steps, would change the view under them.
inline void await_window_manager(QWidget* w) {
  if (QGuiApplication::platformName() == "offscreen") return;
  // A minimised window is never on the screen: only its changes are waited
  // for.  Another that does not show within 2 s gets no answers to wait for.
  if (!(w->windowState() & Qt::WindowMinimized) && !QTest::qWaitForWindowExposed(w, 2000)) return;
  struct Changes : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      const auto t = e->type();
      if (t == QEvent::Resize || t == QEvent::Move || t == QEvent::WindowStateChange) ++count;
      return false;
    }
  } changes;
  w->installEventFilter(&changes);
  QElapsedTimer clock;
  clock.start();
  int seen = -1;
  qint64 quiet_since = 0;
  while (clock.elapsed() < 2000) {
    QTest::qWait(10);
    if (changes.count != seen) {
      seen = changes.count;
      quiet_since = clock.elapsed();
    } else if (clock.elapsed() - quiet_since >= 100) {
      break;
    }
  }
  w->removeEventFilter(&changes);
}

}  // namespace testing_support
