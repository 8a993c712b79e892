// SPDX-License-Identifier: GPL-3.0-or-later
// Running a program of the build as a child process, for the tests and the
// guide's exercise runner alike (no test framework needed here).
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace harness {

// Runs `path` with `args`, its standard output and error written to the two
// files, and returns its exit status (128 + the signal if one ended it). The
// child runs without the locale variables that choose a language (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), so that nothing depends on the machine's;
// `env` sets variables for it.
int run_child(const std::string& path, const std::vector<std::string>& args,
              const std::vector<std::pair<std::string, std::string>>& env, const std::string& out_file,
              const std::string& err_file);

std::string read_file(const std::string& path);

}  // namespace harness
