#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpus of the fuzz targets into corpus/<target>/.

The whole-program seeds are the key scripts of docs/screenshots.list (and
of the README), in the byte form of fuzz_program.cpp, each once as it
stands and once with every typed text replaced by a value at the edge of
what the programs take. The other targets get the README's scripts, typed
entries of the programs, and the special values of the number formats.
Run it again after adding lines to docs/screenshots.list.
"""
import os
import re
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ENTRIES = {"qd1": 11, "qd2": 8, "qd3": 8, "qd4": 8, "qd5": 6}  # menu entries with "Fim !"

KEY_BYTES = {"Up": 1, "Down": 2, "Left": 3, "Right": 4, "PgUp": 5, "PgDn": 6, "Home": 7,
             "Backspace": 8, "Tab": 9, "End": 11, "Ins": 12, "Enter": 13, "Del": 14, "Esc": 27,
             "Space": 32}
KEY_BYTES.update({"F%d" % n: 14 + n for n in range(1, 11)})

README_SCRIPTS = [("qd1", "wait:1"), ("qd2", "Down Down Down Down Enter wait:3")]
EDGE_VALUES = ["0", "-1", "1e39", "99999"]


def tokens(script):
    """The tokens of a key script: names, waits, ('text', chars)."""
    out = []
    for m in re.finditer(r"'((?:\\'|[^'])*)'|(\S+)", script):
        if m.group(1) is not None:
            out.append(("text", m.group(1).replace("\\'", "'")))
        else:
            out.append(("token", m.group(2)))
    return out


def wait_bytes(n):
    b = bytearray()
    while n >= 64:
        k = min(64, n // 64)  # 0xC0 + k - 1: 64 k polls
        b.append(0xBF + k)
        n -= 64 * k
    if n:
        b.append(0x7F + n)  # 1 to 63 polls
    return bytes(b)


def program_seed(prog, script):
    n = ENTRIES[prog]
    toks = tokens(script)
    # The entry the script's first Enter starts, from "Fim !" selected.
    sel, i = n, 0
    while i < len(toks) and toks[i] in (("token", "Up"), ("token", "Down")):
        sel = sel % n + 1 if toks[i][1] == "Down" else (sel - 2) % n + 1
        i += 1
    if i < len(toks) and toks[i] == ("token", "Enter") and sel < n:
        out, toks = bytearray([sel - 1]), toks[i + 1:]
    else:
        out = bytearray([n - 1])  # the keys go to the menu
    for kind, t in toks:
        if kind == "text":
            out += t.encode("utf-8")
        elif t in KEY_BYTES:
            out.append(KEY_BYTES[t])
        elif t.startswith("wait:"):
            out += wait_bytes(int(t[5:]))
        # shot: and text: write files: left out
    return bytes(out)


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    shutil.rmtree(os.path.join(HERE, "corpus"), ignore_errors=True)
    scripts = [("readme-%d" % i, prog, keys) for i, (prog, keys) in enumerate(README_SCRIPTS, 1)]
    with open(os.path.join(ROOT, "docs", "screenshots.list")) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                png, prog, keys = line.split(None, 2)
                scripts.append((png[:-4], prog, keys))
    seen = set()
    for name, prog, keys in scripts:
        variants = [(name, keys)]
        if "'" in keys:
            variants += [("%s-%s" % (name, v), re.sub(r"'[^']*'", "'%s'" % v, keys)) for v in EDGE_VALUES]
        for seed_name, v in variants:
            data = program_seed(prog, v)
            if (prog, data) not in seen:
                seen.add((prog, data))
                write("fuzz_" + prog, seed_name, data)
        write("fuzz_script", name, keys.encode("utf-8"))
    write("fuzz_script", "quotes", b"'it\\'s' '\\\\'' 'ol\xc3\xa1' Space wait:1000000000 shot:a.png text:b.txt record F10")

    # Typed entries, then the seven setting bytes read from the end:
    # prompt, column - 1, row - 1, screen mode, stay, question mark, mode.
    typed = ["30\r3000\r", "2\r", "11700\r", "11.7\r", "1x\r12\b5\r", " 2.5E1 \r", "-4d1\r", ".5\r",
             "1e999\r2\r", "3e\r", "1\x1bx\r3\r", "ol\xc3\xa1, mundo\r", "+.5E-3\r"]
    for i, t in enumerate(typed):
        write("fuzz_input", "seed-%02d" % i, t.encode("latin-1") + bytes([i % 4, 0, 4, i % 3, i & 1, 1, i % 4]))

    # Number formats: each special value (its index in make_value), unshifted,
    # with the made-up picture "######.##"; read from the end.
    for i in range(36):
        write("fuzz_format", "special-%02d" % i, bytes([2, 5, 0, 3, i, 3]))


if __name__ == "__main__":
    main()
