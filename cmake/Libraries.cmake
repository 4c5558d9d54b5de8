# The program's parts as libraries whose link dependencies are the arrows of the picture
# (ARCHITECTURE.md): a library compiles with an include path that holds its own folder and the
# folders of the parts it may use, nothing else of src/, so that an include against the picture
# fails the build ("No such file or directory").
#
# Each part has a folder of links in the build tree, include/<name>/, that holds one link to its
# folder under the name the includes use (include/forms/forms -> src/forms,
# include/platform_machine/platform/machine -> src/platform/machine). That folder is the library's
# usage requirement: whoever links it may include its headers, and those of the parts it exposes
# (linked publicly, since its own headers include them); the parts it only depends on are linked
# privately, so they stay out of its users' include path.
#
# Included from the top-level CMakeLists.txt before the glyph tables, which need the folder of the
# code page.

# The folder of part `name` under src/: platform_<room> is platform/<room>, frontend_<name> is
# frontends/<name>, any other name its own folder.
function(curvador_part_folder name result)
  if(name MATCHES "^platform_(.+)$")
    set(${result} platform/${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(name MATCHES "^frontend_(.+)$")
    set(${result} frontends/${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${result} ${name} PARENT_SCOPE)
  endif()
endfunction()

# Makes the folder of links of part `name` and sets `result` to it.
function(curvador_include_folder name result)
  curvador_part_folder(${name} folder)
  set(links ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${links}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${links}/${folder} SYMBOLIC)
  set(${result} ${links} PARENT_SCOPE)
endfunction()

# curvador_library(<name> [OBJECT] [DEPENDS <part>...] [EXPOSES <part>...] [HEADERS <header>...]
#                  [SOURCES <file>...] [LEAVE <file>...] [LIBRARIES <target>...])
# The library curvador_<name> of the part's folder: every *.cpp in it (a file added is picked up
# at the next build) but its entries, main.cpp of a program and module.cpp of a loaded module
# (curvador_entry, curvador_add_module), and the files named by LEAVE; with SOURCES, generated
# sources besides. A part without sources is a library of headers only.
#   DEPENDS    the parts its files may include
#   EXPOSES    the parts its headers include: its users may include them too
#   HEADERS    single headers of other parts (paths under src/) its headers include, put on its
#              users' path without the rest of their folder
#   LIBRARIES  libraries from outside the program it links, for its users too (SDL2, cairo)
#   OBJECT     an object library, whose objects also make a loaded module
function(curvador_library name)
  cmake_parse_arguments(ARG "OBJECT" "" "DEPENDS;EXPOSES;HEADERS;SOURCES;LEAVE;LIBRARIES" ${ARGN})
  curvador_part_folder(${name} folder)
  set(target curvador_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(left main.cpp module.cpp ${ARG_LEAVE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${folder}/${left})
  endforeach()
  list(APPEND sources ${ARG_SOURCES})
  curvador_include_folder(${name} links)
  foreach(header ${ARG_HEADERS})
    get_filename_component(parent ${links}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${header} ${links}/${header} SYMBOLIC)
  endforeach()
  list(TRANSFORM ARG_DEPENDS PREPEND curvador_)
  list(TRANSFORM ARG_EXPOSES PREPEND curvador_)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${links})
    target_link_libraries(${target} INTERFACE ${ARG_EXPOSES} ${ARG_DEPENDS} ${ARG_LIBRARIES})
  else()
    if(ARG_OBJECT)
      add_library(${target} OBJECT ${sources})
    else()
      add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${links})
    target_link_libraries(${target} PUBLIC ${ARG_EXPOSES} ${ARG_LIBRARIES} PRIVATE ${ARG_DEPENDS})
  endif()
endfunction()

# The include path of part `name`'s own files, for an entry of it built as a target of its own
# (a program's main.cpp, a loaded module's module.cpp) and for tools that share its headers.
function(curvador_entry_includes target name)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:curvador_${name},INCLUDE_DIRECTORIES>)
endfunction()
