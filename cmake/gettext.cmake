# The catalogs of the program's own texts (po/<lang>.po, gettext's format), compiled by msgfmt
# into build/locale/<lang>/LC_MESSAGES/quorvel.mo, where the batch tool finds them beside
# build/bin, and installed to share/locale. po/LINGUAS lists the languages; po/update.sh
# brings po/quorvel.pot and the PO files up to date with the sources (target quorvel_update_po).
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)

file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS QUORVEL_LANGUAGES REGEX "^[^#]")
set(QUORVEL_CATALOGS)
foreach(lang ${QUORVEL_LANGUAGES})
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/quorvel.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT_EXECUTABLE} -c -o ${mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    COMMENT "Compiling the ${lang} catalog"
    VERBATIM)
  list(APPEND QUORVEL_CATALOGS ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(quorvel_catalogs ALL DEPENDS ${QUORVEL_CATALOGS})
add_dependencies(quorvel-cli quorvel_catalogs)

add_custom_target(quorvel_update_po
  COMMAND ${CMAKE_SOURCE_DIR}/po/update.sh
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Updating po/quorvel.pot and merging it into the PO files"
  VERBATIM)

# Every catalog compiles cleanly and translates every text the sources mark.
add_test(NAME catalogs COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-catalogs.sh)
set_tests_properties(catalogs PROPERTIES LABELS core)
