// SPDX-License-Identifier: GPL-3.0-or-later
// The key-script grammar of --keys.
#include <cctype>
#include <cstdint>
#include <string>
#include <map>

#include "console.h"
#include "runtime.h"
#include "utf8.h"

namespace simcore {

namespace {

// 1 to 10 for the names F1 to F10, else 0.
int function_key_number(std::string_view tok) {
  if (tok == "F10") return 10;
  if (tok.size() == 2 && tok[0] == 'F' && tok[1] >= '1' && tok[1] <= '9') return tok[1] - '0';
  return 0;
}

const std::map<std::string_view, std::string>& key_names() {
  static const std::map<std::string_view, std::string> names = {
      {"Enter", keys::enter}, {"Esc", keys::esc},     {"Space", " "},          {"Tab", keys::tab},
      {"Backspace", keys::backspace}, {"Up", keys::up}, {"Down", keys::down},  {"Left", keys::left},
      {"Right", keys::right}, {"PgUp", keys::page_up}, {"PgDn", keys::page_down}, {"Home", keys::home},
      {"End", keys::end},     {"Ins", keys::ins},     {"Del", keys::del}};
  return names;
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

// One byte of a quoted text, at i (before its closing quote): a quote
// escaped as \' counts as one.
char ScriptReader::text_byte() {
  if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
    i_ += 2;
    return '\'';
  }
  return s_[i_++];
}

bool ScriptReader::next(ScriptStep& out, std::string& error) {
  error.clear();
  for (;;) {
    if (in_text_) {  // one key per character of a quoted text
      if (i_ < text_end_) {
        const char first = text_byte();
        std::string ch(1, first);
        for (size_t len = utf8_length(static_cast<unsigned char>(first)); ch.size() < len && i_ < text_end_;)
          ch += text_byte();
        out = {ScriptStep::key, std::move(ch), 1};
        return true;
      }
      in_text_ = false;
      i_ = text_end_ + 1;
    }
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '\'') {
      size_t j = i_ + 1;
      while (j < s_.size() && s_[j] != '\'') j += s_[j] == '\\' && j + 1 < s_.size() && s_[j + 1] == '\'' ? 2 : 1;
      if (j >= s_.size()) {
        // Name where it starts, and show only its beginning: the rest of a
        // long script would bury the message.
        constexpr size_t shown = 32;
        std::string start(s_.substr(i_, shown));
        if (s_.size() - i_ > shown) start += "...";
        error = "unterminated text in key script, at character " + std::to_string(i_ + 1) + ": " + start;
        return false;
      }
      in_text_ = true;
      text_end_ = j;
      ++i_;
      continue;
    }
    const auto& names = key_names();
    size_t j = i_;
    while (j < s_.size() && !std::isspace(static_cast<unsigned char>(s_[j]))) ++j;
    const std::string_view tok = s_.substr(i_, j - i_);
    i_ = j;
    if (auto it = names.find(tok); it != names.end()) {
      out = {ScriptStep::key, it->second, 1};
    } else if (const int f = function_key_number(tok)) {
      out = {ScriptStep::key, keys::function_key(f), 1};
    } else if (tok.substr(0, 5) == "wait:") {
      long long v = 0;
      if (!parse_count(tok.substr(5), max_wait, v)) {
        error = "bad wait in key script: '" + std::string(tok) + "' (0 to " + std::to_string(max_wait) + " polls)";
        return false;
      }
      out = {ScriptStep::wait, {}, long(v)};
    } else if (tok.substr(0, 6) == "click:") {
      const std::string_view point = tok.substr(6);
      const size_t comma = point.find(',');
      long long x = 0, y = 0;
      if (comma == std::string_view::npos || !parse_count(point.substr(0, comma), 4095, x) ||
          !parse_count(point.substr(comma + 1), 4095, y)) {
        error = "bad click in key script: '" + std::string(tok) + "' (click:X,Y, 0 to 4095 each)";
        return false;
      }
      out = {ScriptStep::click, {}, 1};
      out.x = int(x);
      out.y = int(y);
    } else if (tok == "record") {
      out = {ScriptStep::record, {}, 1};
    } else if ((tok.substr(0, 5) == "shot:" || tok.substr(0, 5) == "text:") && tok.size() > 5) {
      out = {tok[0] == 's' ? ScriptStep::shot : ScriptStep::text, std::string(tok.substr(5)), 1};
    } else {
      error = "unknown key script token '" + std::string(tok) + "'";
      return false;
    }
    return true;
  }
}

bool parse_script(std::string_view s, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  ScriptReader reader(s);
  ScriptStep step;
  while (reader.next(step, error)) steps.push_back(std::move(step));
  return error.empty();
}

std::string printable(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  };
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) {
      escape(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    // A whole, shortest-form UTF-8 character of a scalar value stays as it is.
    const size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool whole = len > 0 && i + len <= s.size();
    uint32_t u = len == 2 ? c & 31 : len == 3 ? c & 15 : c & 7;
    for (size_t k = 1; whole && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) whole = false;
      u = u << 6 | (d & 63);
    }
    if (whole && ((len == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) || (len == 4 && (u < 0x10000 || u > 0x10FFFF))))
      whole = false;
    if (whole && u >= 0x80 && u < 0xA0) whole = false;  // C1 controls
    if (whole) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      escape(c);
      ++i;
    }
  }
  return out;
}

std::string format_script(const std::vector<ScriptStep>& steps) {
  std::map<std::string, std::string> name_of;
  for (const auto& [name, key] : key_names())
    if (key != " ") name_of.emplace(key, name);  // a blank stays in its text
  for (int f = 1; f <= 10; ++f) name_of.emplace(keys::function_key(f), "F" + std::to_string(f));
  std::string out, run;  // run: the typed text being written, unquoted
  bool run_open = false, run_whole = true;  // whole: its last character has all its bytes
  auto token = [&out](std::string_view t) {
    if (!out.empty()) out += ' ';
    out += t;
  };
  auto close_run = [&] {
    if (!run_open) return;
    token("'" + run + "'");
    run.clear();
    run_open = false;
  };
  for (const ScriptStep& s : steps) {
    if (s.kind == ScriptStep::wait) {
      close_run();
      token("wait:" + std::to_string(s.count));
      continue;
    }
    if (s.kind == ScriptStep::record) {
      close_run();
      token("record");
      continue;
    }
    if (s.kind == ScriptStep::click) {
      close_run();
      token("click:" + std::to_string(s.x) + "," + std::to_string(s.y));
      continue;
    }
    if (s.kind != ScriptStep::key) {
      close_run();
      token((s.kind == ScriptStep::shot ? "shot:" : "text:") + s.arg);
      continue;
    }
    const auto named = name_of.find(s.arg);
    // A text cannot end in a backslash (its closing quote would be taken as
    // an escaped one), so a control key after one stays in the text.
    if (named != name_of.end() && !(!run.empty() && run.back() == '\\' && s.arg.size() == 1)) {
      close_run();
      token(named->second);
      continue;
    }
    // The parser cuts a text into characters by their first bytes: a key
    // joins the run only where that cut falls between it and the run.
    if (!run_whole) close_run();
    run_open = true;
    for (const char c : s.arg) {
      if (c == '\'') run += '\\';
      run += c;
    }
    run_whole = !s.arg.empty() && s.arg.size() >= utf8_length(static_cast<unsigned char>(s.arg[0]));
  }
  close_run();
  return out;
}

}  // namespace simcore
