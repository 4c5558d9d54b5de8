# What an installation holds beside the programs and the resource files, and the Debian package
# of it all:
#   share/man/man1/curvador.1.gz                  the man page, from doc/curvador.1.in
#   share/applications/curvador.desktop           a desktop entry for the window front-end
#   share/icons/hicolor/scalable/apps/curvador.svg its icon
# `cpack -G DEB` in the build folder (or `make deb`) makes curvador_<version>_<arch>.deb of
# everything `cmake --install` installs, with the prefix /usr.
#
# Included from the top-level CMakeLists.txt after the install rules of the programs.

set(_man_page ${CMAKE_BINARY_DIR}/doc/curvador.1)
configure_file(${CMAKE_SOURCE_DIR}/doc/curvador.1.in ${_man_page} @ONLY)
find_program(CURVADOR_GZIP gzip)
if(CURVADOR_GZIP)
  # Debian keeps man pages compressed; -n leaves out the name and time, so the file is the same
  # at every build.
  add_custom_command(
    OUTPUT ${_man_page}.gz
    COMMAND ${CURVADOR_GZIP} -9 -n -k -f ${_man_page}
    DEPENDS ${_man_page}
    COMMENT "Compressing the man page curvador.1"
    VERBATIM)
  add_custom_target(curvador_man_page ALL DEPENDS ${_man_page}.gz)
  install(FILES ${_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
set(CURVADOR_MAN_PAGE ${_man_page})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/curvador.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/curvador.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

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
