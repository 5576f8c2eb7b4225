# Build helpers shared by every target of the project.

function(tp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# Every binary of ours carries a version record made from the project version,
# which the program version reader finds in any file.
function(tp_stamp_version target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/VersionRecord.cpp)
  target_compile_definitions(${target} PRIVATE
    TP_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} TP_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    TP_VERSION_PATCH=${PROJECT_VERSION_PATCH} TP_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
endfunction()

# Qt resources compiled into a static library register themselves from an object
# that nothing references, so the linker would leave them out of the program.
# They go into an object library instead, whose objects are put on the link line
# of every target that uses `target`, directly or through other libraries.
function(tp_resources target resources)
  add_library(${resources} OBJECT ${ARGN})
  set_target_properties(${resources} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${resources} PRIVATE Qt6::Core)
  target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${resources}>)
  add_dependencies(${target} ${resources})
endfunction()

# The libraries declared so far, also those whose folder has no sources yet.
set_property(GLOBAL PROPERTY TP_LIBRARIES)

# The dependencies to link: targets, and files such as a found library. A library
# declared without sources yet is left out; any other name is a mistake and stops
# the configuration.
function(tp_resolve_deps owner out)
  get_property(declared GLOBAL PROPERTY TP_LIBRARIES)
  set(deps)
  foreach(d IN LISTS ARGN)
    if(TARGET ${d} OR IS_ABSOLUTE ${d})
      list(APPEND deps ${d})
    elseif(NOT d IN_LIST declared)
      message(FATAL_ERROR "${owner}: dependency '${d}' is not a target")
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# One library per folder: its sources are the .cpp/.h files directly in the folder,
# its Qt resources the .qrc files there. A folder without sources makes no target yet.
# INCLUDES are the folder's own: they do not pass on to the libraries that use it.
function(tp_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TP_LIBRARIES ${name})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  # Resource lists may sit in a subfolder (exporter/resources/).
  file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT cpps)
    return()
  endif()
  tp_resolve_deps(${name} deps ${ARG_DEPS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${deps})
  tp_warnings(${name})
  if(qrcs)
    tp_resources(${name} ${name}_resources ${qrcs})
  endif()
endfunction()

# One GoogleTest program per test folder, named after it, linked with the library it
# tests; the folder's .qrc files hold resources of its own.
function(tp_test_folder dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT cpps)
    return()
  endif()
  file(GLOB qrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc)
  string(REPLACE "/" "_" name "test_${dir}")
  tp_resolve_deps(${name} deps ${ARG_DEPS})
  add_executable(${name} ${cpps} ${qrcs})
  target_link_libraries(${name} PRIVATE ${deps} testsupport Qt6::Test)
  target_compile_definitions(${name} PRIVATE TP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tp_warnings(${name})
  tp_stamp_version(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# The credential store's string table: the protect tool turns the plain table
# into protected entries at build time; with the protected key texts it becomes
# the resources STRINGTABLE, RSAPUBLIC, RSAPRIVATE and RSAPASS of `target`.
# An installation points these variables at its own table and key folder.
set(TP_CREDENTIALS_FILE ${CMAKE_SOURCE_DIR}/core/credentials/credentials.txt CACHE FILEPATH
    "Plain credential table (id=text lines) protected into the program")
set(TP_CREDENTIALS_KEYS ${CMAKE_SOURCE_DIR}/core/credentials CACHE PATH
    "Folder of the protected RSA key texts (rsapublic.txt, rsaprivate.txt, rsapass.txt)")
function(tp_credentials target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/credentials)
  set(keys ${TP_CREDENTIALS_KEYS}/rsapublic.txt ${TP_CREDENTIALS_KEYS}/rsaprivate.txt ${TP_CREDENTIALS_KEYS}/rsapass.txt)
  add_custom_command(OUTPUT ${out}/STRINGTABLE
    COMMAND protect table ${TP_CREDENTIALS_FILE} ${TP_CREDENTIALS_KEYS} ${out}/STRINGTABLE
    DEPENDS protect ${TP_CREDENTIALS_FILE} ${keys}
    COMMENT "Protecting the credential table")
  file(WRITE ${out}/credentials.qrc
    "<RCC>\n  <qresource prefix=\"/res\">\n"
    "    <file alias=\"STRINGTABLE\">${out}/STRINGTABLE</file>\n"
    "    <file alias=\"RSAPUBLIC\">${TP_CREDENTIALS_KEYS}/rsapublic.txt</file>\n"
    "    <file alias=\"RSAPRIVATE\">${TP_CREDENTIALS_KEYS}/rsaprivate.txt</file>\n"
    "    <file alias=\"RSAPASS\">${TP_CREDENTIALS_KEYS}/rsapass.txt</file>\n"
    "  </qresource>\n</RCC>\n")
  qt_add_resources(generated ${out}/credentials.qrc)
  tp_resources(${target} ${target}_credentials ${generated})
endfunction()
