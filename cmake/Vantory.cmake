# Shared helpers for the folder targets.

function(vantory_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 reports false maybe-uninitialized warnings inside std::variant at -O2.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(VANTORY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# With Ninja, AUTOMOC runs again only when a file it scanned before changes, so a header added
# to a folder of an existing build is never scanned (undefined vtables at link time). When a
# folder's file list changes, its stamp goes, and the next build scans the folder again.
function(vantory_rescan_when_files_change target sources)
  string(SHA1 digest "${sources}")
  if(DEFINED VANTORY_FILES_${target} AND NOT VANTORY_FILES_${target} STREQUAL digest)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  set(VANTORY_FILES_${target} ${digest} CACHE INTERNAL "")
endfunction()

# One static library per folder: every .cpp/.h/.ui directly in the folder.
function(vantory_folder_library target)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  vantory_rescan_when_files_change(${target} "${sources}")
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  vantory_warnings(${target})
endfunction()

# One test executable per folder under tests/, every *.cpp in it, with the shared main.
function(vantory_test_folder target)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  vantory_rescan_when_files_change(${target} "${sources}")
  target_link_libraries(${target} PRIVATE vt_testmain ${ARG_LINK} GTest::gtest GTest::gmock)
  vantory_warnings(${target})
  # The shared test main runs offscreen; the bundle and the output folder default to the
  # build tree's (VANTORY_BUNDLE and VANTORY_TEST_OUTPUT override them).
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
