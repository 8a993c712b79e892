// SPDX-License-Identifier: GPL-3.0-or-later
// The window host (SDL2): the frame scaled to the window with nearest
// sampling at a 4:3 display aspect, letterboxed; F11 and Alt+Enter toggle
// full screen, F12 saves a PNG of the screen into the current directory,
// Ctrl+F12 starts and stops a recording of what the window shows into an
// animated GIF there (60 s at most).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "runtime.h"

namespace simcore {

struct WindowOptions {
  std::string name;   // program name, for screenshot files
  std::string title;  // window title
  int scale = 1;      // initial window size: 640 x 480 times scale
  bool fullscreen = false;
};

// Why this host cannot play a step of a key script, naming the step, or ""
// when it plays them all. (A web page writes no files: its shot: and text:
// steps are refused before the program starts, not halfway through.)
std::string script_refusal(const std::vector<ScriptStep>& steps);

// nullptr, with a one-line reason in `error`, when no display can be opened.
std::unique_ptr<Host> make_window_host(const WindowOptions& options, std::string& error);

}  // namespace simcore
