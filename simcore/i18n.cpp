// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen language's screen texts (see i18n.h). Portuguese, the
// programs' own language, needs no catalogue: a text is its own translation.
#include "i18n.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue.h"

namespace simcore {

namespace {

const Catalogue* current = nullptr;  // nullptr: Portuguese

}  // namespace

std::vector<std::string_view> language_codes() {
  std::vector<std::string_view> codes{"pt"};
  for (size_t i = 0; i < catalogue_count; ++i) codes.push_back(catalogues[i].code);
  return codes;
}

bool set_language(std::string_view code) {
  if (code == "pt") {
    current = nullptr;
    return true;
  }
  for (size_t i = 0; i < catalogue_count; ++i)
    if (catalogues[i].code == code) {
      current = &catalogues[i];
      return true;
    }
  return false;
}

std::string_view language() { return current ? current->code : "pt"; }

std::string_view language_of_locale(std::string_view locale) {
  for (const std::string_view code : language_codes()) {
    if (!locale.starts_with(code)) continue;
    if (locale.size() == code.size()) return code;
    const char next = locale[code.size()];
    if (next == '_' || next == '.' || next == '@' || next == '-') return code;
  }
  return "pt";
}

std::string_view language_from_environment() {
  if (const char* list = std::getenv("LANGUAGE")) {
    const std::string_view all(list);
    const std::string_view first = all.substr(0, all.find(':'));
    if (!first.empty()) return language_of_locale(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return language_of_locale(v);
  return "pt";
}

std::string_view translate(std::string_view text) {
  if (!current) return text;
  const CatalogueEntry* end = current->entries + current->count;
  const CatalogueEntry* e = std::lower_bound(current->entries, end, text,
                                             [](const CatalogueEntry& a, std::string_view t) { return a.msgid < t; });
  return e != end && e->msgid == text ? e->msgstr : text;
}

std::string tr(std::string_view text) { return std::string(translate(text)); }

}  // namespace simcore
