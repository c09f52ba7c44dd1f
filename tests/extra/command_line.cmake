# The game program's command line, run as a player runs it: a level the listing lacks, the
# save commands with a data folder, a headless run on the tables of its data folder, an import's
# difficulty.
add_executable(command_line_tests ${CMAKE_CURRENT_LIST_DIR}/cli/command_line_test.cpp)
target_compile_options(command_line_tests PRIVATE ${BEATSKATE_WARNINGS})
target_compile_definitions(command_line_tests PRIVATE BEATSKATE_GAME="$<TARGET_FILE:beatskate>"
                                                      BEATSKATE_SHORT_LEVEL="${CMAKE_CURRENT_LIST_DIR}/window/short_level"
                                                      BEATSKATE_GENERATED_ASSETS="${BEATSKATE_GENERATED_ASSETS}")
target_link_libraries(command_line_tests PRIVATE GTest::gtest GTest::gtest_main)
add_dependencies(command_line_tests beatskate songs)
gtest_discover_tests(command_line_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS cli)
