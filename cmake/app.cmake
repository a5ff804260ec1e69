# The app: the first scene, object templates, procedural art and sounds, the scenario runner and
# the real-game replay it hands to the level tools (bp_app, headless), and the one program
# `blockpark` that plays, simulates and runs the tools. Each platform's frontend glue lives in
# app/<platform>/ and is built with that platform (cmake/platform.cmake).
file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER app_sources EXCLUDE REGEX "/app/(main\\.cpp$|desktop/|web/)")
add_library(bp_app STATIC ${app_sources})
target_include_directories(bp_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(bp_app PUBLIC bp_game bp_tools)

if(EMSCRIPTEN)
  include(${CMAKE_SOURCE_DIR}/cmake/web.cmake)
  return()
endif()

add_executable(blockpark ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(blockpark PRIVATE bp_app)
if(BLOCKPARK_SANITIZE)
  # The libraries the program loads at run time stay mapped for the leak check at its exit.
  target_sources(blockpark PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/KeepLibrariesLoaded.cpp)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/platform.cmake OPTIONAL)
