# nrbf_fuzz: the save-stream reader against randomly damaged input, under the address and
# undefined-behaviour sanitizers (leak check included). The sources it needs are compiled
# straight into it, so the engine library itself stays uninstrumented.
set(nrbf_fuzz_sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer)
add_executable(nrbf_fuzz
  ${CMAKE_CURRENT_LIST_DIR}/nrbf_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/engine/serialization/nrbf.cpp
  ${PROJECT_SOURCE_DIR}/engine/core/value.cpp
  ${PROJECT_SOURCE_DIR}/engine/core/errors.cpp
  ${PROJECT_SOURCE_DIR}/engine/core/log.cpp)
target_include_directories(nrbf_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
# Undefined behaviour stops the run instead of printing and carrying on.
target_compile_options(nrbf_fuzz PRIVATE ${BEATSKATE_WARNINGS} ${nrbf_fuzz_sanitizers} -fno-sanitize-recover=all)
target_link_options(nrbf_fuzz PRIVATE ${nrbf_fuzz_sanitizers})
target_link_libraries(nrbf_fuzz PRIVATE Threads::Threads)
add_test(NAME nrbf_fuzz COMMAND nrbf_fuzz)
set_tests_properties(nrbf_fuzz PROPERTIES LABELS fuzz)
