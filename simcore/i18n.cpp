// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen language's screen texts (see i18n.h). Portuguese, the
// programs' own language, needs no catalogue: a text is its own translation.
#include "i18n.h"

namespace simcore {

std::string tr(std::string_view text) { return std::string(text); }

}  // namespace simcore
