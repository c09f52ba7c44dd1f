// A glTF accessor must lie inside its buffer, however large the numbers a damaged file gives:
// the colours of fixtures/colour_count_wraps.gltf claim 2^62 + 1 elements, which times their
// 16-byte stride wraps round to 0 in 64 bits (the fuzz target found the file; it is a seed of
// fuzz_assets too). Such a file is refused with one line, like one a single element too long.
#include <filesystem>  // the asset root
#include <fstream>     // the fixture, read and written again
#include <sstream>     // its text
#include <string>      // counts
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

#include "engine/app/engine_setup.h"          // the kinds registered
#include "engine/core/log.h"                  // the refusal's line
#include "engine/render/gltf_model.h"         // models
#include "engine/render/mesh.h"               // meshes
#include "engine/resources/asset_kinds.h"     // the table
#include "engine/resources/resource_store.h"  // loading by path

namespace engine {
namespace {

TEST(GltfBounds, AnAccessorPastItsBufferIsRefusedEvenWhenItsSizeWrapsRound) {
  RegisterEngineAssetKinds(AssetKinds::Main());
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("gltf_bounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::ifstream in(std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "engine/render/fixtures/colour_count_wraps.gltf");
  std::stringstream text;
  text << in.rdbuf();
  const std::string wraps = "4611686018427387905";
  const std::string fixture = text.str();
  ASSERT_NE(fixture.find(wraps), std::string::npos);
  struct Case {
    const char* count;  // of the three colours the buffer holds
    bool loads;
  };
  const Case cases[] = {{"4611686018427387905", false}, {"3", true}, {"4", false}, {"18446744073709551615", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string file = fixture;
    file.replace(file.find(wraps), wraps.size(), c.count);
    const std::string name = std::string("Colours") + c.count;
    std::ofstream(root / (name + ".gltf")) << file;
    ResourceStore store(root);
    LogCapture log;
    const auto mesh = store.LoadAsset<Mesh>(name);
    const auto model = store.LoadAsset<Model>(name);
    EXPECT_EQ(mesh != nullptr, c.loads);
    EXPECT_EQ(model != nullptr, c.loads);
    if (c.loads) {
      EXPECT_TRUE(log.Errors().empty());
      ASSERT_TRUE(mesh);
      EXPECT_EQ(mesh->vertices.size(), 3u);
      continue;
    }
    ASSERT_EQ(log.Errors().size(), 2u);
    for (const std::string& line : log.Errors())
      EXPECT_NE(line.find("accessor 1 runs past its buffer"), std::string::npos) << line;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
