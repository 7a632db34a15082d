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

# platform_library(NAME [DEPS dep...]): a static library of the .cpp files
# in the current folder, named platform_NAME.
function(platform_library name)
  cmake_parse_arguments(PL "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(platform_${name} STATIC ${srcs})
  target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(platform_${name} PUBLIC ${PL_DEPS})
  set_property(GLOBAL APPEND PROPERTY PLATFORM_LIBRARIES platform_${name})
endfunction()

# core_library(NAME SOURCES LIBS...): the static library of one program's
# subsystems; an interface library while it has no sources yet.
function(core_library name sources)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# program_target(NAME MAIN LIBRARY): the program NAME from MAIN (relative to
# the top) linked with LIBRARY, once MAIN exists.
function(program_target name main library)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${main})
    add_executable(${name} ${PROJECT_SOURCE_DIR}/${main})
    target_link_libraries(${name} PRIVATE ${library})
  endif()
endfunction()
