#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of the tree holds the markers of an unresolved merge
# conflict (a line starting "<<<<<<< " or ">>>>>>> ").
# Usage: conflict_markers.sh [SOURCE_DIR]. Exit 77 (skipped) outside a git tree.
cd "${1:-.}" || exit 1
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git tree"; exit 77; }
if git grep -n -I -E '^(<<<<<<<|>>>>>>>) ' -- . ; then
  echo "FAIL: unresolved merge conflict markers (above)"
  exit 1
fi
echo "no conflict markers"
