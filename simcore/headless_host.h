// The headless host: no window, a virtual clock that advances by a fixed
// amount at every poll and by exactly the time of every pause, so that a
// run with a fixed seed and key script is reproducible bit for bit.
#pragma once
#include "host.h"

namespace simcore {

class HeadlessHost : public Host {
 public:
  // The virtual clock starts at noon.
  static constexpr double start_clock = 12 * 3600.0;
  // Time that passes at a poll that does not wait.
  static constexpr double poll_time = 0.001;

  void present(const Frame&) override { ++presents_; }
  void pump(std::deque<std::string>&, double max_wait) override {
    t_ += max_wait > poll_time ? max_wait : poll_time;
  }
  double seconds() override { return t_; }
  double clock() override { return start_clock + t_; }
  void beep() override {}
  bool interactive() const override { return false; }
  long presents() const { return presents_; }

 private:
  double t_ = 0;
  long presents_ = 0;
};

}  // namespace simcore
