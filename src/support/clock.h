#pragma once
// The wall clock of the program.  Everything that stamps a date or time
// (CNC program headers, error reports) asks here, so that tests can stop
// the clock at a known moment.
namespace support {

struct DateTime {
  int year = 0;    // four digits
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;
  int second = 0;
};

// The current local time, or the fixed time when one is set.
DateTime now();
// Stops the clock at t until clear_fixed_now() or the next module reset.
void set_fixed_now(const DateTime& t);
void clear_fixed_now();

// Seconds since midnight with their fraction (single precision), for
// measuring short intervals by the time of day; the fixed value when one
// is set.
float Timer();
// Stops Timer() at seconds until the next module reset.
void set_fixed_timer(float seconds);

// The run-time clock: seconds since the program started, never going back
// (the system's monotonic clock), for waits with a time limit, which must
// not hang at midnight; tests step it with set_run_time (until the next
// module reset).
double run_time_seconds();
void set_run_time(double seconds);

}  // namespace support
