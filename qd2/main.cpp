// SPDX-License-Identifier: GPL-3.0-or-later
#include "qd2.h"

// Hands the arguments to program_main, whose result becomes the exit status.
int main(int argc, char** argv) { return simcore::program_main(argc, argv, qd2_program()); }
