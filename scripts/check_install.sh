#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a user gets there:
# the files, both programs, the desktop entry, the file type of records and
# the man pages. Then makes the Debian package in the build folder and checks
# and lists its contents and dependencies.
#
#   scripts/check_install.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/zrlconv-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "check_install: $*" >&2
    exit 1
}

# Every file an installation brings, relative to its prefix.
expected_files=(
    bin/zrlconv
    bin/zrlconv-cli
    share/applications/zrlconv.desktop
    share/doc/zrlconv/changelog.gz
    share/doc/zrlconv/copyright
    share/icons/hicolor/scalable/apps/zrlconv.svg
    share/man/man1/zrlconv-cli.1.gz
    share/man/man1/zrlconv.1.gz
    share/mime/packages/zrlconv.xml
)

cmake --install "$build" --prefix "$prefix" >/dev/null
diff <(printf '%s\n' "${expected_files[@]}") <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    fail "the installed files differ from the list (< expected, > installed)"

# The programs answer from the prefix, without a display, and convert.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/zrlconv" --version)" = "zrlconv $version" ] ||
    fail "zrlconv --version does not print zrlconv $version"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/zrlconv" --help | grep -q '^Usage: zrlconv ' ||
    fail "zrlconv --help prints no usage"
"$prefix/bin/zrlconv-cli" --help | grep -q '^Usage: zrlconv-cli ' || fail "zrlconv-cli --help prints no usage"
[ "$("$prefix/bin/zrlconv-cli" --version)" = "zrlconv-cli $version" ] ||
    fail "zrlconv-cli --version does not print zrlconv-cli $version"
"$prefix/bin/zrlconv-cli" examples/season.zrl2 | cmp -s - examples/season.zrl1 ||
    fail "the installed zrlconv-cli does not convert the example record"

validation=$(desktop-file-validate "$prefix/share/applications/zrlconv.desktop" 2>&1) ||
    fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"

# The file type, from a MIME database built from the prefix and the system's:
# by name, and by the prologue where the name tells nothing.
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime"
cp examples/season.zrl2 "$work/season"
printf '<?xml version="1.0" encoding="windows-1250"?>\r\n<order>\r\n</order>\r\n' >"$work/order"
file_type() {
    env -i PATH="$PATH" HOME="$work" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$prefix/share:/usr/share" \
        xdg-mime query filetype "$1"
}
for record in examples/season.zrl2 "$work/season"; do
    [ "$(file_type "$record")" = application/x-zrl2 ] || fail "$record is taken for $(file_type "$record")"
done
[ "$(file_type "$work/order")" != application/x-zrl2 ] || fail "other windows-1250 XML is taken for a record"

[ "$(dpkg-parsechangelog -l data/changelog -S Version)" = "$version" ] ||
    fail "data/changelog has no entry for version $version"
for page in zrlconv zrlconv-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >"$work/page")
    [ -z "$warnings" ] || fail "man $page: $warnings"
    grep -q "ZRLConv $version" "$work/page" || fail "man $page does not show version $version"
done

# The Debian package holds the same files under /usr, and no maintainer
# scripts: the triggers of the desktop, MIME, icon and man databases do
# their work.
(cd "$build" && cpack -G DEB >/dev/null)
deb=$build/zrlconv_${version}_$(dpkg --print-architecture).deb
diff <(printf 'usr/%s\n' "${expected_files[@]}") \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) ||
    fail "the package's files differ from the list (< expected, > in $deb)"
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
[[ "$control" != *inst* && "$control" != *rm* ]] || fail "$deb has maintainer scripts: $control"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 fonts-wine qt6-translations-l10n libqt6svg6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "$deb does not depend on $package"
done

echo "check_install: installed files, programs, desktop entry, file type and man pages are right"
echo "$deb:"
dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends
dpkg-deb --contents "$deb" | awk '{print "  " $1, $6}'
