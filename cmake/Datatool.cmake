# curvador-data (src/datatool/): curve data files on the command line, on the program's own
# record, conversion and drawing code. The commands are a library the tests link too; the
# executable is built into bin/ of the build folder, so that ../share/curvador there holds the
# resource files, as it does in an installation.
file(GLOB CURVADOR_DATATOOL_SOURCES CONFIGURE_DEPENDS src/datatool/*.cpp)
list(REMOVE_ITEM CURVADOR_DATATOOL_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/datatool/main.cpp)
add_library(curvador_datatool STATIC ${CURVADOR_DATATOOL_SOURCES})
target_link_libraries(curvador_datatool PUBLIC curvador_core curvador_frontend_headless curvador_devices)
add_executable(curvador-data src/datatool/main.cpp)
target_link_libraries(curvador-data PRIVATE curvador_datatool)
set_target_properties(curvador-data PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
