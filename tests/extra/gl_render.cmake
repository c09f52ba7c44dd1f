# Tests of the real window and GL renderer. They need a display: CTest runs them under Xvfb
# (xvfb-run) when it is installed; without any display every test skips.
add_executable(gl_render_tests ${CMAKE_CURRENT_LIST_DIR}/gl/gl_render_test.cpp)
target_compile_options(gl_render_tests PRIVATE ${BEATSKATE_WARNINGS})
target_link_libraries(gl_render_tests PRIVATE beatskate_engine GTest::gtest GTest::gtest_main)
find_program(BEATSKATE_XVFB_RUN xvfb-run)
if(BEATSKATE_XVFB_RUN)
  add_test(NAME gl_render COMMAND ${BEATSKATE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:gl_render_tests>)
else()
  add_test(NAME gl_render COMMAND gl_render_tests)
endif()
# Mesa's drivers keep some allocations until the process ends; only our own leaks matter.
set_tests_properties(gl_render PROPERTIES LABELS display TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/gl/lsan.supp")
