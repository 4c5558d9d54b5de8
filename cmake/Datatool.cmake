# curvador-data (src/datatool/): curve data files on the command line, on the program's own
# record, conversion and drawing code. It is built into bin/ of the build folder, so that
# ../share/curvador there holds the resource files, as it does in an installation.
file(GLOB CURVADOR_DATATOOL_SOURCES CONFIGURE_DEPENDS src/datatool/*.cpp)
add_executable(curvador-data ${CURVADOR_DATATOOL_SOURCES})
target_link_libraries(curvador-data PRIVATE curvador_core)
set_target_properties(curvador-data PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
