#include "program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "console.h"
#include "headless_host.h"
#include "runtime.h"
#include "window_host.h"

#ifndef SIMCORE_VERSION
#define SIMCORE_VERSION "0.1.0"
#endif

namespace simcore {

namespace {

void usage(std::string_view name) {
  std::printf(
      "Usage: %.*s [options]\n"
      "Opens the simulator in a window. Options:\n"
      "  --headless        run without a window (requires --keys)\n"
      "  --keys \"SCRIPT\"   play a key script: key names (Enter Esc Space Tab Backspace\n"
      "                    Up Down Left Right PgUp PgDn Home End Ins Del), 'text',\n"
      "                    wait:N, shot:FILE, text:FILE\n"
      "  --shot FILE       PNG of the screen when a headless script ends\n"
      "  --text FILE       text grid of the screen when a headless script ends\n"
      "  --seed N          seed for the random numbers instead of the clock\n"
      "  --scale N         initial window size, 640 x 480 times N\n"
      "  --fullscreen      start in full screen (F11 or Alt+Enter toggles)\n"
      "  --help, --version\n"
      "In the window: F11 full screen, F12 screenshot.\n",
      int(name.size()), name.data());
}

bool parse_number(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end != s && *end == '\0';
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void run_program_body(const Program& p) {
  if (p.startup) p.startup();
  run_menu_shell(*p.layout, p.sims);
}

int program_main(int argc, char** argv, const Program& p) {
  bool headless = false, fullscreen = false, have_keys = false;
  std::string keys, shot, text;
  std::optional<double> seed;
  int scale = 1;
  const std::string name(p.name);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: option %s needs %s\n", name.c_str(), a.c_str(), what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") headless = true;
    else if (a == "--fullscreen") fullscreen = true;
    else if (a == "--keys") keys = value("a key script"), have_keys = true;
    else if (a == "--shot") shot = value("a file name");
    else if (a == "--text") text = value("a file name");
    else if (a == "--seed" || a == "--scale") {
      double v;
      const char* s = value("a number");
      if (!parse_number(s, v) || (a == "--scale" && (v < 1 || v > 16 || v != int(v)))) {
        std::fprintf(stderr, "%s: bad value '%s' for %s\n", name.c_str(), s, a.c_str());
        return 2;
      }
      if (a == "--seed") seed = v; else scale = int(v);
    } else if (a == "--help") {
      usage(name);
      return 0;
    } else if (a == "--version") {
      std::printf("%s %s\n", name.c_str(), SIMCORE_VERSION);
      return 0;
    } else {
      std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", name.c_str(), a.c_str());
      return 2;
    }
  }
  std::vector<ScriptStep> steps;
  std::string error;
  if (!parse_script(keys, steps, error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 2;
  }
  if (headless && !have_keys) {
    std::fprintf(stderr, "%s: --headless needs --keys\n", name.c_str());
    return 2;
  }

  std::unique_ptr<Host> host;
  if (headless) {
    host = std::make_unique<HeadlessHost>();
  } else {
    host = make_window_host({name, trimmed(p.layout->title), scale, fullscreen}, error);
    if (!host) {
      std::fprintf(stderr, "%s: %s; use --headless to run without a window\n", name.c_str(), error.c_str());
      return 1;
    }
  }
  runtime_start(host.get(), std::move(steps), seed);
  int status = 0;
  try {
    run_program_body(p);
  } catch (const ProgramEnd& end) {
    status = end.status;
    if (end.exit_screen && !headless) {
      // The exit screen's text stays on the terminal, as it stayed on the console.
      std::string t = screen().text_dump();
      while (t.size() >= 2 && t[t.size() - 1] == '\n' && t[t.size() - 2] == '\n') t.pop_back();
      std::fputs(t.c_str(), stdout);
      std::fflush(stdout);
    }
  }
  if (!shot.empty() && !write_png(screen(), shot)) {
    std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), shot.c_str());
    status = status ? status : 1;
  }
  if (!text.empty() && !write_text(screen(), text)) {
    std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), text.c_str());
    status = status ? status : 1;
  }
  runtime_stop();
  return status;
}

}  // namespace simcore
