/*
 * Hands work to the installed poster, or keeps it in a queue that run_posted_events() empties
 * oldest first.
 */
#include "support/event_queue.h"

#include <deque>

#include "support/module_data.h"
#include "support/ui.h"

namespace support {
namespace {

EventPoster* installed_poster = nullptr;

struct PostedEvents {
  std::deque<std::function<void()>> queue;
};
PostedEvents& posted() {
  static PostedEvents* p = module_instance<PostedEvents>();
  return *p;
}

}  // namespace

void set_event_poster(EventPoster* poster) { installed_poster = poster; }

void post_event(std::function<void()> work) {
  if (installed_poster)
    installed_poster->post(std::move(work));
  else
    posted().queue.push_back(std::move(work));
}

int run_posted_events() {
  int ran = 0;
  while (!posted().queue.empty()) {
    // Taken off the queue before it is called, so work that posts more or calls DoEvents() itself
    // meets a consistent queue and cannot run twice.
    auto work = std::move(posted().queue.front());
    posted().queue.pop_front();
    ++ran;
    if (work) work();
  }
  return ran;
}

void DoEvents() {
  ui().process_events();
  run_posted_events();
}

}  // namespace support
