// SPDX-License-Identifier: GPL-3.0-or-later
// The browser host (the web build, made with emscripten): the page
// (web_page.html) is the program's window, so make_window_host() opens it
// here instead of an SDL window. The frame goes into the page's canvas as
// the same RGB as the PNGs, the page's key events arrive as the console's
// key texts, and every wait gives control back to the browser, which runs
// the page's events while the program's stack is put aside (Asyncify).
//
// The page (the `qd` object of web_page.html) does the browser's part: the
// canvas, the keyboard, the timers, the beep, full screen and the PNG
// download. This file only says when.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gif_recorder.h"
#include "runtime.h"
#include "utf8.h"
#include "window_host.h"

namespace simcore {

namespace {

// clang-format off
EM_JS(void, page_open, (const char* name, const char* title), {
  Module.qd.open(UTF8ToString(name), UTF8ToString(title));
});
EM_JS(void, page_present, (const uint8_t* rgba, int width, int height), {
  Module.qd.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// The next key of the page's queue: a character's code point, minus the scan
// code of an extended key, or 0 when none is waiting.
EM_JS(int, page_next_key, (), { return Module.qd.nextKey(); });
// The next click on the picture as x * 65536 + y in its pixels, -1 for none.
EM_JS(int, page_next_click, (), { return Module.qd.nextClick(); });
// The text the screen shows (shown_text()), for the page's reader.
EM_JS(void, page_text, (const char* text), { Module.qd.text(UTF8ToString(text)); });
// Gives control to the browser for up to ms milliseconds (0: only lets it
// run what is waiting); a key ends the wait.
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.qd.wait(ms); });
EM_JS(double, page_seconds, (), { return performance.now() / 1000; });
EM_JS(double, page_clock, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(void, page_beep, (), { Module.qd.beep(); });
EM_JS(int, page_ends_with_script, (), { return Module.qd.endsWithScript ? 1 : 0; });
EM_JS(int, page_plays_script, (), { return Module.qd.playsScript ? 1 : 0; });
EM_JS(void, page_closed, (), { Module.qd.closed(); });
// clang-format on

// The browser paints the canvas and delivers keys only while it has
// control: a program that computes or draws without waiting gives it
// control at least this often.
constexpr double yield_interval = 0.008;
// The page's timers fire late, by a fraction of a millisecond on a quiet
// machine and more on a busy one. A wait is never made up on the clock (a
// spinning wait costs a whole core while it lasts): the console's pauses
// keep a beat (a pause that follows another starts where that one was due to
// end), so a wait that ended late shortens the next one and a run of 2 ms
// pauses still takes 2 ms each, as in the window, whose waits also count
// whole milliseconds.
//
// A program that only polls the keyboard (a still screen: the console then
// asks for a frame's wait at each poll, and the program neither draws, nor
// shows, nor beeps, nor asks the time between) gets the same answer at every
// poll until a key comes. Waking the page 60 times a second for it costs
// 2 to 4 % of a core in a browser; so from the second such poll on, the wait
// lasts until a key comes, or a quarter of a second. Only the count of
// empty polls changes, on which nothing may rely; a key (or a click) still
// ends the wait at once, and a program that looks at the clock between polls is never
// kept waiting longer than it asked. (Not while a key script plays: its
// waits are counts of polls.)
constexpr double frame = 1.0 / 60;
constexpr double still_wait = 0.25;
// The screen's text goes to the page's reader when it changed, at most once
// a second (an animation that prints a figure at every step would talk
// without end): the first change after a quiet second at once, the last one
// of a busy second at the end of it.
constexpr double text_interval = 1.0;

class WebHost : public Host {
 public:
  explicit WebHost(const WindowOptions& o)
      : ends_with_script_(page_ends_with_script() != 0), plays_script_(page_plays_script() != 0) {
    page_open(o.name.c_str(), o.title.c_str());
    last_yield_ = page_seconds();
  }

  // The program has ended: the page keeps its last screen (the exit screen),
  // shows what it printed and offers to start it again.
  ~WebHost() override {
    const Frame& f = screen();
    if (f.dirty()) present(f);
    if (text_due_) send_text();
    std::fflush(stdout);
    std::fflush(stderr);
    page_closed();
  }

  void present(const Frame& f) override {
    busy_ = true;
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
      const auto c = f.rgb(i);  // bytes R, G, B, A in memory
      lut[i] = 0xFF000000u | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    }
    rgba_.resize(size_t(f.width) * f.height);
    for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = lut[f.pixels[i]];
    page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), f.width, f.height);
    text_due_ = true;
    text_if_due();
  }

