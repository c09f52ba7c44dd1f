// The render asset kinds through the resource store: materials, PNG textures, primitive and
// glTF meshes load by path; each damaged file gives one "RES:" line naming the path, the file
// and the fault, and answers none.
#include <cstdint>     // pixels
#include <filesystem>  // a temporary asset root
#include <fstream>     // fixture files
#include <string>      // texts
#include <vector>      // bytes
#include <unistd.h>    // getpid

#include <stb_image_write.h>  // a PNG to load
#include <gtest/gtest.h>      // tests

#include "engine/app/engine_setup.h"         // the kinds registered
#include "engine/core/log.h"                 // captured error lines
#include "engine/render/camera.h"            // a point of view for the model
#include "engine/render/gltf_model.h"        // loaded and built
#include "engine/render/headless_renderer.h" // the model drawn
#include "engine/render/material.h"          // loaded
#include "engine/render/mesh.h"              // loaded
#include "engine/render/scene_renderer.h"    // the model drawn
#include "engine/render/skinned_mesh_renderer.h"  // on the built nodes
#include "engine/render/texture.h"           // loaded
#include "engine/scene/scene.h"              // where the model is built
#include "engine/resources/asset_kinds.h"    // the table
#include "engine/resources/resource_store.h" // loading by path

namespace {
// Each test writes its files under a temporary root, loads them through a ResourceStore opened on
// that root, and checks either the asset or the captured error lines. The asset kinds are
// registered before a test body runs, because a store finds its loaders through that table. A
// LogCapture has to exist before the loads whose lines it counts. The last two tests share one
// skinned glTF fixture: the first reads it as a mesh, the second as a model that is instantiated
// twice and drawn headless.
class RenderAssets : public ::testing::Test {
protected:
  void SetUp() override {
    engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
    // One folder per process and test: CTest runs tests side by side.
    root_ = std::filesystem::temp_directory_path() /
            ("render_assets_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Makes root_ as well as M. An ofstream creates no folders, so without this every Write into
    // "M/" would leave no file.
    std::filesystem::create_directories(root_ / "M");
  }
  // Takes the whole tree. remove_all deletes a symbolic link itself and does not follow it to its
  // target.
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // the next line loads them.
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(root_ / name, std::ios::binary) << bytes; }
  // Every channel, alpha included, gets the same value. A 2 by 3 picture is 24 bytes in rows of 8,
  // the stride passed as w * 4.
  void WritePng(const std::string& name, int w, int h, std::uint8_t value) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, value);
    stbi_write_png((root_ / name).string().c_str(), w, h, 4, px.data(), w * 4);
  }
  std::filesystem::path root_;
};

