# Configures the build folder BINARY_DIR of SOURCE_DIR again and builds it
# again; fails, naming what ran, unless the build finds nothing to do. Run on
# a folder that has just been built, it shows whether a build with nothing
# changed rewrites generated files or compiles or links anything anew. Work it
# finds runs with as many jobs at once as the scripts' builds: TP_JOBS, else
# one per core.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "The configuration failed:\n${errors}")
endif()
set(jobs "$ENV{TP_JOBS}")
if(jobs STREQUAL "")
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${jobs} -- -d explain
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE explained)
if(result OR NOT output MATCHES "ninja: no work to do")
  message(FATAL_ERROR "A build with nothing changed did work:\n${output}\n${explained}")
endif()
