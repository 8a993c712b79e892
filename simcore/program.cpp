// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "gif_recorder.h"
#include "headless_host.h"
#include "catalogue.h"
#include "i18n.h"
#include "runtime.h"
#include "window_host.h"

#ifndef SIMCORE_VERSION
#define SIMCORE_VERSION "0.2.0"
#endif

namespace simcore {

namespace {

// "pt or en", "pt, en or fr": the languages the programs speak.
std::string language_list() {
  const auto codes = language_codes();
  std::string s;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i) s += i + 1 == codes.size() ? " or " : ", ";
    s += codes[i];
  }
  return s;
}

void usage(std::string_view name) {
  std::printf(
      "Usage: %.*s [options]\n"
      "Opens the simulator in a window. Options:\n"
      "  --headless        run without a window (requires --keys)\n"
      "  --keys \"SCRIPT\"   play a key script: key names (Enter Esc Space Tab Backspace\n"
      "                    Up Down Left Right PgUp PgDn Home End Ins Del F1..F10),\n"
      "                    'text', wait:N, shot:FILE, text:FILE, record, click:X,Y\n"
      "  --keys-file FILE  the same, read from a file (- for standard input), 64 MiB at most\n"
      "  --shot FILE       PNG of the screen when a headless script ends\n"
      "  --text FILE       text grid of the screen when a headless script ends\n"
      "  --record FILE     animated GIF of a headless run (from the script's record\n"
      "                    step, if it has one), at the pace of the run\n"
      "  --seed N          seed for the random numbers instead of the clock (an integer)\n"
      "  --scale N         initial window size, 640 x 480 times N\n"
      "  --fullscreen      start in full screen (F11 or Alt+Enter toggles)\n"
      "  --lang LANG       language of the screens: %s (without it, the\n"
      "                    first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set)\n"
      "  --help, --version\n"
      "In the window: F11 full screen, F12 screenshot, Ctrl+F12 starts and stops a\n"
      "recording (a GIF, 60 s at most).\n",
      int(name.size()), name.data(), language_list().c_str());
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

// The longest key script a file may hold.
constexpr size_t longest_script = size_t(64) << 20;

// The whole of a key script file, or of standard input for "-", into `out`;
// `identity` is what names the file it came from (file_identity()). Empty on
// success, else the one line that says why not.
std::string read_script_file(const std::string& path, std::string& out, std::string& identity) {
  const std::string named = path == "-" ? "standard input" : "the key script file '" + path + "'";
  const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot read " + named;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) identity = "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  std::string why;
  const std::string too_long = "cannot play " + named + ": longer than 64 MiB";
  if (regular && st.st_size > off_t(longest_script)) {
    why = too_long;
  } else {
    // A plain file is read straight into a text of its size; anything else
    // (a pipe, a device that never ends) in blocks, up to the bound.
    if (regular) out.reserve(size_t(st.st_size));
    std::vector<std::string> blocks;
    size_t total = 0;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "cannot read " + named;
        break;
      }
      if (n == 0) break;
      total += size_t(n);
      if (total > longest_script) {
        why = too_long;
        break;
      }
      if (regular) {
        out.append(buf, size_t(n));
      } else {
        if (blocks.empty() || blocks.back().size() + size_t(n) > (size_t(1) << 20)) {
          blocks.emplace_back();
          blocks.back().reserve(size_t(1) << 20);
        }
        blocks.back().append(buf, size_t(n));
      }
    }
    if (why.empty() && !blocks.empty()) {
      out.reserve(total);
      for (auto& b : blocks) {
        out += b;
        std::string().swap(b);
      }
    }
  }
  if (fd != STDIN_FILENO) ::close(fd);
  if (!why.empty()) std::string().swap(out);
  return why;
}

// The texts the catalogue lacked, one a line, quoted as in a catalogue.
bool write_missing_texts(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (const std::string& t : missing_texts()) {
    std::string q = "\"";
    for (const char c : t) {
      if (c == '"' || c == '\\') q += '\\';
      if (c == '\n') q += "\\n";
      else q += c;
    }
    std::fprintf(f, "%s\"\n", q.c_str());
  }
  return std::fclose(f) == 0;
}

