# The game in the browser: the shared GL renderer and OpenAL backend with the browser's platform
# pieces (bp_platform: platform/gl, platform/openal, platform/web), and the page's glue (app/web)
# linked with every game and app source into build-web/site/: blockpark.js, blockpark.wasm and
# blockpark.data (the level assets and the UI font) beside the page's own files (app/web/page)
# and its icons, drawn by scripts/web-icons.py.
file(GLOB bp_platform_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/gl/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/openal/*.cpp ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_library(bp_platform STATIC ${bp_platform_sources})
target_include_directories(bp_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(bp_platform SYSTEM PRIVATE ${bp_web_include}/stb)
target_link_libraries(bp_platform PUBLIC bp_engine)

set(bp_site ${CMAKE_BINARY_DIR}/site)
file(GLOB bp_app_web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(blockpark_web ${bp_app_web_sources})
set_target_properties(blockpark_web PROPERTIES OUTPUT_NAME blockpark SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${bp_site})
target_link_libraries(blockpark_web PRIVATE bp_app bp_platform)

find_file(BP_WEB_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF NO_CMAKE_FIND_ROOT_PATH)
find_file(BP_WEB_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF NO_CMAKE_FIND_ROOT_PATH)
set(bp_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
# The fonts go to the page cut down to the glyphs the game's texts can use (fonttools'
# pyftsubset, scripts/font-subset.py): a few tens of kilobytes in place of 1.4 MB. Without
# fonttools the whole fonts go.
find_program(BP_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
find_program(BP_PYTHON3 python3 REQUIRED)
set(bp_font_sources)
foreach(font BP_WEB_FONT_REGULAR BP_WEB_FONT_BOLD)
  if(${font})
    list(APPEND bp_font_sources ${${font}})
  endif()
endforeach()
set(bp_web_fonts)
if(BP_PYFTSUBSET AND bp_font_sources)
  set(bp_font_dir ${CMAKE_BINARY_DIR}/fonts)
  file(GLOB_RECURSE bp_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
       ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/ads/*.cpp ${CMAKE_SOURCE_DIR}/framework/*.cpp
       ${CMAKE_SOURCE_DIR}/sdk/*.cpp ${CMAKE_SOURCE_DIR}/analytics/*.cpp ${CMAKE_SOURCE_DIR}/assets/*.json)
  foreach(font ${bp_font_sources})
    get_filename_component(name ${font} NAME)
    list(APPEND bp_web_fonts ${bp_font_dir}/${name})
  endforeach()
  add_custom_command(OUTPUT ${bp_web_fonts}
                     COMMAND ${BP_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/font-subset.py ${bp_font_dir} ${bp_font_sources}
                             --texts ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/ads
                             ${CMAKE_SOURCE_DIR}/framework ${CMAKE_SOURCE_DIR}/sdk ${CMAKE_SOURCE_DIR}/analytics
                             ${CMAKE_SOURCE_DIR}/assets
                     DEPENDS ${CMAKE_SOURCE_DIR}/scripts/font-subset.py ${bp_font_sources} ${bp_text_sources} VERBATIM)
  add_custom_target(blockpark_fonts DEPENDS ${bp_web_fonts})
else()
  set(bp_web_fonts ${bp_font_sources})
  if(bp_font_sources)
    message(WARNING "pyftsubset not found (Debian package fonttools): the page carries the whole fonts")
  endif()
endif()
foreach(font ${bp_web_fonts})
  get_filename_component(name ${font} NAME)
  list(APPEND bp_preload "SHELL:--preload-file ${font}@/fonts/${name}")
endforeach()
if(NOT BP_WEB_FONT_REGULAR)
  message(WARNING "DejaVuSans.ttf not found (fonts-dejavu-core): the game's texts will not be drawn")
endif()

target_link_options(blockpark_web PRIVATE
  # The renderer uses WebGL 2 alone: enabling every extension the browser offers costs tens of
  # milliseconds before the first frame.
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -lopenal
  -sINITIAL_MEMORY=32MB -sEXPORTED_FUNCTIONS=_main,_blockpark_state,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js" ${bp_preload})
set_property(TARGET blockpark_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/pre.js)
file(GLOB_RECURSE bp_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET blockpark_web APPEND PROPERTY LINK_DEPENDS ${bp_asset_files})
set_property(TARGET blockpark_web APPEND PROPERTY LINK_DEPENDS ${bp_web_fonts})
# The download's size, as sent raw, gzipped and with brotli, printed after every link and kept in
# build-web/site-sizes.json (the README quotes none by hand).
find_program(BP_NODE_FOR_SIZES node NO_CMAKE_FIND_ROOT_PATH)
if(BP_NODE_FOR_SIZES)
  add_custom_command(TARGET blockpark_web POST_BUILD
                     COMMAND ${BP_NODE_FOR_SIZES} ${CMAKE_SOURCE_DIR}/scripts/site-sizes.mjs ${bp_site} VERBATIM)
endif()
if(TARGET blockpark_fonts)
  add_dependencies(blockpark_web blockpark_fonts)
endif()

# The page, its manifest and service worker, and the icons drawn by code.
file(GLOB bp_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page/*)
set(bp_page_outputs)
foreach(f ${bp_page_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${bp_site}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${bp_site}/${name}
                     DEPENDS ${f} VERBATIM)
  list(APPEND bp_page_outputs ${bp_site}/${name})
endforeach()
add_custom_command(OUTPUT ${bp_site}/icon-192.png ${bp_site}/icon-512.png
                   COMMAND ${BP_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web-icons.py ${bp_site}
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-icons.py VERBATIM)
add_custom_target(blockpark_page ALL DEPENDS ${bp_page_outputs} ${bp_site}/icon-192.png ${bp_site}/icon-512.png)
add_dependencies(blockpark_web blockpark_page)

# The browser's floor (bench/floor/web_floor.cpp): a bare page drawing K lit boxes, in
# build-web/floor/, outside the site; the page's measurement runs beside it (make bench).
add_executable(blockpark_web_floor ${CMAKE_SOURCE_DIR}/bench/floor/web_floor.cpp)
set_target_properties(blockpark_web_floor PROPERTIES OUTPUT_NAME floor SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
target_link_options(blockpark_web_floor PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)
add_custom_command(TARGET blockpark_web_floor POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/floor/floor.html ${CMAKE_BINARY_DIR}/floor/index.html
                   VERBATIM)

# The page in headless Chromium (tests/web, run by Node's test runner); it skips, saying why,
# where there is no Chromium or no playwright-core.
# Registered at the end of the configuration, after testing is enabled.
function(blockpark_browser_tests)
  find_program(BP_NODE node NO_CMAKE_FIND_ROOT_PATH)
  add_test(NAME browser_tests COMMAND ${BP_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/page.test.mjs)
  set_tests_properties(browser_tests PROPERTIES LABELS browser TIMEOUT 300 ENVIRONMENT "BLOCKPARK_SITE=${bp_site}")
  add_test(NAME serve_tests COMMAND ${BP_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/serve.test.mjs)
endfunction()
if(BLOCKPARK_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL blockpark_browser_tests)
endif()
