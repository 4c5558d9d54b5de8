# Optional front-ends. The headless front-end is part of curvador_core and always built; the
# terminal and window front-ends live in src/platform/terminal/ and src/platform/window/ and are
# built only when this file adds them. Adding one defines CURVADOR_HAVE_<NAME> for
# src/platform/frontends.cpp, which then offers it on the command line (without it the option
# answers "not available in this build").
#
# Included from the top-level CMakeLists.txt after curvador_core is defined and before the
# program and the tests are linked; CURVADOR_FRONTEND_LIBRARIES is linked into both.

set(CURVADOR_FRONTEND_LIBRARIES "")

# curvador_add_frontend(<NAME> SOURCES <files...> [LIBRARIES <targets...>] [DEFINITIONS <defs...>])
# The sources go into curvador_core, so that the tests can build a front-end too; the libraries
# and definitions travel with curvador_core to everything that links it.
function(curvador_add_frontend name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;DEFINITIONS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "curvador_add_frontend(${name}): no sources")
  endif()
  target_sources(curvador_core PRIVATE ${ARG_SOURCES})
  target_compile_definitions(curvador_core PUBLIC CURVADOR_HAVE_${name} ${ARG_DEFINITIONS})
  if(ARG_LIBRARIES)
    target_link_libraries(curvador_core PUBLIC ${ARG_LIBRARIES})
  endif()
  message(STATUS "Front-end ${name}: built")
endfunction()

# ---- terminal front-end: src/platform/terminal/ -----------------------------------------------
# Interactive default on a terminal. The graphics screen is drawn with libchafa (Debian
# libchafa-dev) when CURVADOR_TERMINAL_GRAPHICS is on and it is found, else shown as a message.
# The terminal tests feed its output into libvterm (Debian libvterm-dev); without it they are
# left out (CURVADOR_HAVE_VTERM is not defined).
set(_terminal_dir ${CMAKE_SOURCE_DIR}/src/platform/terminal)
set(_terminal_sources ${_terminal_dir}/key_decoder.cpp ${_terminal_dir}/screen_writer.cpp
    ${_terminal_dir}/graphics_view.cpp ${_terminal_dir}/terminal_frontend.cpp)
set(_terminal_libraries "")
if(CURVADOR_TERMINAL_GRAPHICS AND PkgConfig_FOUND)
  pkg_check_modules(CHAFA IMPORTED_TARGET chafa)
endif()
if(CHAFA_FOUND)
  list(APPEND _terminal_sources ${_terminal_dir}/graphics_chafa.cpp)
  list(APPEND _terminal_libraries PkgConfig::CHAFA)
  message(STATUS "Terminal graphics: libchafa ${CHAFA_VERSION}")
else()
  list(APPEND _terminal_sources ${_terminal_dir}/graphics_plain.cpp)
  message(STATUS "Terminal graphics: a message (libchafa not used)")
endif()
curvador_add_frontend(TERMINAL SOURCES ${_terminal_sources} LIBRARIES ${_terminal_libraries})
if(PkgConfig_FOUND)
  pkg_check_modules(VTERM IMPORTED_TARGET GLOBAL vterm)
endif()
if(CURVADOR_FUZZ)
  # A fuzz build has no test program.
elseif(VTERM_FOUND)
  # The test program is defined later (tests/); link the emulator into it once it exists.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
                 target_link_libraries curvador_tests PRIVATE PkgConfig::VTERM)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
                 target_compile_definitions curvador_tests PRIVATE CURVADOR_HAVE_VTERM)
else()
  message(STATUS "libvterm not found: the terminal emulator tests are left out")
endif()

# ---- window front-end: src/platform/window/ ---------------------------------------------------
# SDL2 window, built when CURVADOR_WINDOW is on, SDL2 is found (Debian libsdl2-dev) and
# cmake/Fonts.cmake found the font for its text screen. Without it --frontend=window answers
# "not available in this build".
if(CURVADOR_WINDOW AND PkgConfig_FOUND)
  pkg_check_modules(SDL2 IMPORTED_TARGET GLOBAL sdl2)
endif()
if(CURVADOR_WINDOW AND SDL2_FOUND AND CURVADOR_WINDOW_GLYPHS)
  set(_window_dir ${CMAKE_SOURCE_DIR}/src/platform/window)
  curvador_add_frontend(WINDOW
    SOURCES ${_window_dir}/window_frontend.cpp ${_window_dir}/window_keys.cpp
            ${_window_dir}/window_picture.cpp ${_window_dir}/window_sound.cpp ${CURVADOR_WINDOW_GLYPHS}
    LIBRARIES PkgConfig::SDL2)
elseif(CURVADOR_WINDOW)
  message(STATUS "Front-end WINDOW: not built (needs SDL2 through pkg-config and unifont.hex)")
else()
  message(STATUS "Front-end WINDOW: not built (CURVADOR_WINDOW is off)")
endif()
