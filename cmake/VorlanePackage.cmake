# The installer: a Debian package on Linux (cpack -G DEB, scripts/package.sh), an MSI through
# WiX on Windows (never built, see docs/WINDOWS.md). Either holds the program's component only,
# never the reference server.
set(VORLANE_PACKAGE_MAINTAINER "Vorlane maintainers <vorlane@example.com>" CACHE STRING
    "Maintainer named in the installer")

set(CPACK_PACKAGE_NAME Vorlane)
set(CPACK_PACKAGE_VENDOR Vorlane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VORLANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Employee attendance client, online and offline")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Vorlane is the desktop client of a company's attendance system. An employee"
    "signs in, locks and unlocks the app and checks in and out; every tap is stored"
    "on the computer first and sent to the attendance server with its original"
    "time. It shows the month on a coloured calendar, takes a reason for a late"
    "check-in and requests for annual leave, and opens the company's task board.")
set(CPACK_COMPONENTS_ALL vorlane)
set(CPACK_STRIP_FILES TRUE)

if(WIN32)
    set(CPACK_GENERATOR WIX)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Vorlane)
    # Fixed for good: it lets a newer MSI replace an installed older one.
    set(CPACK_WIX_UPGRADE_GUID "5E63A924-9E2E-43A6-9005-4159D3158660")
    # A Start menu entry for the program.
    set(CPACK_PACKAGE_EXECUTABLES vorlane Vorlane)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_PACKAGE_NAME vorlane)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    # The libraries the program and the module link, found by dpkg-shlibdeps; what they load at
    # run time is named by hand: the SQLite driver (no start without it) and the fonts of the
    # icons and emoji.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6sql6-sqlite, fonts-material-design-icons-iconfont, fonts-noto-color-emoji")
endif()

include(CPack)