TEST_F(RenderAssets, AMaterialWithItsPropertiesAndTexture) {
  // Width and height differ, so that swapping them would show.
  WritePng("M/Stripes.png", 2, 3, 200);
  // The texture is named without an extension, as a path given to LoadAsset is. The two colours
  // use the two spellings, a list of numbers and a hex text.
  Write("M/Road.json", R"({"shader": "glow", "blend": "additive", "floats": {"_IsSpeed": 1},
    "colours": {"_Color": [1, 0.5, 0, 1], "_GlowColor": "#0000ff80"}, "textures": {"_MainTex": "M/Stripes"}})");
  engine::ResourceStore store(root_);
  engine::LogCapture log;
  auto m = store.LoadAsset<engine::Material>("M/Road");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Shader(), "glow");
  EXPECT_EQ(m->Blend(), engine::BlendMode::Additive);
  EXPECT_FLOAT_EQ(m->GetFloat("_IsSpeed"), 1.0f);
  EXPECT_EQ(m->GetColour("_Color"), engine::Colour(1, 0.5f, 0, 1));
  // The last pair, 80, is alpha: hex 80 is 128 of 255. The pair before it, ff, gives blue 1.
  EXPECT_EQ(m->GetColour("_GlowColor"), engine::Colour(0, 0, 1, 128 / 255.0f));
  auto t = m->GetTexture("_MainTex");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->Height(), 3);
  EXPECT_EQ(t->Image()->pixels[0], 200);
  EXPECT_EQ(store.LoadAsset<engine::Texture>("M/Stripes"), t);  // one texture, shared
  // Checked at the end, so it covers the texture loads too.
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RenderAssets, DamagedFilesGiveOneLineEach) {
  // The name serves as file stem and resource path; the fault is only the start of what follows
  // the file name in the line.
  struct Case {
    const char* name;
    const char* bytes;
    const char* fault;
  };
  // The Syntax text is 11 characters long with its last space, so the parser gives up at column
  // 12, just past the end.
  const Case materials[] = {
      {"Syntax", "{\"shader\": ", "1:12: "},
      {"Blend", R"({"blend": "glass"})", "/blend: \"opaque\", \"alpha\" or \"additive\""},
      {"Float", R"({"floats": {"_IsSpeed": "on"}})", "/floats/_IsSpeed: a number"},
      {"Colour", R"({"colours": {"_Color": "#12"}})", "/colours/_Color: a colour as [r, g, b, a] or \"#rrggbbaa\""},
      {"Texture", R"({"textures": {"_MainTex": 3}})", "/textures/_MainTex: a texture's resource path"},
  };
  engine::ResourceStore store(root_);
  for (const Case& c : materials) {
    Write(std::string("M/") + c.name + ".json", c.bytes);
    // A new capture per file, so the count of one belongs to this file alone.
    engine::LogCapture log;
    EXPECT_EQ(store.LoadAsset<engine::Material>(std::string("M/") + c.name), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u) << c.name;
    // For Blend this gives "RES: [M/Blend] <root>/M/Blend.json: /blend: ...".
    const std::string want = "RES: [M/" + std::string(c.name) + "] " + (root_ / "M" / (std::string(c.name) + ".json")).string() + ": " + c.fault;
    // Only the beginning is compared, which leaves the wording after a syntax error's position
    // open.
    EXPECT_EQ(log.Errors()[0].substr(0, want.size()), want) << c.name;
  }
  Write("M/Broken.png", "not a picture");
  Write("M/Teapot.json", R"({"primitive": "teapot"})");
  Write("M/Empty.gltf", R"({"asset": {"version": "2.0"}})");
  // One capture for the four loads that follow, so the line numbers below are the order of
  // loading: Broken 0, Teapot 1, Empty 2, Loop 3. A load put in between would shift them.
  engine::LogCapture log;
  EXPECT_EQ(store.LoadAsset<engine::Texture>("M/Broken"), nullptr);
  EXPECT_EQ(store.LoadAsset<engine::Mesh>("M/Teapot"), nullptr);
  EXPECT_EQ(store.LoadAsset<engine::Mesh>("M/Empty"), nullptr);
  // Nodes that are each other's children would build for ever.
  Write("M/Loop.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"children": [1]}, {"children": [0]}]})");
  // Loaded as a Model, the kind that builds nodes.
  EXPECT_EQ(store.LoadAsset<engine::Model>("M/Loop"), nullptr);
  // Stops the test here if a line is missing, before the indexing below runs past the end.
  ASSERT_EQ(log.Errors().size(), 4u);
  EXPECT_NE(log.Errors()[3].find("the glTF nodes form a loop"), std::string::npos) << log.Errors()[3];
  EXPECT_NE(log.Errors()[0].find("not a picture stb_image can read"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[1].find("/primitive: a primitive name"), std::string::npos) << log.Errors()[1];
  EXPECT_NE(log.Errors()[2].find("the glTF file holds no mesh"), std::string::npos) << log.Errors()[2];
}

TEST_F(RenderAssets, AGltfReadsExternalBuffersOnlyFromItsOwnFolder) {
  // Three points of three floats, 36 bytes: the byteLength and the count of 3 in the glTF text
  // must change with it.
  const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::string bin(reinterpret_cast<const char*>(triangle), sizeof triangle);
  Write("M/Tri.bin", bin);
  // The same bytes as Tri.bin, so a refusal can only come from where the file lies, not from what
  // it holds.
  Write("Secret.bin", bin);
  std::filesystem::create_directories(root_ / "M/Sub");
  // The link's own path is inside M and only its target is outside, so comparing path texts would
  // not notice it.
  std::filesystem::create_symlink(root_ / "Secret.bin", root_ / "M/Sub/Link.bin");
  // Puts the uri into otherwise identical glTF text.
  auto gltf = [](const std::string& uri) {
    return R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")" + uri + R"(", "byteLength": 36}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 1, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})";
  };
  Write("M/Inside.gltf", gltf("Tri.bin"));
  Write("M/Up.gltf", gltf("../Secret.bin"));
  // Goes down into Sub first and then up twice, ending at Secret.bin in the root. A check for a
  // leading ".." alone would miss it.
  Write("M/Down.gltf", gltf("Sub/../../Secret.bin"));
  Write("M/Linked.gltf", gltf("Sub/Link.bin"));
  engine::ResourceStore store(root_);
  // The good case comes first: it shows that the shared text loads, so the uri is what the
  // refusals below turn on.
  auto inside = store.LoadAsset<engine::Mesh>("M/Inside");
  ASSERT_TRUE(inside);
  EXPECT_FLOAT_EQ(inside->BoundsMax().y, 1.0f);
  for (const char* name : {"M/Up", "M/Down", "M/Linked"}) {
    engine::LogCapture log;
    EXPECT_EQ(store.LoadAsset<engine::Mesh>(name), nullptr) << name;
    ASSERT_EQ(log.Errors().size(), 1u) << name;
    EXPECT_NE(log.Errors()[0].find("is outside the glTF file's folder; refused"), std::string::npos) << log.Errors()[0];
  }
}

