# The Debian package: `cpack` in the build folder makes
# zrlconv_VERSION_ARCH.deb. The libraries it links are found by
# dpkg-shlibdeps; what the window loads at run time is named here: the
# Tahoma faces of fonts-wine, Qt's Czech translation and Qt's SVG image
# plugin, which draws the window's icon. The desktop, MIME and icon caches are
# refreshed by the file triggers of desktop-file-utils, shared-mime-info and
# hicolor-icon-theme, and the man page index by man-db's, so the package has
# no maintainer scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zrlconv)
set(CPACK_PACKAGE_VENDOR "the ZRLConv developers")
set(CPACK_PACKAGE_CONTACT "ZRLConv developers <zrlconv@example.org>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of ZRL 2 event records into ZRL 1")
set(CPACK_PACKAGE_DESCRIPTION
    "ZRLConv converts event records from the ZRL 2 format (XML in windows-1250,\n"
    "one element per line) into the older ZRL 1 text format (one event per\n"
    "line: a time stamp, then semicolon-separated fields). It has a window with\n"
    "a Czech user interface, zrlconv, and a command-line converter for scripts\n"
    "and batches, zrlconv-cli.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-translations-l10n, libqt6svg6")

include(CPack)
