# The demo scene from its data: loaded and clicked headless, and drawn in a real window (Xvfb
# with Mesa) with its picture checked region by region. The window test skips without a display.
add_executable(demo_scene_tests ${CMAKE_CURRENT_LIST_DIR}/demo/demo_scene_test.cpp)
target_compile_options(demo_scene_tests PRIVATE ${BEATSKATE_WARNINGS})
target_link_libraries(demo_scene_tests PRIVATE beatskate_demo GTest::gtest)
find_program(BEATSKATE_XVFB_RUN xvfb-run)
if(BEATSKATE_XVFB_RUN)
  add_test(NAME demo_scene COMMAND ${BEATSKATE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:demo_scene_tests>)
else()
  add_test(NAME demo_scene COMMAND demo_scene_tests)
endif()
# Leak checking is off here as for gl_render: the GL driver's unloaded modules leave unnamed
# allocations behind. Address and undefined-behaviour checks stay on.
set_tests_properties(demo_scene PROPERTIES LABELS display TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
