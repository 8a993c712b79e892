#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the teacher's guide to HTML with cmark-gfm (safe mode: no raw
# HTML in the pages; tables on), each page in a small frame with the guide's
# stylesheet, the pictures copied next to the pages, and then checks every
# link of the result.
#   render.sh GUIDE_TOOL DOCS_DIR OUT_DIR web|doc
# web: each exercise box links its demonstration in the program's page
# (../../qdN.html, as make web lays them out); doc: without those links.
set -eu
tool=$1 docs=$2 out=$3 mode=$4
guide="$docs/guide"
mkdir -p "$out"
cp "$guide/guide.css" "$guide/index.html" "$out/"
for lang in pt en; do
  mkdir -p "$out/$lang"
  for page in "$guide/$lang"/*.md; do
    name=$(basename "$page" .md)
    html="$out/$lang/$name.html"
    "$tool" markdown "$page" "$mode" > "$html.md"
    title=$(sed -n 's/^# //p' "$page" | head -n 1 | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')
    {
      printf '<!doctype html>\n<html lang="%s">\n<head>\n<meta charset="utf-8">\n' "$lang"
      printf '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
      printf '<title>%s</title>\n<link rel="stylesheet" href="../guide.css">\n</head>\n<body>\n<main>\n' "$title"
      cmark-gfm --validate-utf8 -e table "$html.md"
      printf '</main>\n</body>\n</html>\n'
    } > "$html.tmp"
    mv "$html.tmp" "$html"
    rm -f "$html.md"
    "$tool" images "$page" | while read -r picture; do cp "$picture" "$out/$lang/"; done
  done
done
"$tool" check-html "$out"