  void pump(std::deque<std::string>& keys, double max_wait) override {
    const size_t before = keys.size(), clicks_before = clicks.size();
    const auto none = [&] { return keys.size() == before && clicks.size() == clicks_before; };
    take(keys);
    still_polls_ = !busy_ && !plays_script_ && max_wait >= frame - 1e-9 ? still_polls_ + 1 : 0;
    // (whole milliseconds, rounded up, as the page's timers count them: a
    // shorter wait would end at once and the console would ask again)
    if (none() && max_wait > 0) yield(still_polls_ >= 2 ? still_wait : std::ceil(max_wait * 1000) / 1000);
    else if (page_seconds() - last_yield_ >= yield_interval) yield(0);
    take(keys);
    text_if_due();
    busy_ = false;
  }

  double seconds() override {
    busy_ = true;
    return page_seconds();
  }
  double clock() override {
    busy_ = true;
    return page_clock();
  }
  void beep() override {
    busy_ = true;
    page_beep();
  }
  // A page opened to play a key script and stop (see web_page.html) ends
  // with its script, as a headless run does, its last picture left on show.
  bool interactive() const override { return !ends_with_script_; }

 private:
  void yield(double seconds) {
    page_wait(seconds * 1000);
    last_yield_ = page_seconds();
  }

  void text_if_due() {
    if (text_due_ && page_seconds() >= next_text_) send_text();
  }
  void send_text() {
    text_due_ = false;
    next_text_ = page_seconds() + text_interval;
    std::string t = shown_text();
    if (t == text_) return;
    text_ = std::move(t);
    page_text(text_.c_str());
  }

  void take(std::deque<std::string>& keys) {
    for (int c; (c = page_next_click()) >= 0;) clicks.push_back({c >> 16, c & 0xFFFF});
    while (const int k = page_next_key()) {
      if (k < 0) {
        keys.push_back({'\0', char(-k)});
        continue;
      }
      // The character as UTF-8.
      std::string s;
      utf8_append(s, uint32_t(k));
      keys.push_back(std::move(s));
    }
  }

  const bool ends_with_script_, plays_script_;
  bool busy_ = true;    // the program drew, beeped or asked the time since the last pump
  int still_polls_ = 0;  // polls in a row that only polled
  double last_yield_ = 0;
  std::vector<uint32_t> rgba_;
  bool text_due_ = false;  // a picture was shown since the text last went to the page
  double next_text_ = 0;   // when the text may go again
  std::string text_;       // the text last sent
};

}  // namespace

std::unique_ptr<Host> make_window_host(const WindowOptions& options, std::string&) {
  return std::make_unique<WebHost>(options);
}

std::string script_refusal(const std::vector<ScriptStep>& steps) {
  for (const ScriptStep& s : steps)
    if (s.kind == ScriptStep::shot || s.kind == ScriptStep::text)
      return "the key script's step '" + format_script({s}) +
             "' writes a file, which a web page cannot do (F12 or the button saves the picture)";
  return {};
}

// A page has no files: F12 and the PNG button download the canvas instead,
// and the scripts' shot: and text: steps are for the command line.
bool write_png(const Frame&, const std::string&) { return false; }
bool write_text(const Frame&, const std::string&) { return false; }

// Nor recordings (--record is for the command line).
GifRecorder::~GifRecorder() = default;
bool GifRecorder::open(const std::string&) { return false; }
void GifRecorder::add(double, const Frame&) {}
bool GifRecorder::close(double) { return true; }

}  // namespace simcore
