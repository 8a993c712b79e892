// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace harness {

// Forks and execs a program with its output sent to files, waits for its end, and reads files back
// whole.
int run_child(const std::string& path, const std::vector<std::string>& args,
              const std::vector<std::pair<std::string, std::string>>& env, const std::string& out_file,
              const std::string& err_file) {
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<std::string> copy(args);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    // Set after the unsetenv calls, so that `env` can give LANG and the others a value again.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (!freopen(out_file.c_str(), "w", stdout) || !freopen(err_file.c_str(), "w", stderr)) _exit(127);
    execv(path.c_str(), argv.data());
    // Reached only when execv fails: _exit skips the exit handlers inherited from the parent,
    // whose caller gets 127.
    _exit(127);
  }
  int ws = 0;
  waitpid(pid, &ws, 0);
  // A child ended by SIGKILL (9) gives 137.
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// A file that cannot be opened reads as "", like an empty one.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace harness
