// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "console.h"
#include "gif_recorder.h"
#include "runtime.h"
#include "utf8.h"
#include "window_icon.h"

namespace simcore {

namespace {

// The console's key text of a key that types no character. The keypad's
// keys with NumLock off are their twins of the cursor block; with NumLock
// on they type digits (SDL_TEXTINPUT).
std::string scan_key(SDL_Scancode sc, bool num_lock) {
  switch (sc) {
    case SDL_SCANCODE_KP_8: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_UP: return keys::up;
    case SDL_SCANCODE_KP_2: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_DOWN: return keys::down;
    case SDL_SCANCODE_KP_4: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_LEFT: return keys::left;
    case SDL_SCANCODE_KP_6: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_RIGHT: return keys::right;
    case SDL_SCANCODE_KP_9: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_PAGEUP: return keys::page_up;
    case SDL_SCANCODE_KP_3: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_PAGEDOWN: return keys::page_down;
    case SDL_SCANCODE_KP_7: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_HOME: return keys::home;
    case SDL_SCANCODE_KP_1: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_END: return keys::end;
    case SDL_SCANCODE_KP_0: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_INSERT: return keys::ins;
    case SDL_SCANCODE_KP_PERIOD: if (num_lock) return {}; [[fallthrough]];
    case SDL_SCANCODE_DELETE: return keys::del;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return keys::enter;
    case SDL_SCANCODE_ESCAPE: return keys::esc;
    case SDL_SCANCODE_BACKSPACE: return keys::backspace;
    case SDL_SCANCODE_TAB: return keys::tab;
    default:
      if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return keys::function_key(sc - SDL_SCANCODE_F1 + 1);
      return {};
  }
}

// A window destroyed by another program (xdotool windowclose, a killed
// window manager's clients) is not a failure of ours: Xlib's own handler
// would print a report of several lines and end the program with status 1
// at the next request on it. The error on our window is noted instead, and
// the program ends as when its window is closed.
unsigned long x11_window = 0;  // the X id of our window, 0 while none
bool x11_window_gone = false;
int (*x11_next_handler)(Display*, XErrorEvent*) = nullptr;

int on_x11_error(Display* display, XErrorEvent* e) {
  if (x11_window && e->resourceid == x11_window && (e->error_code == BadWindow || e->error_code == BadDrawable)) {
    x11_window_gone = true;
    return 0;
  }
  return x11_next_handler ? x11_next_handler(display, e) : 0;
}

// Standard error sent to /dev/null for a moment; returns the saved descriptor.
int quiet_stderr() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  return saved;
}
void restore_stderr(int saved) {
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

class WindowHost : public Host {
 public:
  bool open(const WindowOptions& o, std::string& error) {
    options_ = o;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!driver || !*driver) && (!x11 || !*x11) && (!wl || !*wl)) {
      error = "no display to open a window on (DISPLAY is not set)";
      return false;
    }
    // (the display libraries' own complaints would make the one line many)
    const int saved = quiet_stderr();
    const int init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    restore_stderr(saved);
    if (init != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    // Where no display answers, SDL falls back on an invisible offscreen
    // window instead of failing: unless a driver was asked for by name, only
    // a real display will do.
    const char* got = SDL_GetCurrentVideoDriver();
    const std::string video = got ? got : "";
    if ((!driver || !*driver) && video != "x11" && video != "wayland") {
      std::string where;
      if (x11 && *x11) where = "DISPLAY=" + std::string(x11);
      if (wl && *wl) where += (where.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wl;
      error = "no display answers at " + where;
      return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               640 * o.scale, 480 * o.scale, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 640, 480);
    set_window_icon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    // (after the renderer, which may have made the window anew for its own use)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11) {
      x11_window = wm.info.x11.window;
      x11_window_gone = false;
      x11_next_handler = XSetErrorHandler(on_x11_error);
      // The modifier bit that NumLock sets in a key event's state.
      const KeyCode num_lock = XKeysymToKeycode(wm.info.x11.display, XK_Num_Lock);
      if (XModifierKeymap* map = XGetModifierMapping(wm.info.x11.display)) {
        for (int m = 0; m < 8; ++m)
          for (int k = 0; k < map->max_keypermod; ++k)
            if (num_lock && map->modifiermap[m * map->max_keypermod + k] == num_lock) x11_num_lock_mask_ = 1u << m;
        XFreeModifiermap(map);
      }
      if (x11_num_lock_mask_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    SDL_StartTextInput();
    freq_ = double(SDL_GetPerformanceFrequency());
    start_ = SDL_GetPerformanceCounter();
    return true;
  }

  ~WindowHost() override {
    if (recorder_.is_open()) stop_recording();
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (big_) SDL_DestroyTexture(big_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // (SDL_Quit() puts Xlib's own error handler back before it closes the
    // display, whose last requests may still name the destroyed window: the
    // program ends now, and its connection with it)
    if (!x11_window_gone) SDL_Quit();
    x11_window = 0;
  }

  void present(const Frame& f) override {
    if (x11_window_gone) return;
    if (!texture_ || tex_w_ != f.width || tex_h_ != f.height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   f.width, f.height);
      if (!texture_) return;
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      tex_w_ = f.width;
      tex_h_ = f.height;
      argb_.resize(size_t(f.width) * f.height);
    }
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
      const auto c = f.rgb(i);
      lut[i] = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
    for (size_t i = 0; i < argb_.size(); ++i) argb_[i] = lut[f.pixels[i]];
    SDL_UpdateTexture(texture_, nullptr, argb_.data(), f.width * 4);
    show();
    shown_ = f;
    if (recorder_.is_open()) {
      const double now = seconds();
      if (recorder_.full(now)) stop_recording();
      else recorder_.add(now, f);
    }
  }

  void pump(std::deque<std::string>& keys, double max_wait) override {
    SDL_Event e;
    const size_t before = keys.size(), clicks_before = clicks.size();
    while (SDL_PollEvent(&e)) handle(e, keys);
    if (x11_window_gone) throw ProgramEnd{0, false};
    if (recorder_.is_open()) {
      // A recording ends at its longest length even on a still screen.
      const double left = longest_recording - recorder_.length(seconds());
      if (left <= 0) stop_recording();
      else max_wait = std::min(max_wait, left);
    }
    if (keys.size() == before && clicks.size() == clicks_before && max_wait > 0) {
      const int ms = int(std::ceil(max_wait * 1000.0));
      if (SDL_WaitEventTimeout(&e, ms)) {
        handle(e, keys);
        while (SDL_PollEvent(&e)) handle(e, keys);
      }
      if (x11_window_gone) throw ProgramEnd{0, false};
    }
  }

  double seconds() override { return double(SDL_GetPerformanceCounter() - start_) / freq_; }

  double clock() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const time_t t = ts.tv_sec;
    localtime_r(&t, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec * 1e-9;
  }

  void beep() override {
    if (!audio_tried_) {
      audio_tried_ = true;
      // Without a sound device the sound libraries complain on standard
      // error while SDL looks for one; the beep is silent there, and so are
      // they.
      const int saved = quiet_stderr();
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_) SDL_PauseAudioDevice(audio_, 0);
      }
      restore_stderr(saved);
    }
    if (!audio_ || SDL_GetQueuedAudioSize(audio_) > 44100) return;
    // A quarter of a second of 800 Hz, softened at both ends.
    std::vector<int16_t> tone(44100 / 4);
    for (size_t i = 0; i < tone.size(); ++i) {
      const double env = std::fmin(1.0, std::fmin(double(i), double(tone.size() - i)) / 200.0);
      tone[i] = int16_t(6000.0 * env * std::sin(2 * M_PI * 800.0 * double(i) / 44100.0));
    }
    SDL_QueueAudio(audio_, tone.data(), Uint32(tone.size() * sizeof(int16_t)));
  }

  bool interactive() const override { return true; }

 private:
  void show() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect dst = picture_place(w, h);
    const int dw = dst.w, dh = dst.h;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ && dw > 0 && dh > 0) {
      // Nearest-pixel scaling alone drops or doubles whole rows and columns
      // where the size is not a whole multiple of the screen's (the 320 x 200
      // and text screens always, as they are stretched to 4:3). So: nearest
      // up to the whole multiple that covers the picture, then a linear
      // filter down to it, which keeps every line and every edge sharp.
      const int kx = (dw + tex_w_ - 1) / tex_w_, ky = (dh + tex_h_ - 1) / tex_h_;
      SDL_Texture* big = kx * tex_w_ == dw && ky * tex_h_ == dh ? nullptr : magnified(kx * tex_w_, ky * tex_h_);
      if (big && SDL_SetRenderTarget(renderer_, big) == 0) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, big, nullptr, &dst);
      } else {
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
      }
    }
    SDL_RenderPresent(renderer_);
  }

  // Where the picture goes in an output of w x h pixels: always a 4:3
  // picture, as on a monitor of the time, letterboxed.
  static SDL_Rect picture_place(int w, int h) {
    int dw = w, dh = w * 3 / 4;
    if (dh > h) {
      dh = h;
      dw = h * 4 / 3;
    }
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
  }

  // A click at (x, y) of the window (in its points, which HiDPI makes
  // fewer than the output's pixels) as a pixel of the picture last shown;
  // nothing outside it.
  void click(int x, int y) {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0 || tex_w_ <= 0) return;
    const SDL_Rect dst = picture_place(w, h);
    const int64_t px = int64_t(x) * w / ww - dst.x, py = int64_t(y) * h / wh - dst.y;
    if (px < 0 || py < 0 || px >= dst.w || py >= dst.h) return;
    clicks.push_back({int(px * tex_w_ / dst.w), int(py * tex_h_ / dst.h)});
  }

  // The render target of the magnified picture, made again when its size changes.
  SDL_Texture* magnified(int w, int h) {
    if (big_ && big_w_ == w && big_h_ == h) return big_;
    if (big_) SDL_DestroyTexture(big_);
    big_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    big_w_ = w;
    big_h_ = h;
    if (big_) SDL_SetTextureScaleMode(big_, SDL_ScaleModeLinear);
    return big_;
  }

  // A new file of the current folder named after the program and the time
  // (qd1-20261223-104500.png), with -2, -3... if that one exists.
  std::string stamped_file(const char* extension) const {
    char stamp[32];
    const time_t t = time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string file = options_.name + "-" + stamp + extension;
    for (int n = 2; FILE* f = std::fopen(file.c_str(), "rb"); ++n) {
      std::fclose(f);
      file = options_.name + "-" + stamp + "-" + std::to_string(n) + extension;
    }
    return file;
  }

  void screenshot() {
    const std::string file = stamped_file(".png");
    if (write_png(screen(), file)) std::printf("Screenshot saved: %s\n", file.c_str());
    else std::printf("Screenshot not saved: cannot write %s\n", file.c_str());
    std::fflush(stdout);
  }

  // Ctrl+F12: the pictures shown go into a GIF, starting with the one on
  // the screen now, until Ctrl+F12 again or the longest length.
  void start_recording() {
    const std::string file = stamped_file(".gif");
    if (!recorder_.open(file)) {
      std::printf("Recording not started: cannot write %s\n", file.c_str());
    } else {
      recorder_.set_longest(longest_recording);
      if (!shown_.pixels.empty()) recorder_.add(seconds(), shown_);
      std::printf("Recording started: %s (Ctrl+F12 stops it)\n", file.c_str());
    }
    std::fflush(stdout);
  }
  void stop_recording() {
    const double now = seconds();
    const bool full = recorder_.full(now);
    const double length = std::min(recorder_.length(now), longest_recording);
    const std::string file = recorder_.path();
    if (!recorder_.close(now)) std::printf("Recording not saved: cannot write %s\n", file.c_str());
    else if (full) std::printf("Recording saved: %s (%.0f s, the longest a recording lasts)\n", file.c_str(), length);
    else std::printf("Recording saved: %s (%.1f s)\n", file.c_str(), length);
    std::fflush(stdout);
  }

  void handle(const SDL_Event& e, std::deque<std::string>& keys) {
    switch (e.type) {
      case SDL_QUIT: throw ProgramEnd{0, false};
      case SDL_SYSWMEVENT:
        // (comes just before the SDL_KEYDOWN of the same key)
        if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 && e.syswm.msg->msg.x11.event.type == KeyPress)
          key_num_lock_ = (e.syswm.msg->msg.x11.event.xkey.state & x11_num_lock_mask_) != 0;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) show();
        break;
      case SDL_KEYDOWN: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        const Uint16 mod = e.key.keysym.mod;
        if (sc == SDL_SCANCODE_F11 || ((mod & KMOD_ALT) && sc == SDL_SCANCODE_RETURN)) {
          if (!e.key.repeat) {
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          }
          break;
        }
        if (sc == SDL_SCANCODE_F12) {
          if (e.key.repeat) break;
          if (!(mod & KMOD_CTRL)) screenshot();
          else if (recorder_.is_open()) stop_recording();
          else start_recording();
          break;
        }
        // NumLock as the key event itself had it, which is what decided
        // whether it typed a digit (SDL's own modifier state misses a
        // NumLock switched while another window had the keyboard).
        const bool num_lock = key_num_lock_ >= 0 ? key_num_lock_ == 1 : (mod & KMOD_NUM) != 0;
        key_num_lock_ = -1;
        std::string k = scan_key(sc, num_lock);
        if (!k.empty()) keys.push_back(k);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:  // (a tap on a touch screen comes as one too)
        if (e.button.button == SDL_BUTTON_LEFT) click(e.button.x, e.button.y);
        break;
      case SDL_TEXTINPUT: {
        // Left Alt with a letter also sends its text; those are not typing.
        if (SDL_GetModState() & KMOD_LALT) break;
        const std::string s = e.text.text;
        for (size_t i = 0; i < s.size();) {
          const size_t len = utf8_length(static_cast<unsigned char>(s[i]));
          keys.push_back(s.substr(i, len));
          i += len;
        }
        break;
      }
      default: break;
    }
  }

  WindowOptions options_;
  unsigned x11_num_lock_mask_ = 0;  // 0 where unknown (then SDL's modifier state decides)
  int key_num_lock_ = -1;           // NumLock of the key event just seen: 0, 1, -1 unknown
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* big_ = nullptr;  // the picture magnified to a whole multiple
  int big_w_ = 0, big_h_ = 0;
  int tex_w_ = 0, tex_h_ = 0;
  std::vector<uint32_t> argb_;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_tried_ = false;
  double freq_ = 1;
  Uint64 start_ = 0;
  Frame shown_;             // the picture last shown: a recording's first frame
  GifRecorder recorder_;    // Ctrl+F12
  static constexpr double longest_recording = 60;  // seconds
};

}  // namespace

std::string script_refusal(const std::vector<ScriptStep>&) { return {}; }

std::unique_ptr<Host> make_window_host(const WindowOptions& options, std::string& error) {
  auto host = std::make_unique<WindowHost>();
  if (!host->open(options, error)) return nullptr;
  return host;
}

}  // namespace simcore
