blockpark_tests(app_tests app bp_app)
# The shipped levels, checked by the command a level designer runs.
if(TARGET blockpark)
  add_test(NAME blockpark_levels_check COMMAND blockpark levels check)
endif()

# The report of players' events: three players made with `blockpark sim`, the JSON it prints,
# and its page opened from file:// in headless Chromium (skipped, saying why, without Chromium or
# playwright-core). The page's screenshot is left in the build folder to look at.
find_program(BP_NODE_FOR_REPORT node)
if(TARGET blockpark AND BP_NODE_FOR_REPORT)
  add_test(NAME report_page COMMAND ${BP_NODE_FOR_REPORT} --test ${CMAKE_SOURCE_DIR}/tests/web/report.test.mjs)
  set_tests_properties(report_page PROPERTIES LABELS browser TIMEOUT 120 ENVIRONMENT
                       "BLOCKPARK=$<TARGET_FILE:blockpark>;BLOCKPARK_REPORT_SHOT=${CMAKE_BINARY_DIR}/report-page.png")
endif()