// What names a file, so that two names of one file compare equal: its
// device and inode where it exists, else its path in its folder's real name
// (or as written, where the folder does not exist either). Empty for a
// device such as /dev/null, which any number of outputs may share.
std::string file_identity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode)) return {};
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return "name " + path;
  std::string id = std::string("name ") + real + "/" + base;
  std::free(real);
  return id;
}

// A signal that asks a headless run to stop (Ctrl+C, SIGTERM, SIGHUP): the
// run ends at its next poll, its files are finished, and the program then
// ends by that signal.
volatile sig_atomic_t stop_signal = 0;
extern "C" void on_stop_signal(int signal) { stop_signal = signal; }

void catch_stop_signals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;  // (a background job)
    struct sigaction act {};
    act.sa_handler = on_stop_signal;
    sigemptyset(&act.sa_mask);
    ::sigaction(signal, &act, nullptr);
  }
}

class CommandLineHost : public HeadlessHost {
 public:
  void pump(std::deque<std::string>& keys, double max_wait) override {
    if (stop_signal) throw ProgramEnd{128 + stop_signal, false};
    HeadlessHost::pump(keys, max_wait);
  }
};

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
  std::string keys, shot, text, record, missing, keys_file, keys_identity;
  std::optional<double> seed;
  int scale = 1;
  std::string lang(language_from_environment());
  const std::string name(p.name);
  auto refuse = [&name](const std::string& why) {
    std::fprintf(stderr, "%s: %s (try --help)\n", name.c_str(), printable(why).c_str());
    return 2;
  };
  auto complain = [&name](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), printable(why).c_str());
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool takes_value = a == "--keys" || a == "--keys-file" || a == "--shot" || a == "--text" ||
                             a == "--seed" || a == "--scale" || a == "--record" || a == "--lang" ||
                             a == "--missing-texts";
    if (takes_value && i + 1 >= argc) return refuse("option " + a + " needs a value");
    const std::string v = takes_value ? argv[++i] : "";
    if (a == "--headless") {
      headless = true;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--keys" || a == "--keys-file") {
      if (have_keys) return refuse("give one key script only (--keys or --keys-file)");
      have_keys = true;
      if (a == "--keys") {
        keys = v;
      } else {
        keys_file = v;
        const std::string why = read_script_file(v, keys, keys_identity);
        if (!why.empty()) return refuse(why);
      }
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
    } else if (a == "--lang") {
      const auto codes = language_codes();
      if (std::find(codes.begin(), codes.end(), v) == codes.end())
        return refuse("unknown language '" + v + "' for --lang (" + language_list() + ")");
      lang = v;
    } else if (a == "--missing-texts") {
      // (for the tests of the catalogues, not in --help: writes the screen
      // texts of the run that the chosen language's catalogue lacks)
      if (v.empty()) return refuse("option --missing-texts needs a file name");
      missing = v;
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
  set_language(lang);
  set_strict_texts(!missing.empty());
  // The whole script is checked before the run, and played from its text.
  std::string error;
  long record_steps = 0;
  // Every file written, by what names it: --shot, --text, --record, and the
  // script's shot: and text: steps (a step may write its file again).
  std::vector<std::pair<std::string, std::string>> outputs;  // (what, file)
  std::vector<ScriptStep> file_steps;  // the script's shot: and text: steps
  {
    std::map<std::string, std::string> step_files;  // file -> "shot:" or "text:"
    ScriptReader reader(keys);
    ScriptStep step;
    while (reader.next(step, error)) {
      if (step.kind == ScriptStep::record) ++record_steps;
      if (step.kind != ScriptStep::shot && step.kind != ScriptStep::text) continue;
      file_steps.push_back(step);
      const std::string what = step.kind == ScriptStep::shot ? "shot:" : "text:";
      const auto [it, added] = step_files.emplace(step.arg, what);
      if (added) outputs.emplace_back("the key script's " + what, step.arg);
      else if (it->second != what) return refuse("the key script's shot: and text: both write '" + step.arg + "'");
    }
    if (!error.empty()) return refuse(error);
  }
  if (headless && !have_keys) return refuse("--headless needs --keys or --keys-file");
  if (record_steps > 1) return refuse("give one record step only");
  if (record_steps && record.empty()) return refuse("the key script's record step needs --record FILE");
  if (!record.empty() && !headless) return refuse("--record needs --headless (in the window, Ctrl+F12 records)");
  if (!shot.empty()) outputs.emplace_back("--shot", shot);
  if (!text.empty()) outputs.emplace_back("--text", text);
  if (!record.empty()) outputs.emplace_back("--record", record);
  {
    std::map<std::string, const std::pair<std::string, std::string>*> seen;  // identity -> output
    for (const auto& out : outputs) {
      const std::string id = file_identity(out.second);
      if (id.empty()) continue;
      if (id == keys_identity)
        return refuse(out.first + " would overwrite the key script" +
                      (keys_file == "-" ? std::string(" on standard input") : " file '" + keys_file + "'"));
      const auto [it, added] = seen.emplace(id, &out);
      if (!added && it->second->first != out.first)
        return refuse(it->second->first + " '" + it->second->second + "' and " + out.first + " '" + out.second +
                      "' are one file: give each output its own");
    }
  }
  if (!headless)
    if (const std::string why = script_refusal(file_steps); !why.empty()) return refuse(why);

  std::unique_ptr<Host> host;
  // --record: every picture shown, from the first one or from the record
  // step, where the picture then on the screen is the first frame.
  GifRecorder recorder;
  Frame shown;
  bool recording = record_steps == 0;
  if (headless) {
    catch_stop_signals();
    auto headless_host = std::make_unique<CommandLineHost>();
    if (!record.empty()) {
      if (!recorder.open(record)) {
        complain("cannot write " + record);
        return 1;
      }
      headless_host->on_present = [&](double t, const Frame& f) {
        if (recording) recorder.add(t, f);
        else shown = f;
      };
    }
    host = std::move(headless_host);
  } else {
    host = make_window_host({name, trimmed(translate(p.layout->title)), scale, fullscreen}, error);
    if (!host) {
      complain(error + "; use --headless to run without a window");
      return 1;
    }
  }
  runtime_start_with_script(host.get(), std::move(keys), seed);
  on_record_step([&] {
    recording = true;
    if (!shown.pixels.empty()) recorder.add(host->seconds(), shown);
  });
  int status = 0;
  try {
    run_program_body(p);
  } catch (const ProgramEnd& end) {
    status = end.status;
    if (!end.message.empty()) complain(end.message);
    if (end.exit_screen && !headless) {
      // The exit screen's text stays on the terminal, as it stayed on the console.
      std::string t = screen().text_dump();
      while (t.size() >= 2 && t[t.size() - 1] == '\n' && t[t.size() - 2] == '\n') t.pop_back();
      std::fputs(t.c_str(), stdout);
      std::fflush(stdout);
    }
  }
  // A run stopped by a signal still finishes its files, with the screen it
  // had reached; after a step that failed, nothing more is written.
  const int stopped_by = stop_signal;
  const bool failed = status != 0 && !stopped_by;
  if (failed) recorder.discard();
  if (!failed && !shot.empty() && !write_png(screen(), shot)) {
    complain("cannot write " + shot);
    status = status ? status : 1;
  }
  if (!failed && !text.empty() && !write_text(screen(), text)) {
    complain("cannot write " + text);
    status = status ? status : 1;
  }
  if (!missing.empty() && !write_missing_texts(missing)) {
    std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), missing.c_str());
    status = status ? status : 1;
  }
  if (recorder.is_open() && !recorder.close(host->seconds())) {
    complain("cannot write " + record);
    status = status ? status : 1;
  }
  runtime_stop();
  if (stopped_by) {
    host.reset();
    std::fflush(nullptr);
    std::signal(stopped_by, SIG_DFL);
    std::raise(stopped_by);
  }
  return status;
}

}  // namespace simcore
