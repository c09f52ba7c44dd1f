# The browser build's settings, read by the top CMakeLists.txt under the compiler's toolchain
# (scripts/web configures it with emcmake). The songs are not rendered here: scripts/web takes
# them from a desktop tree.
set(BEATSKATE_TESTS OFF CACHE BOOL "" FORCE)
set(BEATSKATE_BENCH OFF CACHE BOOL "" FORCE)
set(BEATSKATE_FUZZ OFF CACHE BOOL "" FORCE)

# The smallest program the compiler makes: -Oz saves about 20 KiB gzip on -Os, and the import
# runs no slower in the browser test (0.67-0.71 s from the pick either way).
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "" FORCE)
# Optimised across the whole program at the link: 12 KiB gzip less, and the import a fifth faster.
add_compile_options(-flto)
add_link_options(-flto)

# A dozen sources to a unit: the browser build compiles in half the processor time. Names
# private to a source file must then differ from those of the others in its folder (a clash
# is a compile error of this build, never a silent mix-up).
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)

# C++ exceptions are on in every unit and at the link: the engine reports faults by them.
# WebAssembly's own exceptions (Chrome 95, Firefox 100, Safari 15.2 and later): the compiler's
# older JavaScript ones send every call that may throw through JavaScript, which made the trial
# run of an imported 3-minute song take 5.5 s instead of 1 s; the program is smaller too.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The header-only libraries from Debian, seen through a folder that holds only them: the whole
# of /usr/include would put the desktop's C library in front of the compiler's own.
set(BEATSKATE_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${BEATSKATE_WEB_HEADERS})
set(web_header_links
  nlohmann=/usr/include/nlohmann
  glm=/usr/include/glm
  tiny_gltf.h=/usr/include/tiny_gltf.h
  stb_image.h=/usr/include/stb/stb_image.h
  stb_image_write.h=/usr/include/stb/stb_image_write.h
  stb_truetype.h=/usr/include/stb/stb_truetype.h
  stb_vorbis.h=/usr/include/stb/stb_vorbis.h)
foreach(link ${web_header_links})
  string(REPLACE "=" ";" pair ${link})
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS ${target})
    message(FATAL_ERROR "${target} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK ${target} ${BEATSKATE_WEB_HEADERS}/${name} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${BEATSKATE_WEB_HEADERS})
# The compiler's C++ library has only part of the C++20 ranges nlohmann/json would use.
target_compile_definitions(nlohmann_json::nlohmann_json INTERFACE JSON_HAS_RANGES=0)
