// The implementations of the header-only libraries for the browser build. On the desktop,
// Debian's libstb and libtinygltf hold them; the browser has no such libraries, so they are
// compiled here once, from the same headers. stb_vorbis comes last: its implementation leaves
// one-letter macros defined that would break the headers after it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <stb_vorbis.h>
