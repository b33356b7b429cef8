#!/usr/bin/env bash
# The browser build's faces: each font cut down to the characters the game's texts use (every
# character of the banks, the settings and the game's sources, where the interface's words and
# messages live), beside the Latin letters and punctuation that any of the six languages could
# bring in a new text:
#   tools/web/subset-fonts.sh OUT_DIR FONT... -- TEXT_FILE...
# The renderer asks FreeType for light hinting, which its auto-hinter does without the fonts'
# own instructions: those go, and the glyphs draw as before (tests/web/font_subset_test.cpp).
# The old kerning table stays: the browser's text is laid out by FreeType, which reads only that.
set -euo pipefail
out=${1:?usage: subset-fonts.sh OUT_DIR FONT... -- TEXT_FILE...}
shift
fonts=()
while (($#)) && [[ $1 != -- ]]; do fonts+=("$1"); shift; done
shift || true
command -v pyftsubset >/dev/null || { echo "pyftsubset is missing: apt-get install fonttools" >&2; exit 1; }
mkdir -p "$out"
text=$(mktemp)
trap 'rm -f "$text"' EXIT
cat "$@" >"$text"
# ASCII, Latin-1, Latin Extended-A, the dashes, quotes, bullets and ellipsis, the euro sign.
ranges=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC
for font in "${fonts[@]}"; do
  pyftsubset "$font" --text-file="$text" --unicodes="$ranges" --layout-features='*' --no-hinting \
    --legacy-kern \
    --output-file="$out/$(basename "$font").part" 2>/dev/null
  mv "$out/$(basename "$font").part" "$out/$(basename "$font")"
done
