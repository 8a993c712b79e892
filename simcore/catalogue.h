// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues built into the programs: one per language of po/LINGUAS,
// generated from po/LANG.po at build time (simcore/pogen). Each holds its
// entries sorted by message id (byte order), the translation already padded
// with blanks to the width of its source.
#pragma once
#include <cstddef>
#include <string_view>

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

}  // namespace simcore
