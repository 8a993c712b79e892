// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen language's screen texts (see i18n.h). Portuguese, the
// programs' own language, needs no catalogue: a text is its own translation.
#include "i18n.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "catalogue.h"
#include "utf8.h"

namespace simcore {

namespace {

// Looks up screen texts in the chosen language's catalogue and, in strict mode, gathers those that
// have no translation. All functions share one State: set_language() picks the current catalogue,
// tr() and translate() search it, and translate_printed() handles text about to be shown, which
// may already be assembled from translated pieces. For that, tr() notes in strict mode what it
// returns, so strict mode has to be on before the pieces are fetched, or they are reported as
// missing.
struct State {
  std::vector<Catalogue> all;          // the compiled catalogues and any registered
  // Points into `all`, so anything that grows that vector must set it again.
  const Catalogue* current = nullptr;  // nullptr: Portuguese
  bool strict = false;
  std::vector<std::string> missing;
  std::set<std::string, std::less<>> missing_seen;
  std::vector<std::string> handed_out;  // translations tr() returned, longest first
  std::set<std::string, std::less<>> handed_out_seen;
};

State& state() {
  // Filled once, at the first call, with copies of the compiled catalogues.
  static State s = [] {
    State s;
    for (size_t i = 0; i < catalogue_count; ++i) s.all.push_back(catalogues[i]);
    return s;
  }();
  return s;
}

const CatalogueEntry* find(std::string_view text) {
  const Catalogue* c = state().current;
  if (!c) return nullptr;
  const CatalogueEntry* end = c->entries + c->count;
  // The binary search needs entries sorted by msgid in byte order; an unsorted catalogue would
  // miss texts it holds.
  const CatalogueEntry* e = std::lower_bound(c->entries, end, text,
                                             [](const CatalogueEntry& a, std::string_view t) { return a.msgid < t; });
  return e != end && e->msgid == text ? e : nullptr;
}

bool is_digit(uint32_t u) { return u >= '0' && u <= '9'; }

// Letters of the Latin and Greek alphabets (the accented letters of the
// Portuguese texts, the symbols of the physics).
bool is_letter(uint32_t u) {
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7) ||
         (u >= 0x370 && u <= 0x3FF);
}

// Whether a text holds a letter that is not part of a number (the exponent
// letter of "1.5E+08" or "2D-05").
bool has_letter(std::string_view s) {
  std::vector<uint32_t> u;
  for (size_t i = 0; i < s.size();) u.push_back(utf8_next(s, i));
  for (size_t k = 0; k < u.size(); ++k) {
    if (!is_letter(u[k])) continue;
    size_t j = k + 1;
    if (j < u.size() && (u[j] == '+' || u[j] == '-')) ++j;
    const bool after_number = k > 0 && (is_digit(u[k - 1]) || u[k - 1] == '.');
    // In "1.5E+08" the E follows a digit, and past the sign comes 0, so it is skipped; in "E5" no
    // number precedes it, so it counts as a letter.
    const bool exponent = (u[k] == 'E' || u[k] == 'D') && after_number && j < u.size() && is_digit(u[j]);
    if (!exponent) return true;
  }
  return false;
}

void record_missing(std::string_view text) {
  State& s = state();
  if (s.missing_seen.find(text) != s.missing_seen.end()) return;
  s.missing_seen.emplace(text);
  s.missing.emplace_back(text);
}

void note_handed_out(std::string_view translation) {
  State& s = state();
  std::string t(translation);
  while (!t.empty() && t.back() == ' ') t.pop_back();  // also when printed without its padding
  if (t.empty() || s.handed_out_seen.count(t)) return;
  s.handed_out_seen.insert(t);
  // Longest first matters to translate_printed(): were "Start" removed before "Start again", the
  // leftover "again" would look untranslated.
  const auto at = std::find_if(s.handed_out.begin(), s.handed_out.end(),
                               [&](const std::string& h) { return h.size() < t.size(); });
  s.handed_out.insert(at, t);
}

}  // namespace

std::vector<std::string_view> language_codes() {
  std::vector<std::string_view> codes{"pt"};
  for (const Catalogue& c : state().all) codes.push_back(c.code);
  return codes;
}

// An unknown code returns false and leaves the current language as it was.
bool set_language(std::string_view code) {
  State& s = state();
  if (code == "pt") {
    s.current = nullptr;
    return true;
  }
  for (const Catalogue& c : s.all)
    if (c.code == code) {
      s.current = &c;
      return true;
    }
  return false;
}

std::string_view language() { return state().current ? state().current->code : "pt"; }

std::string_view language_of_locale(std::string_view locale) {
  for (const std::string_view code : language_codes()) {
    if (!locale.starts_with(code)) continue;
    if (locale.size() == code.size()) return code;
    // The code must end at a separator: "en_GB" matches "en", but "eng" does not.
    const char next = locale[code.size()];
    if (next == '_' || next == '.' || next == '@' || next == '-') return code;
  }
  return "pt";
}

std::string_view language_from_environment() {
  if (const char* list = std::getenv("LANGUAGE")) {
    const std::string_view all(list);
    // Only the first entry of the list is considered: "de:en" gives "de". An empty first entry
    // falls through to the locale variables.
    const std::string_view first = all.substr(0, all.find(':'));
    if (!first.empty()) return language_of_locale(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return language_of_locale(v);
  return "pt";
}

std::string_view translate(std::string_view text) {
  const CatalogueEntry* e = find(text);
  return e ? e->msgstr : text;
}

std::string tr(std::string_view text) {
  State& s = state();
  if (!s.current) return std::string(text);
  const CatalogueEntry* e = find(text);
  if (s.strict) {
    if (e) note_handed_out(e->msgstr);
    else if (has_letter(text)) record_missing(text);
  }
  return std::string(e ? e->msgstr : text);
}

void register_catalogue(const Catalogue& catalogue) {
  State& s = state();
  // An owned copy, because replacing or appending a catalogue may invalidate both the current
  // pointer and the code it refers to; the language is then selected again by name.
  const std::string chosen(language());
  auto same = std::find_if(s.all.begin(), s.all.end(), [&](const Catalogue& c) { return c.code == catalogue.code; });
  if (same != s.all.end()) *same = catalogue;
  else s.all.push_back(catalogue);
  s.current = nullptr;
  set_language(chosen);
}

std::string_view translate_printed(std::string_view text) {
  State& s = state();
  if (!s.current) return text;
  if (const CatalogueEntry* e = find(text)) return e->msgstr;
  if (s.strict && has_letter(text)) {
    // Takes out every translation handed out (longest first), leaving a
    // blank between the pieces.
    std::string rest(text);
    for (const std::string& h : s.handed_out) {
      std::string kept;
      size_t from = 0;
      // Noted translations are never empty, so each match moves `from` forward. The blank stops
      // neighbours from fusing: "2" and "D5" around a removed piece would otherwise read as the
      // number 2D5.
      for (size_t at; (at = rest.find(h, from)) != std::string::npos; from = at + h.size())
        kept.append(rest, from, at - from).push_back(' ');
      kept.append(rest, from, std::string::npos);
      rest.swap(kept);
    }
    if (has_letter(rest)) record_missing(text);
  }
  return text;
}

// Switching it off keeps the texts gathered so far.
void set_strict_texts(bool on) { state().strict = on; }
const std::vector<std::string>& missing_texts() { return state().missing; }

}  // namespace simcore
