// SPDX-License-Identifier: GPL-3.0-or-later
// A program's entry: its name, menu layout, simulations and start-up work,
// and program_main(), which reads the command line, opens the host (a window,
// or none with --headless) and runs the menu shell until the program ends.
#pragma once
#include <string_view>
#include <vector>

#include "menu.h"

namespace simcore {

struct Program {
  std::string_view name;           // "qd1"
  const MenuLayout* layout;
  std::vector<Simulation> sims;    // one per menu item; nullptr starts nothing
  void (*startup)() = nullptr;     // one-time start-up work, before the menu
};

// The program's whole run: the menu shell after start-up. Used by main and
// by the test harness.
void run_program_body(const Program& program);

int program_main(int argc, char** argv, const Program& program);

}  // namespace simcore
