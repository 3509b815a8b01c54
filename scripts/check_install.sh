#!/usr/bin/env bash
# Installs a build into a scratch tree and checks what a user gets there: the
# files, both programs, the desktop entry, the file type of records, the
# software centre's entry and the man pages. Then makes the two Debian
# packages in the build folder and checks their contents, dependencies and
# lintian's verdict, and lists them.
#
#   scripts/check_install.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/zrlconv-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=$root/usr

fail() {
    echo "check_install: $*" >&2
    exit 1
}

# The files of each package, relative to the prefix: the command-line
# converter, and the window with all that ties it into a desktop.
cli_files=(
    bin/zrlconv-cli
    share/doc/zrlconv-cli/changelog.gz
    share/doc/zrlconv-cli/copyright
    share/man/man1/zrlconv-cli.1.gz
)
window_files=(
    bin/zrlconv
    share/applications/zrlconv.desktop
    share/doc/zrlconv/changelog.gz
    share/doc/zrlconv/copyright
    share/icons/hicolor/scalable/apps/zrlconv.svg
    share/lintian/overrides/zrlconv
    share/man/man1/zrlconv.1.gz
    share/metainfo/org.example.zrlconv.metainfo.xml
    share/mime/packages/zrlconv.xml
)

cmake --install "$build" --prefix "$prefix" >/dev/null
diff <(printf '%s\n' "${cli_files[@]}" "${window_files[@]}" | sort) \
    <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    fail "the installed files differ from the lists (< expected, > installed)"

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

# The software centre's entry: valid, pedantically, with its file named
# after its ID, and composed from the installed tree into a catalog entry
# that software centres show, with the icon rendered from the SVG.
metainfo=$prefix/share/metainfo/org.example.zrlconv.metainfo.xml
validation=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) || fail "appstreamcli: $validation"
! grep -q '^ *[EWIP]: ' <<<"$validation" || fail "appstreamcli: $validation"
[ "$(grep -o -m 1 '<release version="[^"]*"' "$metainfo")" = "<release version=\"$version\"" ] ||
    fail "the newest release in $metainfo is not version $version"
report=$(appstreamcli compose --no-net --print-report=full --origin=zrlconv --result-root="$work/catalog" "$root" 2>&1) ||
    fail "appstreamcli compose: $report"
! grep -q '^ *[EWIP]: ' <<<"$report" || fail "appstreamcli compose: $report"
catalog=$(zcat "$work/catalog/usr/share/swcatalog/xml/zrlconv.xml.gz")
grep -q '<id>org.example.zrlconv</id>' <<<"$catalog" || fail "the composed catalog has no ZRLConv: $catalog"
grep -q '<icon type="cached" width="64" height="64">org.example.zrlconv.png</icon>' <<<"$catalog" &&
    [ -s "$work/catalog/usr/share/swcatalog/icons/zrlconv/64x64/org.example.zrlconv.png" ] ||
    fail "the composed catalog has no icon for ZRLConv: $catalog"

# The documents: the changelog names the project's version; the
# machine-readable copyright holds the licence's text.
[ "$(dpkg-parsechangelog -l data/changelog -S Version)" = "$version" ] ||
    fail "data/changelog has no entry for version $version"
diff <(sed -n '/^Permission/,$p' LICENSE) <(sed -n 's/^ \.$//; s/^ //; /^Permission/,$p' data/copyright) ||
    fail "the licence in data/copyright differs from LICENSE (< LICENSE, > data/copyright)"

# The man pages: clean for both formatters, and rendered by man.
for page in zrlconv zrlconv-cli; do
    source_page=$prefix/share/man/man1/$page.1.gz
    warnings=$(zcat "$source_page" | mandoc -Tlint 2>&1) || fail "mandoc, $page: $warnings"
    [ -z "$warnings" ] || fail "mandoc, $page: $warnings"
    for device in utf8 ascii; do
        warnings=$(zcat "$source_page" | groff -man -T$device -ww -z 2>&1)
        [ -z "$warnings" ] || fail "groff -T$device, $page: $warnings"
    done
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$source_page" 2>&1 >"$work/page")
    [ -z "$warnings" ] || fail "man $page: $warnings"
    grep -q "ZRLConv $version" "$work/page" || fail "man $page does not show version $version"
done

# The Debian packages hold the files of their lists under /usr, xz
# compressed, and no maintainer scripts: the triggers of the desktop, MIME,
# icon and man databases do their work. Only the window needs Qt; what it
# runs without is recommended. lintian finds nothing, not even pedantic,
# informational or experimental tags.
(cd "$build" && cpack -G DEB >/dev/null)
architecture=$(dpkg --print-architecture)
check_package() {
    local deb=$build/$1_${version}_$architecture.deb
    shift
    diff <(printf 'usr/%s\n' "$@") <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) ||
        fail "the package's files differ from the list (< expected, > in $deb)"
    [[ "$(ar t "$deb")" == *data.tar.xz* ]] || fail "the data in $deb is not xz compressed: $(ar t "$deb")"
    local control
    control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
    [[ "$control" != *inst* && "$control" != *rm* ]] || fail "$deb has maintainer scripts: $control"
    local tags
    tags=$(lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" 2>/dev/null) ||
        fail "lintian failed on $deb: $tags"
    [ -z "$tags" ] || fail "lintian on $deb: $(lintian --pedantic -I -E --info "$deb" 2>/dev/null)"
}
relation() { # PACKAGE FIELD: the field's packages and versions, one a line
    dpkg-deb --field "$build/$1_${version}_$architecture.deb" "$2" | sed 's/, */\n/g'
}
check_package zrlconv-cli "${cli_files[@]}"
check_package zrlconv "${window_files[@]}"

! relation zrlconv-cli Depends | grep -q -i qt || fail "zrlconv-cli depends on Qt: $(relation zrlconv-cli Depends)"
[ -z "$(relation zrlconv-cli Recommends)" ] || fail "zrlconv-cli recommends $(relation zrlconv-cli Recommends)"
# zrlconv 0.1 held zrlconv-cli itself: an upgrade must let the new package take it over.
for field in Breaks Replaces; do
    relation zrlconv-cli $field | grep -q -x "zrlconv (<< 0.2)" || fail "zrlconv-cli lacks $field: zrlconv (<< 0.2)"
done
relation zrlconv Depends | grep -q -x "zrlconv-cli (= $version)" ||
    fail "zrlconv does not depend on zrlconv-cli (= $version)"
relation zrlconv Depends | grep -q '^libqt6widgets6 ' || fail "zrlconv does not depend on libqt6widgets6"
for package in fonts-wine qt6-translations-l10n libqt6svg6; do
    relation zrlconv Recommends | grep -q -x "$package" || fail "zrlconv does not recommend $package"
    ! relation zrlconv Depends | grep -q "^$package\b" || fail "zrlconv depends on $package, which it runs without"
done

echo "check_install: installed files, programs, desktop entry, file type, software centre entry and man pages are right"
for package in zrlconv-cli zrlconv; do
    deb=$build/${package}_${version}_$architecture.deb
    echo "$deb:"
    dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends Recommends Breaks Replaces
    dpkg-deb --contents "$deb" | awk '{print "  " $1, $6}'
done
