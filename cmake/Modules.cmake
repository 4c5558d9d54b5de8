# Modules of the program (src/platform/system/modules.h): shared objects curvador-<name>.so
# that the program loads only when a run asks for one, so that the libraries a module needs are
# mapped only then. In the build tree they sit beside the program; installed, in
# CURVADOR_MODULE_INSTALL_DIR, which the program finds from its own folder through
# CURVADOR_MODULE_DIR (the path from the program's folder to it).
#
# A module does not link the platform layer or the program: the program exports its symbols
# (ENABLE_EXPORTS) and the module's calls into it are bound when it is loaded. Building the
# program builds its modules (curvador_add_module_dependencies, called once the program exists).
#
# Included from the top-level CMakeLists.txt after GNUInstallDirs and before the front-ends.

set(CURVADOR_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/curvador)
file(RELATIVE_PATH CURVADOR_MODULE_DIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/curvador)
set_property(GLOBAL PROPERTY CURVADOR_MODULES "")

# curvador_add_module(<name> SOURCES <files...> [OBJECTS <object libraries...>] [USES <parts...>]
#                     [LIBRARIES <targets...>])
# The module curvador-<name>: the sources (among them the file that defines its entry
# curvador_make_<name>), the objects of the libraries (built with position-independent code) and
# the libraries only it needs. The sources compile with the include path of the first library's
# own files, and the headers of the parts named by USES (cmake/Libraries.cmake), none of them
# linked.
function(curvador_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;OBJECTS;USES;LIBRARIES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "curvador_add_module(${name}): no sources (the entry curvador_make_${name})")
  endif()
  set(target curvador-${name})
  set(objects "")
  foreach(library ${ARG_OBJECTS})
    set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_library(${target} MODULE ${ARG_SOURCES} ${objects})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(ARG_OBJECTS)
    list(GET ARG_OBJECTS 0 first)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${first},INCLUDE_DIRECTORIES>)
  endif()
  foreach(part ${ARG_USES})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:curvador_${part},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  # The entry is extern "C" so that dlsym finds it by its plain name; it returns a C++ type, which
  # only the program of the same build calls (clang warns that C could not).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Wno-return-type-c-linkage>)
  install(TARGETS ${target} LIBRARY DESTINATION ${CURVADOR_MODULE_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY CURVADOR_MODULES ${target})
  message(STATUS "Module ${target}: built")
endfunction()

# The program exports its symbols for its modules, and building it builds them.
function(curvador_add_module_dependencies program)
  set_target_properties(${program} PROPERTIES ENABLE_EXPORTS ON)
  get_property(modules GLOBAL PROPERTY CURVADOR_MODULES)
  if(modules)
    add_dependencies(${program} ${modules})
  endif()
endfunction()
