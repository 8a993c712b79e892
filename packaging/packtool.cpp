// SPDX-License-Identifier: GPL-3.0-or-later
// packtool: the build's helper for the package, linked with the five
// programs' records.
//
//   packtool run PROGRAM [OPTIONS...]
//       runs the program as its own executable would: the icons are drawn
//       from its screens before the program itself, which carries the
//       window's icon, is linked;
//   packtool man PROGRAM LANGUAGE TEMPLATE OUT VERSION DATE
//       writes the program's manual page in LANGUAGE (en or pt) from the
//       template, its list of simulations taken from the program's menu.
//
// The template is roff. A line that starts with a tag in brackets, such as
// "[pt]" or "[en qd3]", is kept only for the language and the program it
// names, without its tag; every other line is kept as it is. In the kept
// lines @PROG@, @NUMBER@, @VERSION@ and @DATE@ stand for the program's name,
// its number, the version and the release date, and a line holding only
// @SIMULATIONS@ becomes the numbered list of the menu's entries.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "simcore/program.h"

const simcore::Program& qd1_program();
const simcore::Program& qd2_program();
const simcore::Program& qd3_program();
const simcore::Program& qd4_program();
const simcore::Program& qd5_program();

namespace {

const simcore::Program* find_program(std::string_view name) {
  for (const simcore::Program* p : {&qd1_program(), &qd2_program(), &qd3_program(), &qd4_program(), &qd5_program()})
    if (p->name == name) return p;
  return nullptr;
}

// A menu text as roff prints it: no blanks around it, backslashes and a
// leading dot or quote escaped.
std::string roff_text(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::string out;
  if (!s.empty() && (s.front() == '.' || s.front() == '\'')) out = "\\&";
  for (char c : s) {
    if (c == '\\') out += "\\e";
    else out += c;
  }
  return out;
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// Whether a tag's words ("pt", "en qd3") all name this language or program.
bool tag_matches(std::string_view tag, std::string_view language, std::string_view program) {
  std::istringstream words{std::string(tag)};
  std::string w;
  bool any = false;
  while (words >> w) {
    if (w != language && w != program) return false;
    any = true;
  }
  return any;
}

int write_manual(const simcore::Program& p, const std::string& language, const char* template_path,
                 const char* out_path, const char* version, const char* date) {
  std::ifstream in(template_path);
  if (!in) {
    std::fprintf(stderr, "packtool: cannot read %s\n", template_path);
    return 1;
  }
  const std::string number(p.name.substr(2));
  std::string page, line;
  bool any_simulation = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos) {
        std::fprintf(stderr, "packtool: %s: unclosed tag in '%s'\n", template_path, line.c_str());
        return 1;
      }
      if (!tag_matches(std::string_view(line).substr(1, close - 1), language, p.name)) continue;
      line.erase(0, close + 1);
    }
    if (line == "@SIMULATIONS@") {
      int k = 0;
      for (size_t i = 0; i < p.layout->items.size() && i < p.sims.size(); ++i) {
        if (!p.sims[i]) continue;  // an entry that starts nothing
        page += ".IP " + std::to_string(++k) + ". 4\n" + roff_text(p.layout->items[i].text) + "\n";
        any_simulation = true;
      }
      continue;
    }
    replace_all(line, "@PROG@", p.name);
    replace_all(line, "@NUMBER@", number);
    replace_all(line, "@VERSION@", version);
    replace_all(line, "@DATE@", date);
    page += line + "\n";
  }
  if (!any_simulation) {
    std::fprintf(stderr, "packtool: %s lists no simulation of %.*s\n", template_path, int(p.name.size()),
                 p.name.data());
    return 1;
  }
  std::ofstream out(out_path, std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "packtool: cannot write %s\n", out_path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const simcore::Program* p = argc > 2 ? find_program(argv[2]) : nullptr;
  if (mode == "run" && p) return simcore::program_main(argc - 2, argv + 2, *p);
  if (mode == "man" && p && argc == 8 && (std::string(argv[3]) == "en" || std::string(argv[3]) == "pt"))
    return write_manual(*p, argv[3], argv[4], argv[5], argv[6], argv[7]);
  std::fprintf(stderr,
               "usage: packtool run PROGRAM [OPTIONS...]\n"
               "       packtool man PROGRAM en|pt TEMPLATE OUT VERSION DATE\n");
  return 2;
}
