# Build helpers shared by every target of the project.

function(tp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# Every binary of ours carries a version record made from the project version,
# which the program version reader finds in any file.
function(tp_stamp_version target)
  target_compile_definitions(${target} PRIVATE
    TP_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} TP_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    TP_VERSION_PATCH=${PROJECT_VERSION_PATCH} TP_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
endfunction()

# One library per folder: its sources are the .cpp/.h files directly in the folder,
# its Qt resources the .qrc files there. A folder without sources makes no target yet.
function(tp_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$|\\.qrc$")
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT cpps)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${ARG_INCLUDES})
  set(deps)
  foreach(d IN LISTS ARG_DEPS)
    if(TARGET ${d} OR NOT d MATCHES "^[a-z_]+$")
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
  tp_warnings(${name})
endfunction()

# One GoogleTest program per test folder, named after it, linked with the library it tests.
function(tp_test_folder dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT cpps)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${cpps})
  set(deps)
  foreach(d IN LISTS ARG_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${deps} testsupport Qt6::Test)
  target_compile_definitions(${name} PRIVATE TP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tp_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