TEST_F(RenderAssets, PrimitiveMeshesBySize) {
  // The size is given in whole edge lengths, so the largest corner of the box is at half of each:
  // 4 gives 2 on x and 10 gives 5 on z.
  Write("M/Slab.json", R"({"primitive": "box", "size": [4, 0.5, 10]})");
  engine::ResourceStore store(root_);
  auto m = store.LoadAsset<engine::Mesh>("M/Slab");
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->BoundsMax().x, 2.0f);
  EXPECT_FLOAT_EQ(m->BoundsMax().z, 5.0f);
}

TEST_F(RenderAssets, AGltfMeshIsMirroredIntoOurAxesWithItsSkin) {
  std::filesystem::copy_file(std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "engine/render/fixtures/skinned_triangle.gltf",
                             root_ / "M/Tri.gltf");
  engine::ResourceStore store(root_);
  engine::LogCapture log;
  auto m = store.LoadAsset<engine::Mesh>("M/Tri");
  // The conditional keeps the message from reading a first line when none was logged.
  ASSERT_TRUE(m) << (log.Errors().empty() ? "" : log.Errors()[0]);
  ASSERT_EQ(m->vertices.size(), 3u);
  // glTF's (1, 0, 0) lies to the left of its forward axis: ours is (-1, 0, 0).
  EXPECT_EQ(m->vertices[1].position, glm::vec3(-1, 0, 0));
  EXPECT_EQ(m->vertices[0].normal, glm::vec3(0, 0, 1));
  // The mirror turns the winding round, so the triangle still faces the way its normal points.
  const glm::vec3 a = m->vertices[m->indices[0]].position, b = m->vertices[m->indices[1]].position,
                  c = m->vertices[m->indices[2]].position;
  // For example (0,0,0), (1,0,0), (0,1,0) faces +z; with x negated the same order faces -z. Two
  // indices of each triangle have to change places to keep the product positive.
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m->vertices[0].normal), 0.0f);
  ASSERT_TRUE(m->IsSkinned());
  EXPECT_EQ(m->jointNames, (std::vector<std::string>{"Hips", "Spine"}));
  // The first slot holds 1, which is Spine in jointNames.
  EXPECT_EQ(m->joints[1], glm::u16vec4(1, 0, 0, 0));
  // glm stores columns first: this is the second joint's matrix, its fourth column, the
  // translation.
  EXPECT_FLOAT_EQ(m->inverseBind[1][3].x, 2.0f);  // glTF's -2 on x, mirrored
  EXPECT_EQ(m->SubMeshCount(), 1u);
}

TEST_F(RenderAssets, AGltfModelBuildsItsNodesWithTheSkinOnThem) {
  std::filesystem::copy_file(std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "engine/render/fixtures/skinned_triangle.gltf",
                             root_ / "M/Tri.gltf");
  engine::ResourceStore store(root_);
  auto model = store.LoadAsset<engine::Model>("M/Tri");
  ASSERT_TRUE(model);
  engine::Scene scene;
  engine::Node* eye = scene.CreateNode("eye");
  // A camera looks along +z, so from z -5 it has the models at the origin ahead of it.
  eye->SetPosition({0, 0, -5});
  eye->AddBehaviour<engine::Camera>();
  engine::Node* a = model->Instantiate(scene);
  engine::Node* b = model->Instantiate(scene);
  EXPECT_EQ(a->Name(), "Tri");  // named after its file
  engine::Node* spine = a->FindChild("Hips/Spine");
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(spine->LocalPosition(), glm::vec3(-2, 0, 0));  // glTF's +2 on x, mirrored
  auto* skin = a->FindChild("Body")->GetBehaviour<engine::SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  // Equal pointers: instantiating again adds nodes but no second mesh.
  EXPECT_EQ(skin->mesh, b->FindChild("Body")->GetBehaviour<engine::SkinnedMeshRenderer>()->mesh);  // shared

  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer(headless);
  headless.Draw(renderer.BuildFrame(scene, engine::Display{}, engine::RenderSettings{}));
  EXPECT_TRUE(skin->JointsBound());  // each copy binds its own joints
  // Two draws although the mesh is shared, since each copy brings joints of its own.
  ASSERT_EQ(headless.DrawList().size(), 2u);
  EXPECT_TRUE(headless.DrawList()[0].skinned);
  // Joint 1 (Spine, at x -2) times its inverse bind (x +2, mirrored) leaves the identity.
  const glm::mat4 j = renderer.LastFrame().opaque[0].joints[1];
  // Column 3 is the translation: -2 + 2 = 0, within rounding.
  EXPECT_NEAR(j[3].x, 0.0f, 1e-5f);
}
}  // namespace
