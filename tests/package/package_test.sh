#!/usr/bin/env bash
# tests/package/package_test.sh BUILD: the Debian packages `make package` left in BUILD, unpacked
# into a temporary root as dpkg would install them. Checks lintian, the desktop entry and the
# AppStream metadata; that the unpacked game, finding its files beside its own binary, draws the
# same home screen as the build's, keeps progress in the XDG data folder and takes the player's
# settings from the XDG config folder; and that the unpacked server serves its /config.json.
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
game_deb=$(ls "$build"/southern-cross_*.deb)
server_deb=$(ls "$build"/southern-cross-server_*.deb)

tmp=$(mktemp -d)
server_pid=
cleanup() {
  if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
# The screens drawn so far stay in BUILD/package-test for a look at what went wrong.
fail() {
  echo "FAIL package_test: $*" >&2
  if compgen -G "$tmp/*.png" >/dev/null; then
    mkdir -p "$build/package-test"
    cp "$tmp"/*.png "$build/package-test/"
    echo "the screens drawn are in $build/package-test" >&2
  fi
  exit 1
}
step() { echo "-- $*"; }

step "lintian: no error"
# Root runs CI; lintian only says it would rather not.
lintian --fail-on error --tag-display-limit 0 "$game_deb" "$server_deb" 2> >(grep -v 'root privileges' >&2) ||
  fail "lintian finds errors"

step "unpacking into $tmp/root"
root=$tmp/root
dpkg -x "$game_deb" "$root"
dpkg -x "$server_deb" "$root"
for f in usr/games/southern-cross usr/bin/scoreboard-server usr/share/southern-cross/settings.ini \
  usr/share/southern-cross/pictures/pictures.json \
  usr/share/southern-cross/fonts/DejaVuSans.ttf usr/share/southern-cross/fonts/DejaVuSans-Bold.ttf \
  usr/share/southern-cross/fonts/DejaVuSansMono.ttf \
  usr/share/icons/hicolor/512x512/apps/southern-cross.png usr/share/man/man6/southern-cross.6.gz \
  usr/share/man/man1/scoreboard-server.1.gz lib/systemd/system/southern-cross-server.service; do
  [[ -e $root/$f ]] || fail "the packages hold no /$f"
done
# The binaries find everything beside themselves: no path of this machine's build inside.
for bin in usr/games/southern-cross usr/bin/scoreboard-server; do
  if grep -q -a -F -e "$source_dir/" -e "$build/" "$root/$bin"; then
    fail "/$bin holds a path of the build: $(strings "$root/$bin" | grep -F -e "$source_dir/" | head -1)"
  fi
done

step "desktop-file-validate and appstreamcli validate"
desktop=("$root"/usr/share/applications/*.desktop)
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[[ -f ${desktop[0]} && -f ${metainfo[0]} ]] || fail "no desktop entry or no AppStream metadata"
desktop-file-validate "${desktop[@]}" || fail "desktop-file-validate refuses ${desktop[*]##*/}"
appstreamcli validate --no-net --pedantic "${metainfo[@]}" || fail "appstreamcli refuses ${metainfo[*]##*/}"

# Each run has a home of its own: no player's settings, progress or cache of this machine.
run_game() {  # run_game BINARY HOME SHOT [ARGS...]
  local binary=$1 home=$2 shot=$3
  shift 3
  mkdir -p "$home"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$binary" --screenshot "$shot" "$@" >"$home/out.txt" 2>&1 ||
    fail "$binary --screenshot: $(cat "$home/out.txt")"
  # A sound, picture or bank it cannot find is an error line in its log.
  if grep '^error:' "$home/out.txt" >&2; then fail "$binary misses some of its files"; fi
}
# A player who has declined the leaderboard, so that the first screen is the home menu and not
# the offer to join: the name and e-mail address the game keeps for them in its preference store.
declined_player() {  # declined_player HOME
  local data=$1/.local/share/southern-cross
  mkdir -p "$data"
  sqlite3 "$data/prefs.db" "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,
    int_value INTEGER, text_value TEXT); INSERT INTO prefs (key, text_value) VALUES
    ('name', '5891'), ('email', '5891');"
}

step "the unpacked game keeps progress in the XDG data folder"
run_game "$root/usr/games/southern-cross" "$tmp/home-first" "$tmp/first.png"
[[ -s $tmp/home-first/.local/share/southern-cross/prefs.db ]] ||
  fail "the unpacked game kept no progress in ~/.local/share/southern-cross"

step "the unpacked game's home screen is the build's"
declined_player "$tmp/home-build"
declined_player "$tmp/home-unpacked"
run_game "$build/bin/southern-cross" "$tmp/home-build" "$tmp/build.png"
run_game "$root/usr/games/southern-cross" "$tmp/home-unpacked" "$tmp/unpacked.png"
cmp -s "$tmp/build.png" "$tmp/unpacked.png" ||
  fail "the unpacked game's home screen (unpacked.png) differs from the build's (build.png)"
if cmp -s "$tmp/first.png" "$tmp/unpacked.png"; then
  fail "the declined player's first screen is still the offer to join the leaderboard"
fi

step "the unpacked game draws its text with its own fonts where the system offers none"
mkdir -p "$tmp/no-fonts"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir></fontconfig>\n' "$tmp/no-fonts" >"$tmp/no-fonts.conf"
declined_player "$tmp/home-no-fonts"
FONTCONFIG_FILE=$tmp/no-fonts.conf run_game "$root/usr/games/southern-cross" "$tmp/home-no-fonts" \
  "$tmp/no-fonts.png"
cmp -s "$tmp/unpacked.png" "$tmp/no-fonts.png" ||
  fail "without the system's fonts the home screen (no-fonts.png) differs from unpacked.png"

step "the player's settings go over the packaged ones"
declined_player "$tmp/home-player"
mkdir -p "$tmp/home-player/.config/southern-cross"
printf 'game_name_0 = Cross Check\n' >"$tmp/home-player/.config/southern-cross/settings.ini"
run_game "$root/usr/games/southern-cross" "$tmp/home-player" "$tmp/player.png"
if cmp -s "$tmp/unpacked.png" "$tmp/player.png"; then
  fail "the home screen ignores ~/.config/southern-cross/settings.ini"
fi

step "the unpacked server serves its /config.json"
SCOREBOARD_APPS=package-test-api:package-test-secret "$root/usr/bin/scoreboard-server" \
  --db "$tmp/scoreboard.db" --port 0 --config "$root/etc/southern-cross-server/config.json" \
  >"$tmp/server.txt" 2>&1 &
server_pid=$!
address=
for _ in $(seq 100); do
  address=$(sed -n 's/^scoreboard at \(http:[^ ]*\)$/\1/p' "$tmp/server.txt")
  [[ -n $address ]] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server stopped: $(cat "$tmp/server.txt")"
  sleep 0.1
done
[[ -n $address ]] || fail "the server never said where it listens: $(cat "$tmp/server.txt")"
curl -sS --fail --max-time 10 "$address/config.json" -o "$tmp/config.json" ||
  fail "GET $address/config.json failed"
cmp -s "$tmp/config.json" "$root/etc/southern-cross-server/config.json" ||
  fail "$address/config.json is not /etc/southern-cross-server/config.json"
kill "$server_pid"
wait "$server_pid" || true
server_pid=

echo "ok package_test"
