# The front-ends, each in src/frontends/<name>/ and its own (object) library
# curvador_frontend_<name> on the machine's room of the platform layer (src/platform/machine/,
# the Frontend interface) and the rooms its line names. The headless front-end is always built
# and part of the program; the terminal and window front-ends are built when their libraries are
# found, as the modules curvador-terminal.so and curvador-window.so (cmake/Modules.cmake), which
# the program loads only for --frontend=terminal or window: a headless run maps none of their
# libraries. Without the module --frontend=<name> answers "not available in this build".
#
# Included from the top-level CMakeLists.txt among the parts' lines, after the platform layer's
# rooms and before the program and the tests are linked. CURVADOR_FRONTEND_LIBRARIES names the
# libraries of the module front-ends built, which the tests link directly.

set(CURVADOR_FRONTEND_LIBRARIES "")
set(_frontends_dir ${CMAKE_SOURCE_DIR}/src/frontends)

# curvador_add_frontend(<name> [MODULE] [DEPENDS <parts...>] [EXPOSES <parts...>]
#                       [SOURCES <files...>] [LEAVE <files...>] [LIBRARIES <targets...>])
# The object library curvador_frontend_<name> of src/frontends/<name>/ (cmake/Libraries.cmake:
# every *.cpp there but module.cpp and the files LEAVE names, the generated SOURCES besides; the
# parts it may include and those its headers include). Whatever links it gets the definition
# CURVADOR_HAVE_<NAME>. With MODULE the objects also make the module curvador-<name>, with
# src/frontends/<name>/module.cpp as its entry.
function(curvador_add_frontend name)
  cmake_parse_arguments(ARG "MODULE" "" "DEPENDS;EXPOSES;SOURCES;LEAVE;LIBRARIES" ${ARGN})
  string(TOUPPER ${name} upper)
  set(target curvador_frontend_${name})
  curvador_library(frontend_${name} OBJECT DEPENDS ${ARG_DEPENDS} EXPOSES ${ARG_EXPOSES}
                   SOURCES ${ARG_SOURCES} LEAVE ${ARG_LEAVE} LIBRARIES ${ARG_LIBRARIES})
  target_compile_definitions(${target} INTERFACE CURVADOR_HAVE_${upper})
  if(ARG_MODULE)
    curvador_add_module(${name} SOURCES ${_frontends_dir}/${name}/module.cpp OBJECTS ${target}
                        LIBRARIES ${ARG_LIBRARIES})
    set(CURVADOR_FRONTEND_LIBRARIES ${CURVADOR_FRONTEND_LIBRARIES} ${target} PARENT_SCOPE)
  endif()
  message(STATUS "Front-end ${name}: built")
endfunction()

# ---- headless front-end: src/frontends/headless/ ----------------------------------------------
curvador_add_frontend(headless DEPENDS platform_characters platform_files platform_system EXPOSES platform_machine)

# ---- terminal front-end: src/frontends/terminal/ ----------------------------------------------
# Interactive default on a terminal. The graphics screen is drawn with libchafa (Debian
# libchafa-dev) when CURVADOR_TERMINAL_GRAPHICS is on and it is found, else shown as a message.
# The terminal tests feed its output into libvterm (Debian libvterm-dev); without it they are
# left out (CURVADOR_HAVE_VTERM is not defined).
set(_terminal_libraries "")
if(CURVADOR_TERMINAL_GRAPHICS AND PkgConfig_FOUND)
  pkg_check_modules(CHAFA IMPORTED_TARGET chafa)
endif()
if(CHAFA_FOUND)
  set(_terminal_graphics_left graphics_plain.cpp)
  list(APPEND _terminal_libraries PkgConfig::CHAFA)
  message(STATUS "Terminal graphics: libchafa ${CHAFA_VERSION}")
else()
  set(_terminal_graphics_left graphics_chafa.cpp)
  message(STATUS "Terminal graphics: a message (libchafa not used)")
endif()
curvador_add_frontend(terminal MODULE DEPENDS platform_characters platform_system EXPOSES platform_machine
                      LEAVE ${_terminal_graphics_left} LIBRARIES ${_terminal_libraries})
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

# ---- window front-end: src/frontends/window/ --------------------------------------------------
# SDL2 window, built when CURVADOR_WINDOW is on, SDL2 is found (Debian libsdl2-dev) and
# cmake/Fonts.cmake found the font for its text screen.
if(CURVADOR_WINDOW AND PkgConfig_FOUND)
  pkg_check_modules(SDL2 IMPORTED_TARGET GLOBAL sdl2)
endif()
if(CURVADOR_WINDOW AND SDL2_FOUND AND CURVADOR_WINDOW_GLYPHS)
  curvador_add_frontend(window MODULE DEPENDS platform_characters platform_system EXPOSES platform_machine
                        SOURCES ${CURVADOR_WINDOW_GLYPHS} LIBRARIES PkgConfig::SDL2)
elseif(CURVADOR_WINDOW)
  message(STATUS "Front-end window: not built (needs SDL2 through pkg-config and unifont.hex)")
else()
  message(STATUS "Front-end window: not built (CURVADOR_WINDOW is off)")
endif()
