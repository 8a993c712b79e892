// SPDX-License-Identifier: GPL-3.0-or-later
// Screen texts in other languages. The programs' texts are written in
// Portuguese, where they stand; N_() marks one as a screen text, so that
// xgettext (keyword N_) gathers it into the catalogues po/LANG.po. The
// marker changes nothing in the code: the console looks a text up in the
// chosen language's catalogue when it prints it (print, print_line, the
// prompts of typed input), the whole text by exact match, and prints the
// translation instead; a translation narrower than its source is padded
// with blanks to the source's width, so that it clears the same cells. A
// text not in the catalogue (a number, a text built at run time) prints as
// it is. Portuguese looks nothing up: its screens are the texts themselves.
//
// tr() is for the few texts that are built at run time from a template (a
// label followed by a number in one print): it returns the template in the
// chosen language, padded like a printed one, so that the figures can be put
// into it. xgettext gathers the texts given to tr() too (keyword tr).
//
// The languages are Portuguese ("pt", the programs' own) and one per
// catalogue built into the programs (the codes of po/LINGUAS; a new
// language is a new po/LANG.po and its code there).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define N_(text) text

namespace simcore {

std::string tr(std::string_view text);

// The codes of the languages the programs speak, "pt" first.
std::vector<std::string_view> language_codes();
// Chooses the language of the screens; false (and nothing changes) for a
// code that is not one of language_codes().
bool set_language(std::string_view code);
std::string_view language();  // the chosen one's code; "pt" until one is chosen

// The language a locale name asks for: one of language_codes() whose code
// begins the name, followed by nothing or by "_", ".", "@" or "-"
// ("en", "en_US.UTF-8", "en@quot"); Portuguese for any other (C, POSIX).
std::string_view language_of_locale(std::string_view locale);
// The language the environment asks for, as desktop programs read it: the
// first of LANGUAGE (the first entry of its colon-separated list), LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; Portuguese when none is.
std::string_view language_from_environment();

// The chosen language's text for a screen text: its translation, padded with
// blanks to the text's width, or the text itself (Portuguese, or a text
// without an entry). The view stays valid for the whole run.
std::string_view translate(std::string_view text);

}  // namespace simcore
