// SPDX-License-Identifier: GPL-3.0-or-later
// No icon: what a program gets that the build has not linked an icon into.
// (Alone in its file, so that the linker takes it from the library only
// where no other definition came first.)
#include "window_icon.h"

const simcore::EmbeddedPng simcore::program_icon = {nullptr, 0};
