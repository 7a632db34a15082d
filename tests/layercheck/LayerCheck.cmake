# Shows that the layer check refuses an upward link (cmake -P, run by ctest):
# configures tests/layercheck/probe in WORK, then builds its layer checks.
# The sound stack's checks and the check of the upward stack's upper layer
# must link; the check of the upward stack's lower layer, which calls the
# layer above it, must fail with the linker's undefined reference.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${PROBE} -B ${WORK} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
          -DCMAKE_CXX_COMPILER=${CXX} -DORVIN_PROJECT_CMAKE=${PROJECT_CMAKE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the probe project did not configure:\n${out}")
endif()

function(build_check target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

foreach(target sound_lower_layer_check sound_upper_layer_check upward_upper_layer_check)
  build_check(${target})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${target} should link:\n${out}")
  endif()
endforeach()

build_check(upward_lower_layer_check)
if(rc EQUAL 0)
  message(FATAL_ERROR "upward_lower_layer_check linked although the lower layer calls the upper one:\n${out}")
endif()
if(NOT out MATCHES "undefined reference to `upperValue\\(\\)'|undefined symbol: upperValue\\(\\)")
  message(FATAL_ERROR "upward_lower_layer_check failed, but not on the upward call:\n${out}")
endif()
message(STATUS "the upward call was refused:\n${out}")
