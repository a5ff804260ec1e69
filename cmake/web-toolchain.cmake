# What the browser build has in place of the desktop's system packages. Emscripten brings its own
# libc++, GLFW, WebGL and OpenAL; header-only libraries come from the system's include folder,
# linked one by one into the build tree (the whole of /usr/include would shadow Emscripten's).
set(bp_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${bp_web_include})
foreach(lib nlohmann stb)
  if(NOT EXISTS ${bp_web_include}/${lib} AND EXISTS /usr/include/${lib})
    file(CREATE_LINK /usr/include/${lib} ${bp_web_include}/${lib} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${bp_web_include}/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found in /usr/include (nlohmann-json3-dev: scripts/install-deps.sh)")
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${bp_web_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The SQLite store has no library in the browser: the browser's storage takes its place.
set(BP_EXCLUDED_SOURCES "/(engine/store/SqliteSettings(Store|File)|sdk/notifications/SqliteNotificationStore)\\.cpp$")

# The game reports a missing asset with an exception, caught at start-up: C++ exceptions are on.
# Emscripten's libc++ has only the experimental coroutine header, which warns when used.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Emscripten's JavaScript optimiser needs acorn, which Debian keeps in /usr/share/nodejs; a Node.js
# from elsewhere does not look there by itself.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()
