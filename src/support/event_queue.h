#pragma once
// Window events posted by the core: work that must run later, on the user
// interface thread, between other events (the glyph component answers this
// way).  The Qt layer installs a poster that puts the work into Qt's event
// queue; without one (in tests) the work waits in a queue of our own that
// run_posted_events() empties.
#include <functional>

namespace support {

class EventPoster {
 public:
  virtual ~EventPoster() = default;
  virtual void post(std::function<void()> work) = 0;
};

// Installs a poster; nullptr restores the queue of our own.  The caller
// keeps ownership.
void set_event_poster(EventPoster* poster);

// Runs work later on the user-interface thread, after the events already
// waiting.
void post_event(std::function<void()> work);

// Runs the work waiting in the queue of our own, including work posted
// meanwhile; returns how many ran.
int run_posted_events();

// Lets pending window events run: the installed user interface's events,
// then the queue of our own.
void DoEvents();

}  // namespace support
