blockpark_tests(app_tests app bp_app)
blockpark_tests(tools_tests tools bp_app)
