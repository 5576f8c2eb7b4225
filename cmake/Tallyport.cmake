# Build helpers shared by every target of the project. Paths are taken from the
# folder of the list file that calls them (or of this file), never from the top of
# whichever project includes the tree, so the tree can also be a subproject.

include(GNUInstallDirs)

# The project's own root, for the files of the build itself.
get_filename_component(TP_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The include folder of the libraries in the build: `tallyport/` in it holds
# each library's folder (a link to it), so that a program includes
# "tallyport/core/Session.h" here as it does from the installed package, and
# none of the generic top folders (core/, platform/, ...) is on its path.
set(TP_INCLUDE_DIR ${CMAKE_CURRENT_BINARY_DIR}/include)

# TP_SANITIZE (e.g. "address,undefined", or "thread") builds every target of the
# tree with those sanitizers; a report of undefined behaviour stops the program
# instead of going on. ThreadSanitizer and AddressSanitizer do not build into one
# program.
set(TP_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them (address,undefined; or thread)")
set(TP_SANITIZE_FLAGS)
if(TP_SANITIZE)
  string(REPLACE "," ";" tp_sanitizers "${TP_SANITIZE}")
  if("thread" IN_LIST tp_sanitizers AND "address" IN_LIST tp_sanitizers)
    message(FATAL_ERROR "TP_SANITIZE cannot take thread together with address (\"${TP_SANITIZE}\"): build them as two trees")
  endif()
  set(TP_SANITIZE_FLAGS -fsanitize=${TP_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${TP_SANITIZE_FLAGS})
  add_link_options(-fsanitize=${TP_SANITIZE})
endif()

function(tp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VersionRecord.cmake)

# The libraries declared so far, also those whose folder has no sources yet.
set_property(GLOBAL PROPERTY TP_LIBRARIES)
# One line per library for the layering check: name|root|folder|sections|dependencies.
set_property(GLOBAL PROPERTY TP_LAYERS)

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

# One shared library per folder: its sources are the .cpp/.h files directly in the
# folder and in each of its SECTIONS (subfolders, named lowest first: a section may
# include only the sections before it), its Qt resources the .qrc files below it.
# A folder without sources makes no target yet. DEPS are passed on to the users of
# the library (its headers need them), PRIVATE_DEPS and INCLUDES are its own.
# Shared, so that every window class registers itself by name when the program
# starts, whichever of them the program happens to name in its code.
function(tp_library name dir)
  cmake_parse_arguments(ARG "" "" "SECTIONS;DEPS;PRIVATE_DEPS;INCLUDES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TP_LIBRARIES ${name})
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  set(globs ${root}/${dir}/*.cpp ${root}/${dir}/*.h)
  foreach(s IN LISTS ARG_SECTIONS)
    list(APPEND globs ${root}/${dir}/${s}/*.cpp ${root}/${dir}/${s}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpps ${sources})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  # Resource lists may sit in a subfolder (exporter/resources/).
  file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${root}/${dir}/*.qrc)
  tp_resolve_deps(${name} deps ${ARG_DEPS})
  tp_resolve_deps(${name} private_deps ${ARG_PRIVATE_DEPS})
  add_library(${name} SHARED ${sources} ${qrcs})
  add_library(Tallyport::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME tallyport_${name} EXPORT_NAME ${name}
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  # The project's version is the libraries' SONAME version: a program runs on
  # the version it was built on.
  if(PROJECT_VERSION)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION})
  endif()
  target_compile_features(${name} PUBLIC cxx_std_20)
  set(link ${TP_INCLUDE_DIR}/tallyport/${dir})
  set(linked)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} linked)
  endif()
  if(NOT linked STREQUAL "${root}/${dir}")
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${root}/${dir} ${link} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${TP_INCLUDE_DIR}>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${private_deps})
  tp_warnings(${name})
  string(REPLACE ";" "," sections "${ARG_SECTIONS}")
  set(linked)
  foreach(d IN LISTS deps private_deps)
    if(TARGET ${d})
      list(APPEND linked ${d})
    endif()
  endforeach()
  string(REPLACE ";" "," linked "${linked}")
  set_property(GLOBAL APPEND PROPERTY TP_LAYERS "${name}|${root}|${dir}|${sections}|${linked}")
endfunction()

# A test that reads the includes of every library's sources and fails where one
# points up: to a library that is not among its dependencies, or to a later
# section of its own library.
function(tp_layering_test test)
  get_property(layers GLOBAL PROPERTY TP_LAYERS)
  string(REPLACE ";" "\n" lines "${layers}")
  set(file ${CMAKE_BINARY_DIR}/layers.txt)
  file(WRITE ${file} "${lines}\n")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -DLAYERS_FILE=${file} -P ${TP_ROOT}/cmake/CheckLayers.cmake)
endfunction()

# A source of `target`'s own built into every target that links it: in this
# tree, in a build that takes the tree in, and from the installed package,
# which installs it beside its config files.
function(tp_user_source target file)
  target_sources(${target} INTERFACE $<BUILD_INTERFACE:${file}>)
  set_property(TARGET ${target} PROPERTY TP_USER_SOURCE ${file})
endfunction()

# The installed package `name`: the libraries with the public headers of their
# folders (not a folder's private view of a C API, `*Api.h`) under
# include/tallyport/, and a config file with the targets as `name::library`, so
# that a suite program of its own writes find_package(name), links
# name::framework and includes <tallyport/core/Session.h>.
function(tp_install_package name)
  include(CMakePackageConfigHelpers)
  set(libraries)
  foreach(lib IN LISTS ARGN)
    if(NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND libraries ${lib})
    get_property(layers GLOBAL PROPERTY TP_LAYERS)
    foreach(line IN LISTS layers)
      string(REPLACE "|" ";" parts "${line}")
      list(GET parts 0 layer)
      if(layer STREQUAL lib)
        list(GET parts 1 root)
        list(GET parts 2 dir)
        install(DIRECTORY ${root}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tallyport/${dir}
                FILES_MATCHING PATTERN "*.h" PATTERN "*Api.h" EXCLUDE)
      endif()
    endforeach()
  endforeach()
  set(dest ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  set(user_sources)
  foreach(lib IN LISTS libraries)
    get_property(source TARGET ${lib} PROPERTY TP_USER_SOURCE)
    if(source)
      get_filename_component(source_name ${source} NAME)
      target_sources(${lib} INTERFACE $<INSTALL_INTERFACE:${dest}/${source_name}>)
      list(APPEND user_sources ${source})
    endif()
  endforeach()
  install(TARGETS ${libraries} EXPORT ${name}Targets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION ${dest})
  configure_package_config_file(${TP_ROOT}/cmake/package/${name}Config.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake INSTALL_DESTINATION ${dest})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
          ${TP_ROOT}/cmake/VersionRecord.cmake ${TP_ROOT}/cmake/VersionRecord.cpp ${user_sources}
          DESTINATION ${dest})
endfunction()

# The credential store's string table: the protect tool turns the plain table
# into protected entries at build time; with the protected key texts it becomes
# the resources STRINGTABLE, RSAPUBLIC, RSAPRIVATE and RSAPASS of `target`.
# An installation points these variables at its own table and key folder.
set(TP_CREDENTIALS_FILE ${TP_ROOT}/core/credentials/credentials.txt CACHE FILEPATH
    "Plain credential table (id=text lines) protected into the program")
set(TP_CREDENTIALS_KEYS ${TP_ROOT}/core/credentials CACHE PATH
    "Folder of the protected RSA key texts (rsapublic.txt, rsaprivate.txt, rsapass.txt)")
function(tp_credentials target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/credentials)
  set(keys ${TP_CREDENTIALS_KEYS}/rsapublic.txt ${TP_CREDENTIALS_KEYS}/rsaprivate.txt ${TP_CREDENTIALS_KEYS}/rsapass.txt)
  add_custom_command(OUTPUT ${out}/STRINGTABLE
    COMMAND protect table ${TP_CREDENTIALS_FILE} ${TP_CREDENTIALS_KEYS} ${out}/STRINGTABLE
    DEPENDS protect ${TP_CREDENTIALS_FILE} ${keys}
    COMMENT "Protecting the credential table")
  # Written only when it changes, so that a new configuration rebuilds nothing.
  string(CONCAT qrc
    "<RCC>\n  <qresource prefix=\"/res\">\n"
    "    <file alias=\"STRINGTABLE\">${out}/STRINGTABLE</file>\n"
    "    <file alias=\"RSAPUBLIC\">${TP_CREDENTIALS_KEYS}/rsapublic.txt</file>\n"
    "    <file alias=\"RSAPRIVATE\">${TP_CREDENTIALS_KEYS}/rsaprivate.txt</file>\n"
    "    <file alias=\"RSAPASS\">${TP_CREDENTIALS_KEYS}/rsapass.txt</file>\n"
    "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${out}/credentials.qrc CONTENT "${qrc}" @ONLY)
  qt_add_resources(generated ${out}/credentials.qrc)
  target_sources(${target} PRIVATE ${generated})
endfunction()
