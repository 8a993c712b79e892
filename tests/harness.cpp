// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "simcore/console.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace harness {

namespace {

// Loops because write() may accept only part of the buffer. The child uses this to send its
// results, so a failed or zero write ends that process with status 3, which the parent sees as the
// run's exit code.
void write_all(int fd, const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n) {
    const ssize_t w = ::write(fd, c, n);
    if (w <= 0) _exit(3);
    c += w;
    n -= size_t(w);
  }
}

// Appends the raw bytes of v, with no tag or length, so it only suits trivially copyable types.
// The reader must ask for the same types in the same order.
template <class T>
void put(std::string& s, const T& v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// Counterpart of put(). If too few bytes remain it returns false and leaves both at and v
// untouched. The copy goes through memcpy because at need not be aligned for T.
template <class T>
bool get(const std::string& s, size_t& at, T& v) {
  if (at + sizeof v > s.size()) return false;
  std::memcpy(&v, s.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

// A zero cell becomes a space, so untouched cells read as blanks. For example, 0xE9 takes the
// two-byte branch and gives C3 A9, while 0x2588 takes the three-byte one and gives E2 96 88.
std::string encode_utf8(uint32_t u) {
  std::string s;
  if (u == 0) u = ' ';
  if (u < 0x80) s += char(u);
  else if (u < 0x800) s += char(0xC0 | u >> 6), s += char(0x80 | (u & 63));
  else s += char(0xE0 | u >> 12), s += char(0x80 | (u >> 6 & 63)), s += char(0x80 | (u & 63));
  return s;
}

}  // namespace

// Rows and columns count from 1. Reading stops at the first cell outside the frame, so asking for
// 10 cells from column 78 of an 80-column frame yields 3. The result may hold more bytes than
// cells.
std::string Run::cells(int row, int col, int count) const {
  std::string s;
  for (int c = col; c < col + count; ++c) {
    if (row < 1 || row > frame.rows || c < 1 || c > frame.cols) break;
    s += encode_utf8(frame.text[size_t(row - 1) * frame.cols + size_t(c - 1)]);
  }
  return s;
}

// Scans the cell line by line and returns its first nonzero pixel, or 0 if there is none. Cells
// are 8 pixels wide: with a cell height of 16, row 2, column 3 covers y 16 to 31 and x 16 to 23.
int Run::ink(int row, int col) const {
  const int h = frame.cell_height;
  for (int y = (row - 1) * h; y < row * h; ++y)
    for (int x = (col - 1) * 8; x < col * 8; ++x)
      if (pixel(x, y) != 0) return pixel(x, y);
  return 0;
}

// Trailing blanks are trimmed, including zero cells, which cells() has already turned into spaces.
std::string Run::row(int r) const {
  std::string s = cells(r, 1, frame.cols);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

namespace {

std::vector<double>& child_reports() {
  static std::vector<double> reports;
  return reports;
}

}  // namespace

// Called from a body, this fills the child's own copy of the list; the values reach the parent
// only through the pipe, as Run::reports.
void report(double value) { child_reports().push_back(value); }

namespace {

// Runs body() in a child process on the given host (made in the child) and
// reads back what it left on the screen.
Run run_in_child(const std::function<void()>& body, const std::function<simcore::Host*()>& make_host,
                 std::vector<simcore::ScriptStep> steps, const Options& options) {
  Run result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const bool failed_before = testing::Test::HasFailure();  // the child inherits it
  const pid_t pid = fork();
  if (pid == 0) {
    ::close(fds[0]);
    simcore::Host* host = make_host();
    simcore::runtime_start(host, std::move(steps), options.seed);
    int status = 0;
    bool exit_screen = false, returned = false;
    // A body that ends through ProgramEnd keeps returned false and supplies its own status; one
    // that simply returns leaves status at 0.
    try {
      body();
      returned = true;
    } catch (const simcore::ProgramEnd& e) {
      status = e.status;
      exit_screen = e.exit_screen;
    }
    // Checks made inside the body ran in this child: their failures were
    // printed here and must reach the parent's test.
    const bool checks_failed = testing::Test::HasFailure() && !failed_before;
    const simcore::Frame& f = simcore::screen();
    // The order and types of these fields must match the get() chain in the parent. Raw bytes are
    // enough because both ends are the same forked binary.
    std::string out;
    put(out, checks_failed);
    put(out, status);
    put(out, exit_screen);
    put(out, returned);
    put(out, simcore::beep_count());
    const auto* virtual_host = dynamic_cast<const simcore::HeadlessHost*>(host);
    put(out, virtual_host ? virtual_host->presents() : 0L);
    put(out, virtual_host ? virtual_host->pumps() : 0L);
    put(out, f.mode);
    put(out, f.width);
    put(out, f.height);
    put(out, f.cols);
    put(out, f.rows);
    put(out, f.cell_height);
    put(out, f.palette);
    out.append(reinterpret_cast<const char*>(f.pixels.data()), f.pixels.size());
    out.append(reinterpret_cast<const char*>(f.text.data()), f.text.size() * sizeof(uint32_t));
    const size_t n = child_reports().size();
    put(out, n);
    out.append(reinterpret_cast<const char*>(child_reports().data()), n * sizeof(double));
    write_all(fds[1], out.data(), out.size());
    ::close(fds[1]);
    simcore::runtime_stop();
    // Leaves without unwinding into the test runner, which the child inherited and must not
    // continue.
    _exit(0);
  }
  ::close(fds[1]);
  std::string data;
  char buf[65536];
  // One deadline covers the whole run, so each poll waits only for the time left. The pipe is
  // drained before waitpid(), since a child with more output than the pipe holds would block in
  // write and never exit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.timeout_seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int r = ::poll(&p, 1, int(left));
    if (r < 0) continue;
    if (r == 0) continue;
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    data.append(buf, size_t(n));
  }
  ::close(fds[0]);
  int ws = 0;
  waitpid(pid, &ws, 0);
  // Death by signal is reported as 128 plus the signal number, so a run killed at the deadline
  // gives 137.
  result.exit_code = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  if (result.timed_out || result.exit_code != 0) return result;
  size_t at = 0;
  simcore::Frame& f = result.frame;
  bool checks_failed = false;
  bool ok = get(data, at, checks_failed) && get(data, at, result.status) && get(data, at, result.exit_screen) && get(data, at, result.returned) &&
            get(data, at, result.beeps) && get(data, at, result.presents) && get(data, at, result.pumps) &&
            get(data, at, f.mode) && get(data, at, f.width) &&
            get(data, at, f.height) && get(data, at, f.cols) && get(data, at, f.rows) &&
            get(data, at, f.cell_height) && get(data, at, f.palette);
  const size_t npx = size_t(f.width) * size_t(f.height), ntx = size_t(f.cols) * size_t(f.rows);
  // The sizes come from the data itself, so they are checked before copying: 640x400 pixels with
  // 80x25 cells need 256000 + 8000 bytes.
  ok = ok && data.size() >= at + npx + ntx * sizeof(uint32_t);
  if (!ok) return result;
  f.pixels.assign(data.begin() + long(at), data.begin() + long(at + npx));
  f.text.resize(ntx);
  std::memcpy(f.text.data(), data.data() + at + npx, ntx * sizeof(uint32_t));
  at += npx + ntx * sizeof(uint32_t);
  size_t nrep = 0;
  // The reports must end exactly where the data ends. Any earlier return skips setting finished,
  // so a partly filled Run can be told apart.
  if (!get(data, at, nrep) || data.size() != at + nrep * sizeof(double)) return result;
  result.reports.resize(nrep);
  if (nrep > 0) std::memcpy(result.reports.data(), data.data() + at, nrep * sizeof(double));  // data() may be null
  result.finished = true;
  if (checks_failed) ADD_FAILURE() << "a check inside the headless run failed (reported above)";
  return result;
}

}  // namespace

Run run(const std::function<void()>& body, std::string_view script, Options options) {
  std::vector<simcore::ScriptStep> steps;
  std::string error;
  // A script that does not parse gives exit code 2 without forking.
  if (!simcore::parse_script(script, steps, error)) {
    Run result;
    result.exit_code = 2;
    return result;
  }
  static simcore::HeadlessHost* host = nullptr;
  return run_in_child(body, [] { return host = new simcore::HeadlessHost; }, std::move(steps), options);
}

Run run_paced(const std::function<void()>& body, const Paced& paced, Options options) {
  // Runs in the child, so a bad script there ends it with status 4. Only key steps are used, each
  // pressed at its entry's time t; other kinds are dropped.
  auto make_host = [&paced]() -> simcore::Host* {
    auto* host = new simcore::PacingHost(paced.end_seconds);
    for (const auto& [t, script] : paced.keys) {
      std::vector<simcore::ScriptStep> steps;
      std::string error;
      if (!simcore::parse_script(script, steps, error)) _exit(4);
      for (const auto& s : steps)
        if (s.kind == simcore::ScriptStep::key) host->press(t, s.arg);
    }
    host->on_present = paced.on_present;
    return host;
  };
  return run_in_child(body, make_host, {}, options);
}

Run run_program(const simcore::Program& program, std::string_view script, Options options) {
  return run([&program] { simcore::run_program_body(program); }, script, options);
}

std::string bin_dir() { return QD_BIN_DIR; }

Exec exec(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::pair<std::string, std::string>>& env) {
  Exec e;
  const std::string out = temp_path("exec.out"), err = temp_path("exec.err");
  // A bare name is looked up in bin_dir(); anything containing a slash is used as given.
  const std::string path = program.find('/') == std::string::npos ? bin_dir() + "/" + program : program;
  e.status = run_child(path, args, env, out, err);
  e.out = read_file(out);
  e.err = read_file(err);
  return e;
}

std::string temp_path(const std::string& name) {
  // The directory is made once per process, and mkdtemp() fills in the X's in place. If that
  // fails, the system temp directory is used. The pid prefix keeps a forked child that inherited
  // the directory from sharing its parent's file names.
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "simtests-XXXXXX").string();
    const char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::filesystem::temp_directory_path().string();
  }();
  return dir + "/" + std::to_string(getpid()) + "-" + name;
}

}  // namespace harness
