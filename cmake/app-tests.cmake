blockpark_tests(app_tests app bp_app)
# The shipped levels, checked by the command a level designer runs.
if(TARGET blockpark)
  add_test(NAME blockpark_levels_check COMMAND blockpark levels check)
endif()
