// SPDX-License-Identifier: GPL-3.0-or-later
// Screen texts in other languages. The programs' texts are written in
// Portuguese, where they stand; N_() marks one as a screen text, so that
// xgettext (keyword N_) gathers it into the catalogue po/en.po. The marker
// changes nothing in the code: the console looks a text up in the chosen
// language's catalogue when it prints it.
//
// tr() is for the few texts that are built at run time from a template
// (a label followed by a number in one print): it returns the template in
// the chosen language, so that the figures can be put into it.
#pragma once
#include <string>
#include <string_view>

#define N_(text) text

namespace simcore {

std::string tr(std::string_view text);

}  // namespace simcore
