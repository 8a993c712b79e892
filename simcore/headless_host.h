// SPDX-License-Identifier: GPL-3.0-or-later
// Hosts on a virtual clock, for headless runs and for tests of pace.
//
// The clock moves only when the console waits (pump() with a time limit,
// which here takes exactly that long) and by a small fixed cost at every
// poll that does not wait, so a run with a fixed seed and key script is
// reproducible bit for bit, and its times are the times a window would
// show: the console waits in the same places for the same durations,
// whichever host it drives.
//
// HeadlessHost plays a key script (through the console) and ends the run
// with it. PacingHost is the pacing test host: keys arrive from a timetable
// as they would from a keyboard, the program goes on after them as in a
// window, and the run ends at a given virtual time.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "host.h"

namespace simcore {

class HeadlessHost : public Host {
 public:
  // The virtual clock starts at noon.
  static constexpr double start_clock = 12 * 3600.0;
  // Time that passes at a poll that does not wait: about what a poll and
  // a little arithmetic cost on a real machine, small against a 2 ms pause.
  static constexpr double poll_time = 20e-6;

  // Called at every present with the virtual time (tests of pace, recordings).
  std::function<void(double seconds, const Frame&)> on_present;

  void present(const Frame& f) override {
    ++presents_;
    if (on_present) on_present(t_, f);
  }
  void pump(std::deque<std::string>& keys, double max_wait) override {
    ++pumps_;
    t_ += poll_time;
    deliver(keys);
    if (!keys.empty() || max_wait <= poll_time) return;
    // Nothing waiting: the clock runs on to the end of the wait, or to the
    // next key of the timetable if that comes first.
    double until = t_ + max_wait - poll_time;
    if (!timetable_.empty() && timetable_.front().first < until) until = timetable_.front().first;
    t_ = until;
    deliver(keys);
  }
  double seconds() override { return t_; }
  double clock() override { return start_clock + t_; }
  void beep() override {}
  bool interactive() const override { return false; }
  long presents() const { return presents_; }
  long pumps() const { return pumps_; }

 protected:
  // Keys that arrive at a given virtual time, in order.
  std::deque<std::pair<double, std::string>> timetable_;
  double end_time_ = -1;  // the user closes the program then (PacingHost)

 private:
  void deliver(std::deque<std::string>& keys) {
    while (!timetable_.empty() && timetable_.front().first <= t_) {
      keys.push_back(std::move(timetable_.front().second));
      timetable_.pop_front();
    }
    if (end_time_ >= 0 && t_ >= end_time_) throw ProgramEnd{0, false};
  }

  double t_ = 0;
  long presents_ = 0, pumps_ = 0;
};

// The pacing test host: the console as a window drives it, on the virtual
// clock. Keys given to press() arrive at their times; the run ends when the
// clock reaches the end time given to the constructor.
class PacingHost : public HeadlessHost {
 public:
  explicit PacingHost(double end_seconds) { end_time_ = end_seconds; }
  // A key (console key text) that arrives at virtual time t; times in order.
  void press(double t, std::string key) { timetable_.emplace_back(t, std::move(key)); }
  bool interactive() const override { return true; }
};

}  // namespace simcore
