# Glyph tables of the graphics library, generated at build time by tools/fontgen from Debian
# font packages:
#   stroked font: a Hershey font of hershey-fonts-data (futural.jhf)
#   8x8 bitmap font: the VGA8 console fonts of console-setup-linux, with unifont's .hex (package
#   unifont) for the few symbols those lack
# Other files can be given with -DCURVADOR_STROKED_FONT=... and -DCURVADOR_BITMAP_FONTS="a;b".

find_file(CURVADOR_STROKED_FONT futural.jhf PATHS /usr/share/hershey-fonts NO_DEFAULT_PATH)
if(NOT CURVADOR_STROKED_FONT)
  message(FATAL_ERROR "futural.jhf not found: install the Debian package hershey-fonts-data")
endif()

if(NOT CURVADOR_BITMAP_FONTS)
  set(_fonts)
  foreach(_name Uni2-VGA8.psf.gz Uni1-VGA8.psf.gz)
    unset(_found CACHE)
    find_file(_found ${_name} PATHS /usr/share/consolefonts NO_DEFAULT_PATH)
    if(_found)
      list(APPEND _fonts ${_found})
    endif()
  endforeach()
  if(NOT _fonts)
    message(WARNING "The VGA8 console fonts are missing (Debian package console-setup-linux): "
                    "the 8x8 font is reduced from unifont's 8x16 glyphs instead")
  endif()
  unset(_found CACHE)
  find_file(_found unifont.hex PATHS /usr/share/unifont NO_DEFAULT_PATH)
  if(NOT _found)
    message(FATAL_ERROR "unifont.hex not found: install the Debian package unifont")
  endif()
  list(APPEND _fonts ${_found})
  unset(_found CACHE)
  set(CURVADOR_BITMAP_FONTS "${_fonts}" CACHE STRING "Console fonts for the 8x8 bitmap font, first match wins")
endif()

# The generators take of the program the code page alone (src/platform/characters/cp437.cpp): the
# glyph tables they make belong to its room's library.
curvador_include_folder(platform_characters _characters_folder)
add_executable(fontgen tools/fontgen/fontgen.cpp src/platform/characters/cp437.cpp)
target_include_directories(fontgen PRIVATE ${_characters_folder})
target_link_libraries(fontgen PRIVATE ZLIB::ZLIB)

set(_glyphs ${CMAKE_CURRENT_BINARY_DIR}/generated/fonts_data.cpp)
add_custom_command(
  OUTPUT ${_glyphs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND fontgen ${_glyphs} ${CURVADOR_STROKED_FONT} ${CURVADOR_BITMAP_FONTS}
  DEPENDS fontgen ${CURVADOR_STROKED_FONT} ${CURVADOR_BITMAP_FONTS}
  COMMENT "Generating the glyph tables"
  VERBATIM)
add_custom_target(curvador_fonts DEPENDS ${_glyphs})

list(APPEND CURVADOR_GENERATED_SOURCES ${_glyphs})
list(APPEND CURVADOR_GENERATED_TARGETS curvador_fonts)

# ---- window front-end: the 8x16 font of the text screen ----------------------------------------
# tools/glyphgen builds it from unifont's .hex (Debian package unifont), a glyph for each of the
# 256 code page 437 characters. Another file can be given with -DCURVADOR_WINDOW_FONT=...;
# without one the window front-end is left out (cmake/Frontends.cmake).
if(CURVADOR_WINDOW)
  find_file(CURVADOR_WINDOW_FONT unifont.hex PATHS /usr/share/unifont NO_DEFAULT_PATH)
  if(CURVADOR_WINDOW_FONT)
    add_executable(glyphgen EXCLUDE_FROM_ALL tools/glyphgen/glyphgen.cpp src/platform/characters/cp437.cpp)
    target_include_directories(glyphgen PRIVATE ${_characters_folder})
    set(CURVADOR_WINDOW_GLYPHS ${CMAKE_CURRENT_BINARY_DIR}/generated/window_glyphs.cpp)
    add_custom_command(
      OUTPUT ${CURVADOR_WINDOW_GLYPHS}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
      COMMAND glyphgen ${CURVADOR_WINDOW_GLYPHS} ${CURVADOR_WINDOW_FONT}
      DEPENDS glyphgen ${CURVADOR_WINDOW_FONT}
      COMMENT "Generating the window's text font"
      VERBATIM)
  else()
    message(STATUS "unifont.hex not found (Debian package unifont): the window front-end is left out")
  endif()
endif()
