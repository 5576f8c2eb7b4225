# The steps of building a suite program on the installed library, as its author
# would take them; STEP names one, the other values come from the test.
#   install:   the library installed into a new PREFIX from the build tree BUILD
#   build:     this folder's programs configured and built in CLIENT_BUILD on PREFIX
#   run:       a demo suite database made in WORK by MAKEDEMO (from SOURCE's
#              fixtures), the program run on it offscreen
#   signal:    the same, the program staying once its window is open; SIGTERM
#              then closes it, as closing its main window does (exit code 0)
#   startup:   the start-up programs run under a Hungarian, an English and the C
#              locale; each finds the Boolean words and the date format in
#              force from its first line on, the application object changing
#              neither
#   subproject: a program that adds the checkout SOURCE to its build, configured
#              in CLIENT_BUILD
#   layout:    the installed headers all below include/tallyport/, and each
#              library's SONAME version the project's VERSION
#   recipe:    the program of the recipe in SOURCE's README, its files written
#              into WORK as they stand there, configured and built in
#              CLIENT_BUILD on PREFIX, with include/ on its include path and no
#              folder below it
# SANITIZE_FLAGS, when the library was built with sanitizers, are the compiler
# flags the program is built with too, so that it runs under them.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
set(sanitize)
if(SANITIZE_FLAGS)
  set(sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS})
endif()
if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX})
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
elseif(STEP STREQUAL "build")
  file(REMOVE_RECURSE ${CLIENT_BUILD})
  run(${CMAKE_COMMAND} -S ${here} -B ${CLIENT_BUILD} -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX} ${sanitize})
  run(${CMAKE_COMMAND} --build ${CLIENT_BUILD})
elseif(STEP STREQUAL "run" OR STEP STREQUAL "signal")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  run(${MAKEDEMO} ${WORK}/suite.fdb ${SOURCE})
  set(ENV{QT_QPA_PLATFORM} offscreen)
  if(STEP STREQUAL "run")
    run(${CLIENT_BUILD}/tallyport-client ${WORK}/suite.fdb ANNA titok)
  else()
    # The two run side by side; a program that outlives the signal runs into the timeout.
    execute_process(COMMAND ${CLIENT_BUILD}/tallyport-client ${WORK}/suite.fdb ANNA titok stay
                    COMMAND sh ${here}/SignalWhenOpened.sh
                    RESULTS_VARIABLE results OUTPUT_VARIABLE output TIMEOUT 120)
    list(GET results 0 client)
    if(NOT client EQUAL 0 OR NOT output MATCHES "opened: ")
      message(FATAL_ERROR "the client did not end by itself on SIGTERM (${results}): ${output}")
    endif()
  endif()
elseif(STEP STREQUAL "startup")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  set(state " Igen=1 I=1 Yes=1 Y=1 True=1 T=1 Nem=0 N=0 No=0 False=0 F=0 | . | yyyy/MM/dd/ | yyyy/ MMMM d/\n")
  set(expected "start:${state}application:${state}")
  foreach(part framework controls core)
    foreach(locale hu_HU.UTF-8 en_US.UTF-8 C)
      set(ENV{LC_ALL} ${locale})
      set(ENV{LANG} ${locale})
      execute_process(COMMAND ${CLIENT_BUILD}/tallyport-startup-${part} RESULT_VARIABLE result
                      OUTPUT_VARIABLE output TIMEOUT 60)
      if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
        # Indented, so that the message shows the lines as they are.
        string(REPLACE "\n" "\n  " shown "  ${output}")
        string(REPLACE "\n" "\n  " wanted "  ${expected}")
        message(FATAL_ERROR "the program on ${part} under ${locale} (exit ${result}) printed\n${shown}\ninstead of\n${wanted}")
      endif()
    endforeach()
  endforeach()
elseif(STEP STREQUAL "subproject")
  file(REMOVE_RECURSE ${CLIENT_BUILD})
  run(${CMAKE_COMMAND} -S ${here}/subproject -B ${CLIENT_BUILD} -G Ninja -DTP_CHECKOUT=${SOURCE})
elseif(STEP STREQUAL "layout")
  file(GLOB top RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
  if(NOT top STREQUAL "tallyport")
    message(FATAL_ERROR "the include folder holds ${top}, not tallyport alone")
  endif()
  file(GLOB_RECURSE libraries ${PREFIX}/libtallyport_*.so)
  list(LENGTH libraries n)
  if(n LESS 8)
    message(FATAL_ERROR "the package holds ${n} libraries: ${libraries}")
  endif()
  foreach(library IN LISTS libraries)
    execute_process(COMMAND readelf -d ${library} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
    get_filename_component(name ${library} NAME)
    string(REGEX MATCH "Library soname: \\[([^]]*)\\]" soname "${dynamic}")
    if(result OR NOT CMAKE_MATCH_1 STREQUAL "${name}.${VERSION}")
      message(FATAL_ERROR "${library}: the SONAME is \"${CMAKE_MATCH_1}\", not ${name}.${VERSION}")
    endif()
  endforeach()
elseif(STEP STREQUAL "recipe")
  file(REMOVE_RECURSE ${WORK} ${CLIENT_BUILD})
  file(MAKE_DIRECTORY ${WORK})
  foreach(file CMakeLists.txt main.cpp)
    run(awk -v file=${file} -f ${here}/Recipe.awk ${SOURCE}/README.md OUTPUT_FILE ${WORK}/${file})
    file(SIZE ${WORK}/${file} size)
    if(size EQUAL 0)
      message(FATAL_ERROR "the README has no ${file} of the recipe")
    endif()
  endforeach()
  run(${CMAKE_COMMAND} -S ${WORK} -B ${CLIENT_BUILD} -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX}
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${sanitize})
  run(${CMAKE_COMMAND} --build ${CLIENT_BUILD})
  file(READ ${CLIENT_BUILD}/compile_commands.json commands)
  if(NOT commands MATCHES "${PREFIX}/include[ \"]" OR commands MATCHES "${PREFIX}/include/")
    message(FATAL_ERROR "the program's include path is not ${PREFIX}/include alone:\n${commands}")
  endif()
else()
  message(FATAL_ERROR "unknown step '${STEP}'")
endif()
