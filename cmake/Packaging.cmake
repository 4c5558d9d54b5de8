# What an installation holds beside the programs, the modules and the resource files, and the
# Debian package of it all:
#   share/man/man1/curvador.1.gz, curvador-data.1.gz, curvador-print.1.gz
#                                                  the man pages, from doc/NAME.1.in
#   share/doc/curvador/README.md, copyright        README.md and packaging/copyright
#   share/curvador/demo/                           the demo folder, made by scripts/make-demo.sh
#   share/applications/curvador.desktop           a desktop entry for the window front-end
#   share/icons/hicolor/scalable/apps/curvador.svg its icon
# The build tree holds the same files where an installation has them (build/share/doc/curvador,
# build/share/curvador/demo), so a program run from it finds them as an installed one does.
# The target curvador_installation builds everything `cmake --install` installs (`make install`
# builds it before installing). `cpack -G DEB` in the build folder (or `make deb`) makes
# curvador_<version>_<arch>.deb of everything `cmake --install` installs, with the prefix /usr.
#
# Included from the top-level CMakeLists.txt after the install rules of the programs.

set(CURVADOR_DOC_DIR ${CMAKE_BINARY_DIR}/share/doc/curvador)
set(_installed_files "")

# ---- the man pages ------------------------------------------------------------------------------
find_program(CURVADOR_GZIP gzip)
set(CURVADOR_MAN_PAGES "")
foreach(_program curvador curvador-data curvador-print)
  set(_man_page ${CMAKE_BINARY_DIR}/doc/${_program}.1)
  configure_file(${CMAKE_SOURCE_DIR}/doc/${_program}.1.in ${_man_page} @ONLY)
  list(APPEND CURVADOR_MAN_PAGES ${_man_page})
  if(CURVADOR_GZIP)
    # Debian keeps man pages compressed; -n leaves out the name and time, so the file is the
    # same at every build.
    add_custom_command(
      OUTPUT ${_man_page}.gz
      COMMAND ${CURVADOR_GZIP} -9 -n -k -f ${_man_page}
      DEPENDS ${_man_page}
      COMMENT "Compressing the man page ${_program}.1"
      VERBATIM)
    install(FILES ${_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND _installed_files ${_man_page}.gz)
  else()
    install(FILES ${_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
set(CURVADOR_MAN_PAGE ${CMAKE_BINARY_DIR}/doc/curvador.1)

# ---- README and the copyright file --------------------------------------------------------------
foreach(_doc ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright)
  get_filename_component(_name ${_doc} NAME)
  add_custom_command(
    OUTPUT ${CURVADOR_DOC_DIR}/${_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${_doc} ${CURVADOR_DOC_DIR}/${_name}
    DEPENDS ${_doc}
    COMMENT "Copying ${_name} into share/doc/curvador"
    VERBATIM)
  install(FILES ${CURVADOR_DOC_DIR}/${_name} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curvador)
  list(APPEND _installed_files ${CURVADOR_DOC_DIR}/${_name})
endforeach()

# ---- the demo folder ----------------------------------------------------------------------------
# The demo's curve data files are made by the program itself, headless (scripts/make-demo.sh,
# which says how); they are made again when the program or the demo's files change.
set(CURVADOR_DEMO_DIR ${CURVADOR_SHARE_DIR}/demo)
set(_demo_sources "")
foreach(_name BOMBAS.TXT BOMBAS.keys TROCADOR.TXT TROCADOR.keys README.txt first-run.keys)
  list(APPEND _demo_sources ${CMAKE_SOURCE_DIR}/demo/${_name})
endforeach()
add_custom_command(
  OUTPUT ${CURVADOR_DEMO_DIR}/BOMBAS.CVD ${CURVADOR_DEMO_DIR}/TROCADOR.CVD
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/make-demo.sh $<TARGET_FILE:curvador> ${CMAKE_SOURCE_DIR}/demo
          ${CURVADOR_DEMO_DIR}
  DEPENDS curvador ${CURVADOR_RESOURCE_TARGET} ${_demo_sources} ${CMAKE_SOURCE_DIR}/scripts/make-demo.sh
  COMMENT "Making the demo's curve data files with the program"
  VERBATIM)
list(APPEND _installed_files ${CURVADOR_DEMO_DIR}/BOMBAS.CVD)
install(DIRECTORY ${CURVADOR_DEMO_DIR}/ DESTINATION ${CURVADOR_DATA_INSTALL_DIR}/demo)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/curvador.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/curvador.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# ---- everything installed -----------------------------------------------------------------------
add_custom_target(curvador_documents ALL DEPENDS ${_installed_files})
add_custom_target(curvador_installation)
get_property(_modules GLOBAL PROPERTY CURVADOR_MODULES)
add_dependencies(curvador_installation curvador curvador-print curvador-data ${CURVADOR_RESOURCE_TARGET}
  curvador_documents ${_modules})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curvador)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chart families of curves on Portuguese text-mode forms")
set(CPACK_PACKAGE_DESCRIPTION "Curvador charts up to ten x-y curves sharing one list of x values, \
each with its own scale, from curve data files it makes out of column text files. It previews a \
chart on a 16-colour graphics screen, prints it on an Epson 9-pin printer and plots it in HP-GL, \
in a terminal, in an SDL window or headless from key scripts.")
set(CPACK_PACKAGE_CONTACT "Curvador maintainers <curvador@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Without the debugging information of the build (the modules keep the symbols they bind to).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The virtual printer's draft face.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# The libraries the programs and modules link become the package's dependencies.
find_program(CURVADOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CURVADOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
