# The fuzz targets of fuzz/ (CURVADOR_FUZZ=ON, a build of its own with clang):
#   cmake -S . -B build-fuzz -DCURVADOR_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# Everything is compiled with the address and undefined-behaviour sanitizers and libFuzzer's
# coverage (the top-level CMakeLists.txt adds the flags); the targets link libFuzzer's main
# (Debian clang and libclang-rt-dev). fuzz/targets.txt lists them. The build also writes the seed
# corpora into fuzz-seeds/<target>/ and registers a short run of each target as a test (a few
# seconds, CURVADOR_FUZZ_SMOKE_SECONDS), which `make test` runs; scripts/fuzz.sh runs them for
# longer (`make fuzz`).

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "CURVADOR_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()

set(CURVADOR_FUZZ_SMOKE_SECONDS 4 CACHE STRING "How long the test of each fuzz target runs, in seconds")

set(_fuzz ${CMAKE_SOURCE_DIR}/fuzz)
add_library(curvador_fuzz_support STATIC ${_fuzz}/fuzz_support.cpp ${CMAKE_SOURCE_DIR}/tests/support/temp_dir.cpp)
# The fuzz targets, like the tests, may include every part of the program.
target_include_directories(curvador_fuzz_support PUBLIC ${_fuzz} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(curvador_fuzz_support PUBLIC curvador_app curvador_datatool curvador_devices ${CURVADOR_FRONTEND_LIBRARIES})
target_compile_definitions(curvador_fuzz_support PUBLIC
  CURVADOR_SHARE_DIR="${CURVADOR_SHARE_DIR}" CURVADOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(curvador_fuzz_support ${CURVADOR_RESOURCE_TARGET})

file(STRINGS ${_fuzz}/targets.txt _lines REGEX "^[a-z]")
set(CURVADOR_FUZZ_TARGETS "")
foreach(_line IN LISTS _lines)
  string(REGEX MATCH "^[a-z_]+" _name "${_line}")
  list(APPEND CURVADOR_FUZZ_TARGETS ${_name})
  add_executable(fuzz_${_name} ${_fuzz}/fuzz_${_name}.cpp)
  target_link_libraries(fuzz_${_name} PRIVATE curvador_fuzz_support)
  target_link_options(fuzz_${_name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()

add_executable(fuzz_seeds ${_fuzz}/make_seeds.cpp)
target_link_libraries(fuzz_seeds PRIVATE curvador_fuzz_support)
set(_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds)
add_custom_command(
  OUTPUT ${_seeds}/stamp
  COMMAND fuzz_seeds ${_seeds}
  COMMAND ${CMAKE_COMMAND} -E touch ${_seeds}/stamp
  DEPENDS fuzz_seeds ${_fuzz}/scripts.txt ${CMAKE_SOURCE_DIR}/demo/BOMBAS.TXT ${CMAKE_SOURCE_DIR}/demo/TROCADOR.TXT
  COMMENT "Writing the seed corpora of the fuzz targets"
  VERBATIM)
add_custom_target(fuzz_seed_corpora ALL DEPENDS ${_seeds}/stamp)

foreach(_name IN LISTS CURVADOR_FUZZ_TARGETS)
  add_test(NAME fuzz_${_name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz.sh ${CMAKE_BINARY_DIR} ${_name})
  set_tests_properties(fuzz_${_name} PROPERTIES
    ENVIRONMENT "FUZZ_SECONDS=${CURVADOR_FUZZ_SMOKE_SECONDS};FUZZ_SMOKE=1"
    TIMEOUT 300)
endforeach()
