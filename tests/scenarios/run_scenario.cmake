# Runs one scenario and compares its dump lines with the .expected file beside it.
string(REGEX REPLACE "\\.scn$" ".expected" expected_file "${SCN}")
execute_process(COMMAND "${EXE}" "${SCN}"
  OUTPUT_VARIABLE actual ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario failed (exit ${rc}):\n${err}\n${actual}")
endif()
file(READ "${expected_file}" expected)
if(NOT actual STREQUAL expected)
  get_filename_component(base "${SCN}" NAME_WE)
  set(actual_file "${CMAKE_CURRENT_BINARY_DIR}/${base}.actual")
  file(WRITE "${actual_file}" "${actual}")
  message(FATAL_ERROR "dump differs from ${expected_file}\nactual output written to ${actual_file}:\n${actual}")
endif()
