# `make package`: a Debian package of what `cmake --install` installs, under /usr, its binaries
# stripped and its dependencies found from them by dpkg-shlibdeps. The desktop's caches (file types,
# entries, icons, manual pages) are brought up to date by the triggers of the packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zq7-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZQ7_DEVELOPERS} <${ZQ7_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian of the ZQ7+ effects and sampler unit")
# The long description, below the summary; a line of a dot parts its paragraphs.
set(CPACK_PACKAGE_DESCRIPTION "Receives the four sample banks, eight program memories and global data of a
ZQ7+ unit over MIDI System Exclusive, edits them on three pages, keeps them in
its own files, imports WAVE, AIFF, MP3 and M4A audio and transmits it all back.
.
zq7-cli does the transfers, conversions, import and export from a shell.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
# What Debian asks beyond what `cmake --install` does: compressed manual pages, the changelog made
# from CHANGELOG, and no maintainer script that only calls ldconfig.
set(CPACK_ZQ7_CHANGELOG ${CMAKE_SOURCE_DIR}/CHANGELOG)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageMaintainerScripts.cmake)
include(CPack)
