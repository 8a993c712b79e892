// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of gettext catalogues (.po files), for the catalogue generator
// and the catalogue's checks: entries with their translator comments and
// flags, message ids and translations joined from their continuation lines,
// C escapes decoded. Header-only, standard library only.
#pragma once
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace pofile {

struct Entry {
  std::string msgctxt, msgid, msgid_plural, msgstr;  // msgstr: msgstr or msgstr[0]
  std::vector<std::string> comments;  // translator comments ("# text"), without the "# "
  bool has_context = false;
  bool fuzzy = false;
  bool obsolete = false;  // "#~" entries
  int line = 0;           // where its msgid stands
  bool is_header() const { return msgid.empty() && !has_context && !obsolete; }
};

namespace detail {

// Decodes one quoted string starting at s[i] == '"'; false on a bad one.
inline bool quoted(std::string_view s, size_t& i, std::string& out, std::string& error) {
  ++i;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= s.size()) break;
    c = s[i++];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '\'': out += '\''; break;
      case '?': out += '?'; break;
      case 'x': {
        int v = 0, n = 0;
        while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
          const char h = s[i++];
          v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
          ++n;
        }
        if (n == 0 || v > 255) {
          error = "bad \\x escape";
          return false;
        }
        out += char(v);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          int v = c - '0', n = 1;
          while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + (s[i++] - '0'), ++n;
          if (v > 255) {
            error = "bad octal escape";
            return false;
          }
          out += char(v);
          break;
        }
        error = std::string("unknown escape \\") + c;
        return false;
    }
  }
  if (i >= s.size()) {
    error = "unterminated string";
    return false;
  }
  ++i;  // the closing quote
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
  if (i != s.size()) {
    error = "text after a string";
    return false;
  }
  return true;
}

inline std::string_view trim_left(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace detail

// Parses a whole catalogue. On error returns false with `error` naming the
// line.
inline bool parse(std::string_view text, std::vector<Entry>& entries, std::string& error) {
  entries.clear();
  Entry cur;
  bool started = false;      // cur has a keyword
  std::string* field = nullptr;  // where continuation lines go
  std::vector<std::string> comments;
  bool fuzzy = false;
  auto finish = [&] {
    if (started) entries.push_back(std::move(cur));
    cur = Entry{};
    started = false;
    field = nullptr;
  };
  int line_no = 0;
  for (size_t at = 0; at <= text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(line_no) + ": " + why;
      return false;
    };
    bool obsolete = false;
    if (line.starts_with("#~")) {
      obsolete = true;
      line = detail::trim_left(line.substr(2));
    }
    std::string_view body = detail::trim_left(line);
    if (body.empty()) {
      if (!obsolete) finish();
      if (nl == text.size()) break;
      continue;
    }
    if (body[0] == '#') {
      // A comment after a keyword starts the next entry.
      if (started && field) finish();
      if (body.starts_with("#,")) {
        if (body.find("fuzzy") != std::string_view::npos) fuzzy = true;
      } else if (body.size() == 1 || body[1] == ' ' || body[1] == '\t') {
        comments.emplace_back(detail::trim_left(body.substr(1)));
      }
      continue;
    }
    if (body[0] == '"') {
      if (!field) return fail("a string without a keyword");
      size_t i = 0;
      if (!detail::quoted(body, i, *field, error)) return fail(error);
      continue;
    }
    size_t sp = 0;
    while (sp < body.size() && body[sp] != ' ' && body[sp] != '\t') ++sp;
    const std::string_view keyword = body.substr(0, sp);
    const std::string_view rest = detail::trim_left(body.substr(sp));
    if (keyword == "msgctxt" || keyword == "msgid") {
      // A new entry begins unless a msgctxt just opened this one.
      if (started && !(keyword == "msgid" && field == &cur.msgctxt)) finish();
      if (!started) {
        cur.comments = std::move(comments);
        cur.fuzzy = fuzzy;
        comments.clear();
        fuzzy = false;
        cur.obsolete = obsolete;
        started = true;
      }
      if (keyword == "msgctxt") {
        cur.has_context = true;
        field = &cur.msgctxt;
      } else {
        cur.line = line_no;
        field = &cur.msgid;
      }
    } else if (keyword == "msgid_plural") {
      if (!started) return fail("msgid_plural without msgid");
      field = &cur.msgid_plural;
    } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
      if (!started) return fail("msgstr without msgid");
      field = &cur.msgstr;
    } else if (keyword.starts_with("msgstr[")) {
      if (!started) return fail("msgstr without msgid");
      static std::string ignored;
      ignored.clear();
      field = &ignored;
    } else {
      return fail("unknown keyword '" + std::string(keyword) + "'");
    }
    if (rest.empty() || rest[0] != '"') return fail("a keyword without its string");
    size_t i = 0;
    if (!detail::quoted(rest, i, *field, error)) return fail(error);
    if (nl == text.size()) break;
  }
  finish();
  return true;
}

// Characters (cells) in a UTF-8 text: bytes that do not continue a character.
inline int width(std::string_view s) {
  int n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Blanks that begin a text.
inline int leading_blanks(std::string_view s) {
  int n = 0;
  while (n < int(s.size()) && s[size_t(n)] == ' ') ++n;
  return n;
}

}  // namespace pofile
