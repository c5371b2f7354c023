#!/usr/bin/env bash
# Usage: package_install.sh BUILD_DIR CORPUS_DIR
# Builds the Debian package from the build folder, installs it with dpkg into an empty root made
# here (no network, nothing of the system touched), checks what it holds, then runs the installed
# velmora-tool and starts the installed window offscreen with a tuning file, as a user with a fresh
# home. The installed program must find its data and manuals and must write nothing under /usr.
set -euo pipefail
build=$1 corpus=$2
work=$(mktemp -d)
window_pid=""
cleanup() {
  if [ -n "$window_pid" ]; then kill "$window_pid" 2>/dev/null || true; wait "$window_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# --- the package --------------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/velmora_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6pdfwidgets6 libxml2 libzip4 libcurl4 qt6-qpa-plugins; do
  case ", $depends," in *", $lib"[\ ,\(]*) ;; *) fail "Depends lacks $lib" ;; esac
done
# Every dependency is a package this system knows and has, so the package installs here as it is.
for name in $(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g'); do
  dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -q "install ok installed" || fail "dependency $name is not installed"
done

# --- an empty root with its own package database --------------------------------------------------
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/usr/bin"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg --root="$root" -s velmora | grep -q "^Status: install ok installed" || fail "dpkg does not list velmora as installed"

share=$root/usr/share
for f in usr/bin/velmora usr/bin/velmora-tool usr/share/velmora/Languages.xml usr/share/velmora/Explanation.xml \
         "usr/share/velmora/Doc/User Guide.pdf" "usr/share/velmora/Doc/Uživatelská příručka.pdf" \
         usr/share/velmora/Doc/Benutzerhandbuch.pdf "usr/share/velmora/Doc/Руководство пользователя.pdf" \
         "usr/share/velmora/Doc/Korisničko Uputstvo.pdf" usr/share/applications/velmora.desktop \
         usr/share/mime/packages/velmora.xml usr/share/icons/hicolor/scalable/apps/velmora.svg \
         usr/share/icons/hicolor/48x48/apps/velmora.png usr/share/icons/hicolor/256x256/apps/velmora.png \
         usr/share/metainfo/invalid.velmora.Velmora.metainfo.xml usr/share/man/man1/velmora-tool.1.gz \
         usr/share/man/man1/velmora.1.gz usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.Debian.gz; do
  [ -s "$root/$f" ] || fail "the package does not install /$f"
done
# The documentation window, a module the program loads on F1 (found from the program's folder).
manual_module=$(cd "$root" && find usr/lib -name velmora-manual.so | head -n 1)
[ -n "$manual_module" ] || fail "the package does not install velmora-manual.so"
desktop-file-validate "$share/applications/velmora.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/invalid.velmora.Velmora.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "AppStream metainfo"; }
zcat "$share/man/man1/velmora-tool.1.gz" | grep -q "VELMORA_PASSWORD" || fail "the manual page lacks the help text"
zcat "$share/man/man1/velmora.1.gz" | grep -q "XDG_STATE_HOME" || fail "velmora(1) lacks the help text"
# The examples of --help are in the manual page as examples: each command on a line of its own in
# an .EX block (not filled into a paragraph, no hyphenation).
zcat "$share/man/man1/velmora-tool.1.gz" | sed 's/\\-/-/g; s/\\e/\\/g' >"$work/tool.1"
grep -q '^\.EX$' "$work/tool.1" || fail "velmora-tool(1) sets no examples"
"$build/bin/velmora-tool" --help | sed -n '/^Examples:/,/^[^ ]/p' | sed '1d' | grep '^    ' | sed 's/^ *//' |
  while IFS= read -r example; do
    grep -qxF -- "$example" <(sed 's/^ *//' "$work/tool.1") || fail "velmora-tool(1) lacks the example line: $example"
  done

# What a Debian package owes: Recommends, a hardened build, and lintian without errors or warnings
# (the overrides file says why the one tag left is no fault here).
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-translations-l10n, dtv-scan-tables" ] || fail "Recommends"
for program in velmora velmora-tool; do
  binary=$root/usr/bin/$program
  # Read into files first: grep -q ending early would break the pipe under pipefail.
  readelf -hdlW "$binary" >"$work/elf.txt"
  nm -D "$binary" >"$work/symbols.txt"
  grep -q "Type: *DYN" "$work/elf.txt" || fail "$program is not a position-independent executable"
  grep -q "BIND_NOW" "$work/elf.txt" || fail "$program is not linked with -z now"
  grep -q "GNU_RELRO" "$work/elf.txt" || fail "$program has no RELRO segment"
  grep -q "__stack_chk_fail" "$work/symbols.txt" || fail "$program has no stack protector"
  grep -q "_chk@" "$work/symbols.txt" || fail "$program has no fortified functions"
done
lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }

