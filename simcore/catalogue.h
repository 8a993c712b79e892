// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues built into the programs: one per language of po/LINGUAS,
// generated from po/LANG.po at build time (simcore/pogen). Each holds its
// entries sorted by message id (byte order), the translation already padded
// with blanks to the width of its source.
//
// Also the framework's own controls over the lookup (program.cpp, the
// console and the tests; the simulations never include this).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace simcore {

struct CatalogueEntry {
  std::string_view msgid, msgstr;
};

struct Catalogue {
  std::string_view code;
  const CatalogueEntry* entries;
  size_t count;
};

extern const Catalogue catalogues[];
extern const size_t catalogue_count;

// Adds a catalogue to the compiled ones, or takes the place of the one of
// its code (tests use a small catalogue of their own). Its entries must be
// sorted by message id and outlive the run.
void register_catalogue(const Catalogue& catalogue);

// The lookup of a printed text (the console's print and prompts): as
// translate(), and in strict mode it also records the text when it holds a
// letter that neither the catalogue nor a template of tr() accounts for.
std::string_view translate_printed(std::string_view text);

// Strict mode (tests): records the screen texts the catalogue lacks. A
// printed text is missing when it is not a message id of the catalogue and
// still holds a letter once the translations that tr() handed out during
// the run are taken out of it, and the numbers (digits, with the exponent
// letters E and D of the plain number format). A template given to tr()
// that the catalogue lacks is missing too. Portuguese records nothing.
void set_strict_texts(bool on);
// The missing texts in the order they were first printed, each once.
const std::vector<std::string>& missing_texts();

}  // namespace simcore
