# The desktop frontend: the GL renderer shared with the web build (bp_platform: platform/gl and
# platform/openal, no window code), the GLFW window, input and file locations (bp_platform_desktop),
# the game's desktop glue in app/desktop (bp_app_desktop: the play loop, measured runs, pictures,
# the player's store), the UI font copied beside the program, and `blockpark` playing in a window
# by default.
pkg_check_modules(BP_GLFW IMPORTED_TARGET glfw3)
pkg_check_modules(BP_OPENAL IMPORTED_TARGET openal)
pkg_check_modules(BP_STB IMPORTED_TARGET stb)
find_path(BP_GLES3_INCLUDE GLES3/gl3.h)
if(NOT BP_GLFW_FOUND OR NOT BP_OPENAL_FOUND OR NOT BP_STB_FOUND OR NOT BP_GLES3_INCLUDE)
  message(WARNING "Desktop frontend not built (needs glfw3, openal, stb and GLES3 headers: scripts/install-deps.sh); blockpark plays headless")
  return()
endif()

file(GLOB bp_platform_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/platform/gl/*.cpp ${CMAKE_SOURCE_DIR}/platform/openal/*.cpp)
add_library(bp_platform STATIC ${bp_platform_sources})
target_include_directories(bp_platform PUBLIC ${CMAKE_SOURCE_DIR} ${BP_GLES3_INCLUDE})
# GL entry points are loaded at run time through the window's loader: no GL library is linked.
target_link_libraries(bp_platform PUBLIC bp_engine PkgConfig::BP_OPENAL PkgConfig::BP_STB)

file(GLOB bp_desktop_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/desktop/*.cpp)
add_library(bp_platform_desktop STATIC ${bp_desktop_sources})
target_link_libraries(bp_platform_desktop PUBLIC bp_platform PkgConfig::BP_GLFW)

file(GLOB bp_app_desktop_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/*.cpp)
add_library(bp_app_desktop STATIC ${bp_app_desktop_sources})
target_link_libraries(bp_app_desktop PUBLIC bp_app bp_platform_desktop)

# The UI font ships with the program: fonts/ beside it; the system folder is the fallback.
find_file(BP_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
          PATH_SUFFIXES dejavu)
find_file(BP_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
          PATH_SUFFIXES dejavu)
if(BP_FONT_REGULAR)
  get_filename_component(bp_font_dir ${BP_FONT_REGULAR} DIRECTORY)
  target_compile_definitions(bp_platform_desktop PRIVATE BLOCKPARK_FONT_DIR="${bp_font_dir}")
  set(bp_fonts ${BP_FONT_REGULAR})
  if(BP_FONT_BOLD)
    list(APPEND bp_fonts ${BP_FONT_BOLD})
  endif()
  file(COPY ${bp_fonts} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
  install(FILES ${bp_fonts} DESTINATION bin/fonts)
else()
  message(WARNING "DejaVuSans.ttf not found (fonts-dejavu-core): the game's texts will not be drawn")
endif()

target_link_libraries(blockpark PRIVATE bp_app_desktop)

# The bare GL program that a frame of the game is measured beside (`make bench`): nothing of the
# game, only GLFW and OpenGL ES 3.
add_executable(blockpark_gl_floor ${CMAKE_SOURCE_DIR}/bench/floor/gl_floor.cpp)
target_include_directories(blockpark_gl_floor PRIVATE ${BP_GLES3_INCLUDE})
target_link_libraries(blockpark_gl_floor PRIVATE PkgConfig::BP_GLFW GLESv2)
target_compile_definitions(blockpark PRIVATE BLOCKPARK_HAS_DESKTOP=1)
install(TARGETS blockpark RUNTIME DESTINATION bin)

# tests/platform (the renderer, the window, the sound device) and tests/app/desktop (the game in a
# window, run as a program under a virtual display): the test function is defined after this file
# is read, so the calls wait for the end of the configuration.
if(BLOCKPARK_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL blockpark_tests platform_tests platform bp_platform_desktop)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL blockpark_tests desktop_tests app/desktop bp_app_desktop)
endif()
