# The Debian package: `cpack -G DEB` in the build folder (after `cmake --build`) makes
# tobrelle_VERSION_ARCH.deb with everything `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobrelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Team Vantrel")
set(CPACK_PACKAGE_CONTACT "Team Vantrel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korean isometric puzzle game: push the stone blocks, reach the toilet")
set(CPACK_PACKAGE_DESCRIPTION
    "Guide the girl over an isometric board of 17 x 17 cells, push the stone blocks that slide
until something stops them, fill the water and clear each stage by walking onto a toilet or by
sliding a block onto a pile. Five built-in levels of fifteen stages, stored solutions, and a
stage editor. Includes the Hangul bitmap text library Jamotype.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages are found from the programs; the text library ships in this package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
# Korean letters in the windows need a Hangul font; the tunes need a General MIDI soundfont; the
# dialogs' buttons speak Korean with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, qt6-translations-l10n")
include(CPack)