# The desktop entry claims our own types only, and the types are told apart from other XML and ZIP.
grep -q '^MimeType=application/x-velmora-tuning+xml;application/x-velmora-tuning-archive;$' \
  "$share/applications/velmora.desktop" || fail "desktop entry MimeType"
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/velmora.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q "application/x-velmora-tuning+xml" "$work/mime/globs2" || fail "no glob for the tuning files"
grep -q "satellites.xml" "$work/mime/globs2" || fail "no satellites.xml glob"
grep -q "application/x-velmora-tuning+xml" "$work/mime/XMLnamespaces" || fail "no root-element rule"
grep -aq "application/x-velmora-tuning-archive" "$work/mime/magic" || fail "no archive magic"
grep -aq "application/x-velmora-tuning+xml" "$work/mime/magic" || fail "no content rule for tuning files"
# Content alone (names that say nothing): the root after the declaration and comments counts, a
# "<locations" inside another document does not.
mkdir -p "$work/typed"
printf '<?xml version="1.0"?>\n<!-- intro -->\n\n<cables>\n</cables>\n' >"$work/typed/tuning.dat"
printf '<satellites>\n</satellites>\n' >"$work/typed/bare.dat"
printf '<?xml version="1.0"?>\n<kml>\n  <Document>\n    <locations>\n    </locations>\n  </Document>\n</kml>\n' \
  >"$work/typed/other.dat"
cp "$corpus/openpli/terrestrial.xml" "$work/typed/terrestrial.dat"
typed() { XDG_DATA_HOME="$work/no-home" XDG_DATA_DIRS="$work" gio info -a standard::content-type "$work/typed/$1" |
            sed -n 's/^ *standard::content-type: //p'; }
for f in tuning.dat bare.dat terrestrial.dat; do
  [ "$(typed $f)" = "application/x-velmora-tuning+xml" ] || fail "$f is typed $(typed $f)"
done
[ "$(typed other.dat)" = "application/xml" ] || fail "an XML file with <locations> inside is typed $(typed other.dat)"

# --- the installed programs -------------------------------------------------------------------------
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
unset VELMORA_HOME
find "$root/usr" -printf '%P %s %T@\n' | sort >"$work/usr-before"

"$root/usr/bin/velmora-tool" --version | grep -q "^velmora-tool [0-9]" || fail "velmora-tool --version"
"$root/usr/bin/velmora-tool" info "$corpus/openpli/satellites.xml" >"$work/info.txt" || fail "velmora-tool info"
grep -q "^kind: satellites$" "$work/info.txt" || { cat "$work/info.txt"; fail "velmora-tool info output"; }
grep -q "^entries: 208$" "$work/info.txt" || { cat "$work/info.txt"; fail "velmora-tool info entries"; }

# The window opens the file named on its command line; once loaded it records the file's encoding
# in the settings file, which must appear in the user's config folder.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/velmora" "$corpus/openpli/cables.xml" >"$work/window.log" 2>&1 &
window_pid=$!
settings=$XDG_CONFIG_HOME/velmora/Velmora.ini
for _ in $(seq 1 600); do
  grep -qi "^TextCode=" "$settings" 2>/dev/null && break
  kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log"; fail "the installed window ended early"; }
  sleep 0.1
done
[ -s "$settings" ] || { cat "$work/window.log"; fail "the installed window wrote no settings to $settings"; }
grep -qi "^TextCode=" "$settings" || fail "the settings file lacks the encoding of the opened file"
kill -0 "$window_pid" 2>/dev/null || fail "the installed window ended"
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=""

find "$root/usr" -printf '%P %s %T@\n' | sort >"$work/usr-after"
diff "$work/usr-before" "$work/usr-after" || fail "the installed programs changed files under /usr"
echo "package installs and runs"
