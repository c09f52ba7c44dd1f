# The game program in a real window: screenshots of its screens checked region by region.
# CTest runs them under Xvfb when it is installed; without any display every test skips.
add_executable(game_window_tests ${CMAKE_CURRENT_LIST_DIR}/window/game_window_test.cpp)
target_compile_options(game_window_tests PRIVATE ${BEATSKATE_WARNINGS})
target_compile_definitions(game_window_tests PRIVATE BEATSKATE_GAME="$<TARGET_FILE:beatskate>"
                                                     BEATSKATE_WINDOW_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/window")
target_link_libraries(game_window_tests PRIVATE beatskate_engine GTest::gtest GTest::gtest_main)
add_dependencies(game_window_tests beatskate songs)
find_program(BEATSKATE_XVFB_RUN xvfb-run)
if(BEATSKATE_XVFB_RUN)
  add_test(NAME game_window COMMAND ${BEATSKATE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:game_window_tests>)
else()
  add_test(NAME game_window COMMAND game_window_tests)
endif()
# Leak checking is off for the game it runs, as for the other window tests: the GL driver's
# unloaded modules leave allocations behind that no suppression can name.
# Half a minute or more: a high cost makes a parallel CTest start it early, not last and alone.
set_tests_properties(game_window PROPERTIES LABELS display TIMEOUT 300 COST 1000 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
