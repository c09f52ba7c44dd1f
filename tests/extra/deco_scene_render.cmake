# The skybox and fog a scene decoration node sets, drawn in a real window (Xvfb with Mesa) and
# checked pixel by pixel. Without any display the tests skip.
add_executable(deco_scene_render_tests ${CMAKE_CURRENT_LIST_DIR}/deco/scene_render_picture_test.cpp)
target_compile_options(deco_scene_render_tests PRIVATE ${BEATSKATE_WARNINGS})
target_link_libraries(deco_scene_render_tests PRIVATE beatskate_game GTest::gtest GTest::gtest_main)
find_program(BEATSKATE_XVFB_RUN xvfb-run)
if(BEATSKATE_XVFB_RUN)
  add_test(NAME deco_scene_render
           COMMAND ${BEATSKATE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:deco_scene_render_tests>)
else()
  add_test(NAME deco_scene_render COMMAND deco_scene_render_tests)
endif()
# Leak checking is off here as for gl_render: the GL driver's unloaded modules leave unnamed
# allocations behind. Address and undefined-behaviour checks stay on.
set_tests_properties(deco_scene_render PROPERTIES LABELS display TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
