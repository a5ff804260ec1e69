# The app: the first scene, object templates, procedural art and sounds (bp_app), the command-line
# tools (tools/), and the one program `blockpark` that plays, simulates and runs the tools.
file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/tools/*.cpp)
list(FILTER app_sources EXCLUDE REGEX ".*/app/main\\.cpp$")
if(app_sources)
  add_library(bp_app STATIC ${app_sources})
  target_include_directories(bp_app PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(bp_app PUBLIC bp_game)
else()
  add_library(bp_app INTERFACE)
  target_link_libraries(bp_app INTERFACE bp_game)
endif()

add_executable(blockpark ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(blockpark PRIVATE bp_app)
include(${CMAKE_SOURCE_DIR}/cmake/platform.cmake OPTIONAL)
