# The build test on a folder with work to do, with TP_JOBS=1: it finds the
# work (and fails, as it should), and runs it one step at a time.
cmake_minimum_required(VERSION 3.25)
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${here} -B ${WORK} -G ${GENERATOR}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "The configuration failed:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TP_JOBS=1
                        ${CMAKE_COMMAND} -DSOURCE_DIR=${here} -DBINARY_DIR=${WORK} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT result OR NOT said MATCHES "A build with nothing changed did work")
  message(FATAL_ERROR "The build test did not find the work:\n${said}")
endif()
file(STRINGS ${WORK}/steps.log steps)
list(JOIN steps " " steps)
if(NOT steps STREQUAL "start end start end start end start end")
  message(FATAL_ERROR "With TP_JOBS=1 the steps ran at once: ${steps}")
endif()
