# GoogleTest for the browser build, compiled from the system's sources, and the test programs run
# whole under Node (one CTest entry per program: starting Node once per test would cost more than
# the tests). NODERAWFS gives the programs the real file system, so the assets and temporary
# folders are where the native tests find them.
if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "/usr/src/googletest not found (libgtest-dev: scripts/install-deps.sh)")
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  target_compile_options(${t} PRIVATE -w)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} ALIAS ${t})
  endif()
endforeach()

function(blockpark_web_test name)
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=64MB)
  add_test(NAME ${name}_wasm COMMAND ${name})
  set_tests_properties(${name}_wasm PROPERTIES LABELS wasm TIMEOUT 600)
endfunction()
