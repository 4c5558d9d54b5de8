# The program's resource files, made at build time into ${CURVADOR_SHARE_DIR}:
#   CURVADOR.SCR  compiled by rescomp from resources/screens/*.txt
#   CURVADOR.HLP  compiled by rescomp from resources/help.txt
#   CURVADOR.CFG  copied from resources/CURVADOR.CFG (CR LF line ends kept)
# Sets CURVADOR_RESOURCE_FILES (the three files, for install) and CURVADOR_RESOURCE_TARGET.

set(_resources ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(_screen_sources
  ${_resources}/screens/0-options.txt
  ${_resources}/screens/1-chart.txt
  ${_resources}/screens/2-title.txt
  ${_resources}/screens/3-conversion.txt)
set(_help_source ${_resources}/help.txt)

set(_scr ${CURVADOR_SHARE_DIR}/CURVADOR.SCR)
set(_hlp ${CURVADOR_SHARE_DIR}/CURVADOR.HLP)
set(_cfg ${CURVADOR_SHARE_DIR}/CURVADOR.CFG)

add_custom_command(
  OUTPUT ${_scr}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CURVADOR_SHARE_DIR}
  COMMAND rescomp screens ${_scr} ${_screen_sources}
  DEPENDS rescomp ${_screen_sources}
  COMMENT "Compiling the screen file CURVADOR.SCR"
  VERBATIM)
add_custom_command(
  OUTPUT ${_hlp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CURVADOR_SHARE_DIR}
  COMMAND rescomp help ${_hlp} ${_help_source}
  DEPENDS rescomp ${_help_source}
  COMMENT "Compiling the help file CURVADOR.HLP"
  VERBATIM)
add_custom_command(
  OUTPUT ${_cfg}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CURVADOR_SHARE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${_resources}/CURVADOR.CFG ${_cfg}
  DEPENDS ${_resources}/CURVADOR.CFG
  COMMENT "Copying the settings file CURVADOR.CFG"
  VERBATIM)
add_custom_target(curvador_resources ALL DEPENDS ${_scr} ${_hlp} ${_cfg})

set(CURVADOR_RESOURCE_FILES ${_scr} ${_hlp} ${_cfg})
set(CURVADOR_RESOURCE_TARGET curvador_resources)
