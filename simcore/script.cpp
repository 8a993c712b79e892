// The key-script grammar of --keys.
#include <cctype>
#include <cstdlib>
#include <map>

#include "console.h"
#include "runtime.h"

namespace simcore {

bool parse_script(std::string_view s, std::vector<ScriptStep>& steps, std::string& error) {
  static const std::map<std::string_view, std::string> names = {
      {"Enter", keys::enter}, {"Esc", keys::esc},     {"Space", " "},          {"Tab", keys::tab},
      {"Backspace", keys::backspace}, {"Up", keys::up}, {"Down", keys::down},  {"Left", keys::left},
      {"Right", keys::right}, {"PgUp", keys::page_up}, {"PgDn", keys::page_down}, {"Home", keys::home},
      {"End", keys::end},     {"Ins", keys::ins},     {"Del", keys::del}};
  steps.clear();
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == '\'') {  // quoted text: one key per character
      std::string chars;
      size_t j = i + 1;
      bool closed = false;
      for (; j < s.size(); ++j) {
        if (s[j] == '\\' && j + 1 < s.size() && s[j + 1] == '\'') {
          chars += '\'';
          ++j;
        } else if (s[j] == '\'') {
          closed = true;
          break;
        } else {
          chars += s[j];
        }
      }
      if (!closed) {
        error = "unterminated text in key script: " + std::string(s.substr(i));
        return false;
      }
      for (size_t k = 0; k < chars.size();) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(chars[k]);
        if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
        steps.push_back({ScriptStep::key, chars.substr(k, len), 1});
        k += len;
      }
      i = j + 1;
      continue;
    }
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    const std::string_view tok = s.substr(i, j - i);
    i = j;
    if (auto it = names.find(tok); it != names.end()) {
      steps.push_back({ScriptStep::key, it->second, 1});
    } else if (tok.substr(0, 5) == "wait:") {
      const std::string n(tok.substr(5));
      char* end = nullptr;
      const long v = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end || v < 0) {
        error = "bad wait in key script: '" + std::string(tok) + "'";
        return false;
      }
      steps.push_back({ScriptStep::wait, {}, v});
    } else if ((tok.substr(0, 5) == "shot:" || tok.substr(0, 5) == "text:") && tok.size() > 5) {
      steps.push_back({tok[0] == 's' ? ScriptStep::shot : ScriptStep::text, std::string(tok.substr(5)), 1});
    } else {
      error = "unknown key script token '" + std::string(tok) + "'";
      return false;
    }
  }
  return true;
}

}  // namespace simcore
