# Prefs kill test: a writer saving big value sets for ever, and a driver that kills it with
# SIGKILL at random moments and checks the file after every kill. Label "crash".
add_executable(prefs_crash_writer ${CMAKE_CURRENT_LIST_DIR}/prefs_crash_writer.cpp)
add_executable(prefs_crash_driver ${CMAKE_CURRENT_LIST_DIR}/prefs_crash_driver.cpp)
foreach(t prefs_crash_writer prefs_crash_driver)
  target_compile_options(${t} PRIVATE ${BEATSKATE_WARNINGS})
  target_link_libraries(${t} PRIVATE beatskate_engine)
endforeach()
add_test(NAME prefs_crash COMMAND prefs_crash_driver $<TARGET_FILE:prefs_crash_writer>)
# Several seconds of kills: started early by a parallel CTest (high cost), not last and alone.
set_tests_properties(prefs_crash PROPERTIES LABELS crash TIMEOUT 60 COST 500)
