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
# Under the sanitizers, leak checking is off for this program only: the GL driver modules that
# closing the window unloads leave allocations behind whose stacks can no longer be named, so
# no suppression can match them. Address and undefined-behaviour checks stay on.
set_tests_properties(gl_render PROPERTIES LABELS display TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
