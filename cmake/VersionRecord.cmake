# Every binary of a suite program carries a version record made from its project
# version, which the program version reader finds in any file (the start screen
# compares it with the version the database requires). Installed with the package
# for the suite's other programs.
function(tp_stamp_version target)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VersionRecord.cpp)
  target_compile_definitions(${target} PRIVATE
    TP_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} TP_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    TP_VERSION_PATCH=${PROJECT_VERSION_PATCH} TP_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
endfunction()
