# curvador-data (src/datatool/): curve data files on the command line, on the program's own
# record, conversion and drawing code. The commands are the library curvador_datatool (its line
# among the parts in the top-level CMakeLists.txt), which the tests link too; the executable is
# built into bin/ of the build folder, so that ../share/curvador there holds the resource files,
# as it does in an installation.
add_executable(curvador-data src/datatool/main.cpp)
curvador_entry_includes(curvador-data datatool)
target_link_libraries(curvador-data PRIVATE curvador_datatool)
set_target_properties(curvador-data PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
