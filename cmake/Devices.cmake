# The virtual printer and plotter (src/devices/): the printer and plotter streams interpreted as
# the devices would and laid on pages, written as PDF, PNG or SVG with cairo (Debian
# libcairo2-dev). They stand on curvador_glyphs (code page 437 and the stroked font's tables)
# and on nothing else of the program.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)

add_library(curvador_glyphs STATIC src/platform/cp437.cpp ${CURVADOR_GENERATED_SOURCES})
target_include_directories(curvador_glyphs PUBLIC src)
if(CURVADOR_GENERATED_TARGETS)
  add_dependencies(curvador_glyphs ${CURVADOR_GENERATED_TARGETS})
endif()

file(GLOB CURVADOR_DEVICES_SOURCES CONFIGURE_DEPENDS src/devices/*.cpp)
add_library(curvador_devices STATIC ${CURVADOR_DEVICES_SOURCES})
target_include_directories(curvador_devices PUBLIC src)
target_link_libraries(curvador_devices PUBLIC curvador_glyphs PkgConfig::CAIRO)
