# The virtual printer and plotter (src/devices/): the printer and plotter streams interpreted as
# the devices would and laid on pages, written as PDF, PNG or SVG with cairo (Debian
# libcairo2-dev). They stand on curvador_glyphs (code page 437, the stroked font's tables, the
# naming rule of device files, platform/device_files.h, and the PNG writer, platform/png_encode.h)
# and on nothing else of the program.
# The program loads them as the module curvador-devices.so (src/devices/module.cpp) only when a
# port target names a virtual device, so that no other run maps cairo.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)

add_library(curvador_glyphs STATIC src/platform/cp437.cpp src/platform/device_files.cpp src/platform/png_encode.cpp
            ${CURVADOR_GENERATED_SOURCES})
target_include_directories(curvador_glyphs PUBLIC src)
target_link_libraries(curvador_glyphs PUBLIC ZLIB::ZLIB)
if(CURVADOR_GENERATED_TARGETS)
  add_dependencies(curvador_glyphs ${CURVADOR_GENERATED_TARGETS})
endif()

file(GLOB CURVADOR_DEVICES_SOURCES CONFIGURE_DEPENDS src/devices/*.cpp)
list(REMOVE_ITEM CURVADOR_DEVICES_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/devices/module.cpp)
add_library(curvador_devices STATIC ${CURVADOR_DEVICES_SOURCES})
set_target_properties(curvador_devices PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(curvador_devices PUBLIC src)
target_link_libraries(curvador_devices PUBLIC curvador_glyphs PkgConfig::CAIRO ZLIB::ZLIB)
# The module holds the devices' objects and cairo; the glyph tables, the code page and the
# platform layer are the program's own (one copy of each in the process).
curvador_add_module(devices SOURCES src/devices/module.cpp OBJECTS curvador_devices LIBRARIES PkgConfig::CAIRO ZLIB::ZLIB)
