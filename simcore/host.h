// SPDX-License-Identifier: GPL-3.0-or-later
// The host: what realises the screen, the keyboard, the clock and the beep
// for a program (a window, a headless test run, later a browser or a
// terminal). The programs never see it; the console (console.h) drives it.
//
// The interface is deliberately small, so that a host whose every wait must
// yield to an event loop (a single-threaded browser build) fits it too:
// present() and pump() are the only places where a host needs to give
// control away.
#pragma once
#include <deque>
#include <string>
#include <utility>

#include "display.h"

namespace simcore {

class Host {
 public:
  virtual ~Host() = default;
  // Show the frame. Called when it changed, at most once per frame interval.
  virtual void present(const Frame& frame) = 0;
  // Append the key texts that arrived (console key texts: one character,
  // or a zero character and a scan-code character). Waits up to max_wait
  // seconds when none has arrived. Throws ProgramEnd when the user closes
  // the program.
  // It also queues, in `clicks`, the clicks (or taps) on the picture that
  // arrived, in the picture's own pixels (0 to width - 1, 0 to height - 1 of
  // the frame last shown); a click ends the wait too.
  virtual void pump(std::deque<std::string>& keys, double max_wait) = 0;
  // Monotonic seconds, for pacing.
  virtual double seconds() = 0;
  // Local time of day in seconds since midnight.
  virtual double clock() = 0;
  // A short tone; silent where there is no sound device.
  virtual void beep() = 0;
  // Whether pictures go to a person's screen (demo scripts then go on into
  // normal use) rather than to files only.
  virtual bool interactive() const = 0;

  // A press of the pointer's main button on the picture, or a tap.
  struct Click {
    int x, y;
  };
  std::deque<Click> clicks;  // filled by pump() and the key script, read by the console
};

// Thrown to end the program from anywhere: the window closed, Ctrl+C, the
// exit screen, or the end of a headless script. Caught by program_main().
struct ProgramEnd {
  explicit ProgramEnd(int status_ = 0, bool exit_screen_ = false, std::string message_ = {})
      : status(status_), exit_screen(exit_screen_), message(std::move(message_)) {}
  int status;
  bool exit_screen;
  std::string message;  // one line for standard error, if any
};

}  // namespace simcore
