// The key-script grammar of --keys.
#include <cctype>
#include <string>
#include <map>

#include "console.h"
#include "runtime.h"

namespace simcore {

namespace {

// 1 to 10 for the names F1 to F10, else 0.
int function_key_number(std::string_view tok) {
  if (tok == "F10") return 10;
  if (tok.size() == 2 && tok[0] == 'F' && tok[1] >= '1' && tok[1] <= '9') return tok[1] - '0';
  return 0;
}

}  // namespace

bool parse_count(std::string_view text, long long max, long long& out) {
  if (text.empty() || text.size() > 18) return false;
  long long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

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
        // Name where it starts, and show only its beginning: the rest of a
        // long script would bury the message.
        constexpr size_t shown = 32;
        std::string start(s.substr(i, shown));
        if (s.size() - i > shown) start += "...";
        error = "unterminated text in key script, at character " + std::to_string(i + 1) + ": " + start;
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
    } else if (const int f = function_key_number(tok)) {
      steps.push_back({ScriptStep::key, keys::function_key(f), 1});
    } else if (tok.substr(0, 5) == "wait:") {
      long long v = 0;
      if (!parse_count(tok.substr(5), max_wait, v)) {
        error = "bad wait in key script: '" + std::string(tok) + "' (0 to " + std::to_string(max_wait) + " polls)";
        return false;
      }
      steps.push_back({ScriptStep::wait, {}, long(v)});
    } else if (tok == "record") {
      steps.push_back({ScriptStep::record, {}, 1});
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
