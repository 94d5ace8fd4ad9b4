# The editor's catalogs: translations/quorvel_<language>.ts, kept in the repository and updated
# from the sources with lupdate (the README tells how), compiled here with lrelease into
# bin/translations beside the executables, where the editor and its tests find them, and
# installed into share/quorvel/translations. Qt's CMake LinguistTools come with the Designer
# libraries on Debian (qt6-tools-dev); the tools themselves are in qt6-l10n-tools, called here.
if(NOT TARGET quorvel_app)
  return()
endif()
find_program(QUORVEL_LRELEASE NAMES lrelease lrelease-qt6 HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)
find_program(QUORVEL_LUPDATE NAMES lupdate lupdate-qt6 HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)

file(GLOB QUORVEL_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/quorvel_*.ts)
set(QUORVEL_QM_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
set(QUORVEL_QM_FILES)
foreach(ts ${QUORVEL_TS_FILES})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${QUORVEL_QM_DIR}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_QM_DIR}
    COMMAND ${QUORVEL_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Compiling the catalog ${name}"
    VERBATIM)
  list(APPEND QUORVEL_QM_FILES ${qm})
endforeach()
add_custom_target(quorvel_translations ALL DEPENDS ${QUORVEL_QM_FILES})
add_dependencies(quorvel_app quorvel_translations)
install(FILES ${QUORVEL_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/translations)

# The catalogs hold every text of the sources, each translated (tests/app/interface_language_test.cpp).
# It also runs the editor for its command line's answers in a language.
if(TARGET interface_language_test AND TARGET quorvel)
  target_compile_definitions(interface_language_test PRIVATE QUORVEL_LUPDATE="${QUORVEL_LUPDATE}"
                             QUORVEL_LRELEASE="${QUORVEL_LRELEASE}" QUORVEL_EDITOR_PATH="$<TARGET_FILE:quorvel>")
  add_dependencies(interface_language_test quorvel)
endif()
