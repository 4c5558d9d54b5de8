# What an installation holds beside the programs and the resource files:
#   share/man/man1/curvador.1.gz                  the man page, from doc/curvador.1.in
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

