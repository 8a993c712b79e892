// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "console.h"
#include "gif_recorder.h"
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
      "                    Up Down Left Right PgUp PgDn Home End Ins Del F1..F10),\n"
      "                    'text', wait:N, shot:FILE, text:FILE, record, click:X,Y\n"
      "  --keys-file FILE  the same, read from a file (- for standard input)\n"
      "  --shot FILE       PNG of the screen when a headless script ends\n"
      "  --text FILE       text grid of the screen when a headless script ends\n"
      "  --record FILE     animated GIF of a headless run (from the script's record\n"
      "                    step, if it has one), at the pace of the run\n"
      "  --seed N          seed for the random numbers instead of the clock (an integer)\n"
      "  --scale N         initial window size, 640 x 480 times N\n"
      "  --fullscreen      start in full screen (F11 or Alt+Enter toggles)\n"
      "  --help, --version\n"
      "In the window: F11 full screen, F12 screenshot, Ctrl+F12 starts and stops a\n"
      "recording (a GIF, 60 s at most).\n",
      int(name.size()), name.data());
}

// A seed is an integer of at most 32 bits (signed or not), written in
// decimal: the k-th reseed from the clock then takes seed + k exactly.
bool parse_seed(std::string_view text, double& out) {
  const bool negative = !text.empty() && text[0] == '-';
  long long v = 0;
  if (!parse_count(negative ? text.substr(1) : text, 4294967295LL, v)) return false;
  if (negative && v > 2147483648LL) return false;
  out = negative ? -double(v) : double(v);
  return true;
}

// The whole of a key script file, or of standard input for "-".
bool read_script_file(const std::string& path, std::string& out) {
  FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) out.append(buf, n);
  const bool ok = !std::ferror(in);
  if (in != stdin) std::fclose(in);
  return ok;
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
  std::string keys, shot, text, record;
  std::optional<double> seed;
  int scale = 1;
  const std::string name(p.name);
  auto refuse = [&name](const std::string& why) {
    std::fprintf(stderr, "%s: %s (try --help)\n", name.c_str(), why.c_str());
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool takes_value = a == "--keys" || a == "--keys-file" || a == "--shot" || a == "--text" ||
                             a == "--seed" || a == "--scale" || a == "--record";
    if (takes_value && i + 1 >= argc) return refuse("option " + a + " needs a value");
    const std::string v = takes_value ? argv[++i] : "";
    if (a == "--headless") {
      headless = true;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--keys" || a == "--keys-file") {
      if (have_keys) return refuse("give one key script only (--keys or --keys-file)");
      have_keys = true;
      if (a == "--keys") keys = v;
      else if (!read_script_file(v, keys)) return refuse("cannot read the key script file '" + v + "'");
    } else if (a == "--shot" || a == "--text") {
      if (v.empty()) return refuse("option " + a + " needs a file name");
      (a == "--shot" ? shot : text) = v;
    } else if (a == "--record") {
      if (v.empty()) return refuse("option --record needs a file name");
      record = v;
    } else if (a == "--seed") {
      double s = 0;
      if (!parse_seed(v, s)) return refuse("bad value '" + v + "' for --seed (an integer of at most 32 bits)");
      seed = s;
    } else if (a == "--scale") {
      long long s = 0;
      if (!parse_count(v, 16, s) || s < 1) return refuse("bad value '" + v + "' for --scale (1 to 16)");
      scale = int(s);
    } else if (a == "--help") {
      usage(name);
      return 0;
    } else if (a == "--version") {
      std::printf("%s %s\n", name.c_str(), SIMCORE_VERSION);
      return 0;
    } else {
      return refuse("unknown option '" + a + "'");
    }
  }
  std::vector<ScriptStep> steps;
  std::string error;
  if (!parse_script(keys, steps, error)) return refuse(error);
  if (headless && !have_keys) return refuse("--headless needs --keys or --keys-file");
  const auto record_steps = std::count_if(steps.begin(), steps.end(), [](const ScriptStep& s) { return s.kind == ScriptStep::record; });
  if (record_steps > 1) return refuse("give one record step only");
  if (record_steps && record.empty()) return refuse("the key script's record step needs --record FILE");
  if (!record.empty() && !headless) return refuse("--record needs --headless (in the window, Ctrl+F12 records)");
  if (!headless)
    if (const std::string why = script_refusal(steps); !why.empty()) return refuse(why);

  std::unique_ptr<Host> host;
  // --record: every picture shown, from the first one or from the record
  // step, where the picture then on the screen is the first frame.
  GifRecorder recorder;
  Frame shown;
  bool recording = record_steps == 0;
  if (headless) {
    auto headless_host = std::make_unique<HeadlessHost>();
    if (!record.empty()) {
      if (!recorder.open(record)) {
        std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), record.c_str());
        return 1;
      }
      headless_host->on_present = [&](double t, const Frame& f) {
        if (recording) recorder.add(t, f);
        else shown = f;
      };
    }
    host = std::move(headless_host);
  } else {
    host = make_window_host({name, trimmed(p.layout->title), scale, fullscreen}, error);
    if (!host) {
      std::fprintf(stderr, "%s: %s; use --headless to run without a window\n", name.c_str(), error.c_str());
      return 1;
    }
  }
  runtime_start(host.get(), std::move(steps), seed);
  on_record_step([&] {
    recording = true;
    if (!shown.pixels.empty()) recorder.add(host->seconds(), shown);
  });
  int status = 0;
  try {
    run_program_body(p);
  } catch (const ProgramEnd& end) {
    status = end.status;
    if (!end.message.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), end.message.c_str());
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
  if (recorder.is_open() && !recorder.close(host->seconds())) {
    std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), record.c_str());
    status = status ? status : 1;
  }
  runtime_stop();
  return status;
}

}  // namespace simcore
