#!/usr/bin/env bash
# The Debian package: built the Debian way from a copy of the source (the work
# tree stays clean: dpkg-buildpackage writes beside and inside its source),
# clean under lintian, hardened and stripped with its debug symbols split off,
# its desktop entries and AppStream metadata clean, and, unpacked with dpkg -x,
# a launcher that opens the window and gives the player's folder its two sounds.
# Usage: package.sh [SOURCE_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source="$(realpath "${1:-$here/../..}")"
source "$here/../e2e/xvfb-session.sh"
source "$here/metadata.sh"

work="$(mktemp -d)"
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT

version="$(sed -n 's/^project(Kestrava VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")"
[ -n "$version" ] || e2e_fail "no version in CMakeLists.txt"
changelog_version="$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)"
[ "$changelog_version" = "$version" ] || e2e_fail "debian/changelog is at $changelog_version, the project at $version"

# The files git knows or would add, edits not yet committed included; no
# build folder.
mkdir "$work/kestrava-$version"
git -C "$source" ls-files -z --cached --others --exclude-standard \
  | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$work/kestrava-$version"

started=$SECONDS
(cd "$work/kestrava-$version" \
   && DEB_BUILD_OPTIONS="parallel=$(nproc 2>/dev/null || echo 2)" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; e2e_fail "dpkg-buildpackage failed"; }
echo "package built in $((SECONDS - started)) s"
deb="$work/kestrava_${version}_amd64.deb"
[ -f "$deb" ] || e2e_fail "no $(basename "$deb"); made: $(cd "$work" && ls)"
# The package build configures without the tests, so it must not run them.
! grep -q "Test project\|tests passed" "$work/build.log" || e2e_fail "the package build ran the tests"
[ -n "$(ls "$work"/kestrava-dbgsym_"${version}"_amd64.*deb 2>/dev/null)" ] || e2e_fail "no debug symbols package"

# Errors and warnings fail; the pedantic and informational tags are listed.
as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
lint=0
lintian "${as_root[@]}" --fail-on error,warning --pedantic --display-info --display-experimental \
  "$work"/kestrava_"${version}"_amd64.changes >"$work/lintian.txt" 2>&1 || lint=$?
sed 's/^/lintian: /' "$work/lintian.txt"
[ "$lint" -eq 0 ] && ! grep -q '^[EW]: ' "$work/lintian.txt" || e2e_fail "lintian reports errors or warnings"
echo "lintian: $(grep -c '^[PIX]: ' "$work/lintian.txt" || true) pedantic, informational or experimental tags"

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/games/kestrava usr/games/kestrava-launcher usr/libexec/kestrava/kestrava-wavemaker \
         usr/games/kestrava-coach \
         usr/share/applications/org.kestrava.Kestrava.desktop \
         usr/share/applications/org.kestrava.Coach.desktop \
         usr/share/metainfo/org.kestrava.kestrava.metainfo.xml \
         usr/share/metainfo/org.kestrava.coach.metainfo.xml \
         usr/share/man/man6/kestrava-coach.6.gz \
         usr/share/icons/hicolor/256x256/apps/kestrava.png \
         usr/share/icons/hicolor/16x16/apps/kestrava-coach.png \
         usr/share/man/man6/kestrava.6.gz usr/share/man/man6/kestrava-launcher.6.gz \
         usr/share/doc/kestrava/copyright usr/share/doc/kestrava/kana-layout.png; do
  [ -e "$root/$f" ] || e2e_fail "not in the package: $f"
done
# What a desktop and a software centre read, as the package ships it.
check_metadata "$root/usr/share"
# Every file the manual pages point a player to is in the package.
named="$(zcat "$root"/usr/share/man/man6/*.6.gz | sed 's/\\-/-/g' | grep -o '/usr/share/[^ ]*[^ .,;)]' | sort -u)"
[ -n "$named" ] || e2e_fail "the manual pages name no file under /usr/share (the kana layout picture)"
for f in $named; do
  [ -e "$root$f" ] || e2e_fail "the manual pages name $f, which the package does not ship"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for p in libsdl2-2.0-0 fonts-ipafont-gothic fonts-liberation qt6-translations-l10n \
         qt6-qpa-plugins libqt6widgets6 libqt6sql6-sqlite; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || e2e_fail "Depends lacks $p: $depends"
done
# SDL alone plays the waves, and the default sound is the game's own.
for p in libsdl2-mixer-2.0-0 sound-theme-freedesktop; do
  ! grep -qE "(^|, )$p( |,|$)" <<<"$depends" || e2e_fail "Depends still names $p: $depends"
done
# The coach follows the game over the session bus.
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland, default-dbus-session-bus | dbus-session-bus" ] \
  || e2e_fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
for program in usr/games/kestrava usr/games/kestrava-coach usr/libexec/kestrava/kestrava-wavemaker; do
  readelf -d "$root/$program" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || e2e_fail "$program is not linked with bindnow"
  readelf -lW "$root/$program" | grep -q GNU_RELRO || e2e_fail "$program has no RELRO"
  ! readelf -SW "$root/$program" | grep -q '\.debug_info' || e2e_fail "$program is not stripped"
done
# Fortify: the flags reach every compile, and the sound maker, which formats
# with printf, calls the checked forms (the game itself calls none of the
# functions fortify replaces).
grep -E '(c\+\+|g\+\+).* -c .*src/app/main\.cpp' "$work/build.log" | grep -q -- '-D_FORTIFY_SOURCE=2' \
  || e2e_fail "the game is compiled without fortify"
nm -D "$root/usr/libexec/kestrava/kestrava-wavemaker" | grep -q '__printf_chk@' \
  || e2e_fail "the sound maker is not built with fortify"
echo "package contents, relations and hardening as they should be"
echo "installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB by its control file, $(du -sk "$root" | cut -f1) KiB on disk unpacked"

# The unpacked launcher, started as a desktop would start it.
start_display 1024x768x24
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
folder="$HOME/.local/share/kestrava"
QT_QPA_PLATFORM=xcb "$root/usr/games/kestrava-launcher" >"$work/game.log" 2>&1 &
game_pid=$!
[ -n "$(wait_window Kestrava)" ] || { cat "$work/game.log" >&2; e2e_fail "the packaged game showed no window"; }
for sound in SHOOT.WAV CRASH.WAV; do
  [ "$(head -c 4 "$folder/$sound")" = "RIFF" ] || e2e_fail "no $sound in the player's folder"
done
[ "$("$root/usr/games/kestrava-launcher" --version)" = "kestrava-launcher $version" ] || e2e_fail "--version"
echo "PASS: kestrava_${version}_amd64.deb is clean, and its launcher opens the window with both sounds in $folder"
