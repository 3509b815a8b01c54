# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by run.sh and test.sh; needs root (or sudo) when something is missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and testing ZRLConv needs.
BUILD_PACKAGES=(g++ make cmake libgtest-dev qt6-base-dev qt6-qpa-plugins fonts-dejavu-core)
# The sanitizer and fuzzing build.
SANITIZE_PACKAGES=(clang libclang-rt-dev)
# Installing and packaging checks: desktop entry, file type, software centre
# entry, man pages, the .debs and lintian's verdict on them.
PACKAGING_PACKAGES=(desktop-file-utils xdg-utils libfile-mimeinfo-perl shared-mime-info appstream appstream-compose
    man-db groff-base mandoc dpkg-dev file lintian)
# What the window needs at run time: Tahoma, Qt's Czech texts, its SVG icon.
WINDOW_PACKAGES=(fonts-wine qt6-translations-l10n libqt6svg6)
# zrlconv-cli for Windows: MinGW-w64 (its POSIX thread model), GoogleTest's
# sources to build with it, Wine to run it and its tests, unzip to look into
# the package.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine64 unzip)
# The window tests at a real X server, and the screenshot; what a screen
# reader finds there, through a D-Bus session and the accessibility bus.
DISPLAY_TEST_PACKAGES=(xvfb openbox xdotool x11-utils imagemagick dbus-daemon at-spi2-core python3-pyatspi)
