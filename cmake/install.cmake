# Installation as a desktop application and the Debian package.
#   cmake --install build [--prefix /usr]      binaries, desktop file, icons, MIME entry, man pages
#   cpack --config build/CPackConfig.cmake     quorvel_<version>_<arch>.deb
include(GNUInstallDirs)

set(QUORVEL_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

install(TARGETS quorvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvel)
  install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${QUORVEL_DATA_DIR}/quorvel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_DATA_DIR}/quorvel-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quorvel.xml)
install(FILES ${QUORVEL_DATA_DIR}/quorvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNGs are rendered from the SVG by scripts/render-icons.sh and kept in the repository.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${QUORVEL_DATA_DIR}/icons/quorvel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quorvel.png)
endforeach()

# What software centres show of the editor.
install(FILES ${QUORVEL_DATA_DIR}/org.example.quorvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Shell completion: bash-completion loads a command's file by its name, zsh the _command files
# of its function path (Debian's zsh searches vendor-completions).
foreach(command quorvel quorvel-cli)
  install(FILES ${QUORVEL_DATA_DIR}/completion/${command}.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${command})
  install(FILES ${QUORVEL_DATA_DIR}/completion/_${command}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
endforeach()

# Man pages go out compressed, as Debian wants them; -n keeps the archive reproducible.
set(QUORVEL_MAN_PAGES)
foreach(page quorvel.1 quorvel-cli.1)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${QUORVEL_DATA_DIR}/man/${page} > ${gz}
    DEPENDS ${QUORVEL_DATA_DIR}/man/${page}
    COMMENT "Compressing man page ${page}"
    VERBATIM)
  list(APPEND QUORVEL_MAN_PAGES ${gz})
endforeach()
add_custom_target(quorvel_man_pages ALL DEPENDS ${QUORVEL_MAN_PAGES})
install(FILES ${QUORVEL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file and the changelog, where Debian keeps them for every package (the
# changelog compressed in the same way as the man pages).
set(QUORVEL_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${QUORVEL_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9 -n -c ${QUORVEL_DATA_DIR}/debian/changelog > ${QUORVEL_CHANGELOG}
  DEPENDS ${QUORVEL_DATA_DIR}/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(quorvel_changelog ALL DEPENDS ${QUORVEL_CHANGELOG})
install(FILES ${QUORVEL_DATA_DIR}/debian/copyright ${QUORVEL_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel)

# The Debian package. The shared-library dependencies are computed by dpkg-shlibdeps from the
# installed binaries; the desktop, MIME and icon caches are refreshed by the triggers of the
# packages that own them, so no maintainer scripts are needed.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quorvel")
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and batch tool for Vard-5 device string definitions")
# The extended description, wrapped as Debian wants it (lines under 80 characters).
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvel maintains and translates the system strings of the Vard-5 device\n\
family. The editor (quorvel) opens definition files (*.strdef), shows the\n\
strings in a tree of blocks with a live preview in the device's bitmap font,\n\
merges newer releases, and exports the texts with a font rendered from any\n\
scalable font into the file that goes to the device (*.v5tx).\n\
The batch tool (quorvel-cli) does the same jobs for build scripts, exchanges\n\
translations with gettext PO files and verifies export files.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info, desktop-file-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gettext")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/quorvel")
include(CPack)

# The package builds and holds what an installation needs (scripts/check-deb.sh).
if(TARGET quorvel)
  set(QUORVEL_DEB_EDITOR with-editor)
else()
  set(QUORVEL_DEB_EDITOR without-editor)
endif()
add_test(NAME install_deb
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-deb.sh ${CMAKE_BINARY_DIR} ${QUORVEL_DEB_EDITOR})
set_tests_properties(install_deb PROPERTIES LABELS "install;no-sanitize" TIMEOUT 300)
add_test(NAME install_completion COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-completion.sh $<TARGET_FILE:quorvel-cli>)
set_tests_properties(install_completion PROPERTIES LABELS "install;no-sanitize")
