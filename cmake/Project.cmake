# Collects the sources of the given folders (relative to the top) into VAR.
# Files are picked up by glob, so a new file needs no edit here.
function(project_sources var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
      ${PROJECT_SOURCE_DIR}/${dir}/*.h
      ${PROJECT_SOURCE_DIR}/${dir}/*.qrc)
    # A program's main.cpp belongs to the program, not to its library.
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND result ${found})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# platform_library(NAME [DEPS dep...] [PRIVATE_DEPS dep...]): a static
# library of the .cpp files in the current folder, named platform_NAME.
# PRIVATE_DEPS are linked but their headers are not passed on to the users
# (Qt Widgets behind a header that only declares QWidget).
function(platform_library name)
  cmake_parse_arguments(PL "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(platform_${name} STATIC ${srcs})
  target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(platform_${name} PUBLIC ${PL_DEPS} PRIVATE ${PL_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY PLATFORM_LIBRARIES platform_${name})
endfunction()

# layer_library(FOLDER LIBS...): the static library of one folder layer
# (FOLDER relative to the top, named with "_" for "/": viewer/layout is
# viewer_layout), linking LIBS: the layer right below it, the platform
# services and the Qt modules the folder itself uses. Each layer library gets
# its layer check (below).
function(layer_library folder)
  string(REPLACE "/" "_" name ${folder})
  project_sources(sources ${folder})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  layer_check(${name})
endfunction()

# layer_check(LIBRARY): the program layer-checks/LIBRARY_layer_check, built
# with everything else, links every object of LIBRARY with nothing but what
# LIBRARY links itself (the layers below it). A static library is searched
# lazily, so a program's link misses a symbol a layer takes from a layer
# above whenever the program happens to link that layer too; linking the
# whole archive alone makes the linker report it as an undefined reference
# and fail the build. `cmake --build build --target layer_checks` builds them
# all.
set(LAYER_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cpp)
function(layer_check library)
  set(check ${library}_layer_check)
  add_executable(${check} ${LAYER_CHECK_MAIN})
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  # Never run: no symbols or debug information kept.
  target_link_options(${check} PRIVATE -s)
  set_target_properties(${check} PROPERTIES AUTOMOC OFF AUTORCC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-checks)
  if(NOT TARGET layer_checks)
    add_custom_target(layer_checks)
  endif()
  add_dependencies(layer_checks ${check})
endfunction()

# program_target(NAME MAIN LIBRARY): the program NAME from MAIN (relative to
# the top) linked with LIBRARY, once MAIN exists.
function(program_target name main library)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${main})
    add_executable(${name} ${PROJECT_SOURCE_DIR}/${main})
    target_link_libraries(${name} PRIVATE ${library})
  endif()
endfunction()
