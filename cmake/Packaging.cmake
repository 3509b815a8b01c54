# The Debian packages, one per part of the installation: `cpack` in the build
# folder makes zrlconv-cli_VERSION_ARCH.deb, the command-line converter
# without Qt, and, with the window, zrlconv_VERSION_ARCH.deb, which depends on
# zrlconv-cli of the same version. The libraries the programs link are found
# by dpkg-shlibdeps. What the window loads at run time and runs without is
# recommended: the Tahoma faces of fonts-wine, Qt's Czech translation and Qt's
# SVG image plugin, which draws the window's icon. The desktop, MIME and icon
# caches are refreshed by the file triggers of desktop-file-utils,
# shared-mime-info and hicolor-icon-theme, and the man page index by
# man-db's, so neither package has maintainer scripts of its own.
# For Windows, `cpack` makes zrlconv-cli-VERSION-windows-x86_64.zip
# instead: zrlconv-cli.exe in bin/, the README and the licence.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_NAME zrlconv-cli)
    set(CPACK_PACKAGE_FILE_NAME zrlconv-cli-${PROJECT_VERSION}-windows-x86_64)
    set(CPACK_COMPONENTS_ALL cli)
    set(CPACK_STRIP_FILES ON)
    include(CPack)
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET zrlconv)
    list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_PACKAGE_NAME zrlconv)
set(CPACK_PACKAGE_VENDOR "the ZRLConv developers")
set(CPACK_PACKAGE_CONTACT "ZRLConv developers <zrlconv@example.org>" CACHE STRING
    "Maintainer of the Debian packages, as Name <address>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# A description: the package's summary on the first line, then paragraphs
# apart by blank lines.
set(aboutZrl "ZRLConv converts event records from the ZRL 2 format (XML in windows-1250,
one element per line) into the older ZRL 1 text format (one event per line:
a time stamp, then semicolon-separated fields).")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME zrlconv-cli)
# Up to 0.1 one package, zrlconv, held both programs: zrlconv-cli takes its
# program and man page over from such a package when both are installed.
set(CPACK_DEBIAN_CLI_PACKAGE_BREAKS "zrlconv (<< 0.2)")
set(CPACK_DEBIAN_CLI_PACKAGE_REPLACES "zrlconv (<< 0.2)")
set(CPACK_COMPONENT_CLI_DESCRIPTION "converter of ZRL 2 event records into ZRL 1 for the command line
${aboutZrl}

This package holds zrlconv-cli, the converter for scripts and batches. It
converts one record into a file or standard output, or many records into a
folder, in parallel. It needs no graphical environment.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME zrlconv)
set(CPACK_COMPONENT_WINDOW_DEPENDS cli)
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n, libqt6svg6")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "converter of ZRL 2 event records into ZRL 1, with a window in Czech
${aboutZrl}

This package holds zrlconv, the window: it opens a record, converts it, shows
the ZRL 1 lines and the converted headquarters, and saves the result. ZRL 2
records open in it from the desktop's file manager.")

include(CPack)
