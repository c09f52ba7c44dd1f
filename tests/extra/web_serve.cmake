# The browser build's server (scripts/web_serve.py) on a loopback port: each file's type, nothing
# served from outside its folder, idle connections closed and big files sent in blocks.
find_program(BEATSKATE_PYTHON3 python3)
if(BEATSKATE_PYTHON3)
  add_test(NAME web_serve COMMAND ${BEATSKATE_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/web/web_serve_test.py)
  set_tests_properties(web_serve PROPERTIES LABELS web TIMEOUT 60)
  # ... and the page's service worker as scripts/web_worker.py writes it for a build.
  add_test(NAME web_worker COMMAND ${BEATSKATE_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/web/web_worker_test.py)
  set_tests_properties(web_worker PROPERTIES LABELS web TIMEOUT 60)
endif()
