// SPDX-License-Identifier: GPL-3.0-or-later
// Screen texts in other languages. The programs' texts are written in
// Portuguese, where they stand; N_() marks one as a screen text, so that
// xgettext (keyword N_) gathers it into the catalogue po/en.po. The marker
// changes nothing in the code: the console looks a text up in the chosen
// language's catalogue when it prints it.
#pragma once

#define N_(text) text
