# The browser build played in headless Chromium (tests/browser): built with scripts/web from
# the songs this tree rendered, served on a loopback port, tapped and dragged through touch
# events. One tree runs it (scripts/test turns it off in the sanitizer tree); without Chromium
# it skips.
option(BEATSKATE_BROWSER_TEST "Run the browser test in this tree" ON)
if(BEATSKATE_BROWSER_TEST)
  add_test(NAME browser COMMAND ${PROJECT_SOURCE_DIR}/tests/browser/run_browser_test.sh
           $<TARGET_FILE:print_save_records>)
  # The longest test by far (its first browser build): a high cost makes a parallel CTest start
  # it first, so the other tests run beside it instead of after it.
  set_tests_properties(browser PROPERTIES LABELS browser TIMEOUT 900 SKIP_RETURN_CODE 77 COST 10000
                       ENVIRONMENT "BEATSKATE_WEB_SONGS=${BEATSKATE_GENERATED_ASSETS}")
endif()
