# The game's folders include each other one way but for the direct calls docs/architecture.md
# keeps on purpose: scripts/include_edges.py --allowed fails on any other loop.
find_program(BEATSKATE_PYTHON3 python3)
if(BEATSKATE_PYTHON3)
  add_test(NAME include_edges COMMAND ${BEATSKATE_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/include_edges.py --allowed)
  set_tests_properties(include_edges PROPERTIES LABELS source TIMEOUT 60)
endif()
