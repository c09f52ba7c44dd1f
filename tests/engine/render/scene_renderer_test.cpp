// The scene side of drawing on the headless twin: batching by material and mesh, the walk over
// shown nodes, the main camera, culling by view and by fog, transparent order, and the checks
// the headless renderer shares with the GL one.
#include <cstdint>  // sub-mesh numbers
#include <memory>  // shared meshes and materials
#include <optional>  // the angles a case gave
#include <string>  // names
#include <vector>  // nodes

#include <gmock/gmock.h>  // unordered matching
#include <gtest/gtest.h>  // tests

#include "engine/app/display.h"               // framebuffer size
#include "engine/core/log.h"                  // expected error lines
#include "engine/render/camera.h"             // the point of view
#include "engine/render/headless_renderer.h"  // under test
#include "engine/render/mesh_renderer.h"      // what is drawn
#include "engine/render/procedural_mesh.h"    // shapes
#include "engine/render/scene_renderer.h"     // under test
#include "engine/scene/scene.h"               // the world

namespace {
using engine::Colour;

std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader, Colour c = {1, 1, 1, 1},
                                               engine::BlendMode blend = engine::BlendMode::Opaque) {
  auto m = std::make_shared<engine::Material>(shader);
  m->SetColour("_Color", c);
  m->SetBlend(blend);
  return m;
}

struct Rig {
  engine::Scene scene;
  engine::Display display;
  engine::RenderSettings settings;
  engine::HeadlessRenderer headless;
  engine::SceneRenderer renderer{headless};
  std::shared_ptr<engine::Mesh> box = engine::MakeBox();
  engine::Camera* camera = nullptr;

  // A camera at the origin looking down +z.
  Rig() { camera = scene.CreateNode("camera")->AddBehaviour<engine::Camera>(); }

  engine::MeshRenderer* Put(const glm::vec3& at, std::shared_ptr<engine::Material> m, engine::Node* parent = nullptr) {
    engine::Node* n = scene.CreateNode("thing", parent);
    n->SetLocalPosition(at);
    auto* r = n->AddBehaviour<engine::MeshRenderer>();
    r->mesh = box;
    r->SetSharedMaterial(std::move(m));
    return r;
  }

  const engine::RenderStats& Draw() {
    const engine::RenderFrame& f = renderer.BuildFrame(scene, display, settings);
    headless.Draw(f);
    return headless.Stats();
  }
};

TEST(SceneRenderer, DrawCallsFollowMaterialsNotObjects) {
  struct Case {
    int cubes, materials;
    bool sky;
    int draws;
  };
  for (const Case c : {Case{2000, 4, false, 4}, Case{2000, 4, true, 5}, Case{10, 1, false, 1}, Case{3, 3, false, 3}}) {
    SCOPED_TRACE(std::to_string(c.cubes) + " cubes, " + std::to_string(c.materials) + " materials");
    Rig rig;
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (int i = 0; i < c.materials; ++i) mats.push_back(MakeMaterial("lit", {0.2f * static_cast<float>(i), 0.5f, 0.5f}));
    for (int i = 0; i < c.cubes; ++i)  // a block of cubes 40 to 80 units ahead
      rig.Put({static_cast<float>(i % 20) - 10.0f, static_cast<float>((i / 20) % 10) - 5.0f, 40.0f + static_cast<float>(i / 200) * 4.0f},
              mats[static_cast<std::size_t>(i % c.materials)]);
    if (c.sky) rig.settings.skybox = MakeMaterial("sky");
    const engine::RenderStats& s = rig.Draw();
    EXPECT_EQ(s.drawCalls, c.draws);
    EXPECT_EQ(s.instances, c.cubes);
    EXPECT_EQ(s.triangles, c.cubes * 12);
    EXPECT_EQ(rig.headless.DrewSky(), c.sky);
  }
}

TEST(SceneRenderer, DrawsOnlyEnabledRenderersOnShownNodesThroughTheMainCamera) {
  Rig rig;
  auto red = MakeMaterial("lit", {1, 0, 0});
  engine::Node* group = rig.scene.CreateNode("group");
  rig.Put({0, 0, 10}, red, group);
  rig.Put({1, 0, 10}, red, group);
  engine::MeshRenderer* off = rig.Put({2, 0, 10}, red);
  EXPECT_EQ(rig.Draw().instances, 3);

  group->SetShown(false);
  off->SetEnabled(false);
  EXPECT_EQ(rig.Draw().instances, 0);
  group->SetShown(true);
  EXPECT_EQ(rig.Draw().instances, 2);

  // A camera not marked main serves only while there is no main one: turned around, it sees
  // nothing ahead of the first.
  rig.camera->isMain = false;
  engine::Node* back = rig.scene.CreateNode("back camera");
  back->SetEulerAngles({0, 180, 0});
  back->AddBehaviour<engine::Camera>();
  EXPECT_EQ(rig.Draw().instances, 0);
  back->SetShown(false);
  EXPECT_EQ(rig.Draw().instances, 2);

  rig.camera->SetEnabled(false);  // no camera at all: only the overlay would be drawn
  EXPECT_EQ(rig.Draw().drawCalls, 0);
  EXPECT_FALSE(rig.renderer.LastFrame().hasCamera);
}

// The walk draws each node at its cached world pose: whatever changed since the last read
// (the parent moved after the child was read, angles written and not read, a new parent, a
// death with angles waiting) must show in the next frame as the local poses give it.
TEST(SceneRenderer, DrawsEveryNodeWhereItsLocalPosesPutItNow) {
  using Angles = std::optional<glm::vec3>;  // world Euler angles a case gave the thing, if any
  struct Case {
    const char* name;
    Angles (*between)(engine::Scene&, engine::Node* holder, engine::Node* thing, engine::Node* other, int frame);
  };
  const Case cases[] = {
      {"the parent moves after the child was read",
       [](engine::Scene&, engine::Node* holder, engine::Node* thing, engine::Node*, int f) -> Angles {
         (void)thing->Position();
         holder->SetPosition({0.5f * static_cast<float>(f), 0.0f, 20.0f});
         return std::nullopt;
       }},
      {"the parent turns by angles after the child was read",
       [](engine::Scene&, engine::Node* holder, engine::Node* thing, engine::Node*, int f) -> Angles {
         (void)thing->LocalToWorld();
         holder->SetEulerAngles({0.0f, 25.0f * static_cast<float>(f), 0.0f});
         return std::nullopt;
       }},
      {"spun by world angles, never read",
       [](engine::Scene&, engine::Node*, engine::Node* thing, engine::Node*, int f) -> Angles {
         const glm::vec3 angles{0.0f, 100.0f + 37.0f * static_cast<float>(f), 10.0f};
         thing->SetEulerAngles(angles);
         return angles;
       }},
      {"spun, then its parent moves",
       [](engine::Scene&, engine::Node* holder, engine::Node* thing, engine::Node*, int f) -> Angles {
         thing->SetLocalEulerAngles({0.0f, 37.0f * static_cast<float>(f), 0.0f});
         holder->SetLocalPosition({0.0f, 0.25f * static_cast<float>(f), 20.0f});
         return std::nullopt;
       }},
      {"moved to another parent after a read",
       [](engine::Scene&, engine::Node* holder, engine::Node* thing, engine::Node* other, int f) -> Angles {
         (void)thing->Position();
         thing->SetParent(f % 2 ? other : holder, f % 3 == 0);
         return std::nullopt;
       }},
      {"a sibling with angles waiting dies",
       [](engine::Scene& scene, engine::Node* holder, engine::Node*, engine::Node*, int f) -> Angles {
         engine::Node* doomed = scene.CreateNode("doomed", holder);
         doomed->SetEulerAngles({0.0f, 10.0f * static_cast<float>(f), 0.0f});
         holder->SetEulerAngles({0.0f, 5.0f * static_cast<float>(f), 0.0f});
         scene.Destroy(doomed);
         return std::nullopt;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    engine::Node* holder = rig.scene.CreateNode("holder");
    holder->SetLocalPosition({0.0f, 0.0f, 20.0f});
    holder->SetLocalScale(glm::vec3(1.5f));
    engine::Node* other = rig.scene.CreateNode("other");
    other->SetLocalPosition({2.0f, 1.0f, 25.0f});
    other->SetLocalEulerAngles({0.0f, -60.0f, 0.0f});
    engine::Node* thing = rig.Put({1.0f, 0.0f, 2.0f}, MakeMaterial("lit"), holder)->GetNode();
    for (int f = 1; f <= 4; ++f) {
      SCOPED_TRACE(f);
      rig.Draw();
      const Angles angles = c.between(rig.scene, holder, thing, other, f);
      ASSERT_EQ(rig.Draw().instances, 1);
      glm::mat4 want = thing->LocalMatrix();
      for (const engine::Node* p = thing->Parent(); p; p = p->Parent()) want = p->LocalMatrix() * want;
      const glm::mat4& got = rig.renderer.LastFrame().opaque.at(0).instances.at(0);
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(got[col][row], want[col][row], 1e-4f) << col << "," << row;
      if (angles) {  // turned as written, under the holder's scale of 1.5
        const glm::mat3 turn = glm::mat3_cast(engine::EulerToRotation(*angles));
        for (int col = 0; col < 3; ++col)
          for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(got[col][row] / 1.5f, turn[col][row], 1e-4f) << col << "," << row;
      }
    }
  }
}

TEST(SceneRenderer, CullsOutsideTheViewAndBeyondTheFog) {
  Rig rig;
  auto grey = MakeMaterial("lit");
  rig.Put({0, 0, 50}, grey);    // ahead, inside the fog
  rig.Put({0, 0, -5}, grey);    // behind the camera
  rig.Put({300, 0, 20}, grey);  // far to the right, outside the view
  rig.Put({0, 0, 150}, grey);   // ahead, beyond the fog's end
  rig.Put({0, 0, 100.3f}, grey);  // its near side is still inside
  rig.settings.fog.enabled = true;
  rig.settings.fog.start = 20;
  rig.settings.fog.end = 100;
  EXPECT_EQ(rig.Draw().instances, 2);
  const engine::CullStats& c = rig.renderer.LastCullStats();
  EXPECT_EQ(c.items, 5);
  EXPECT_EQ(c.culledByView, 2);
  EXPECT_EQ(c.culledByFog, 1);

  rig.settings.fog.enabled = false;
  EXPECT_EQ(rig.Draw().instances, 3);
  rig.camera->farClip = 60;  // the far plane culls too
  EXPECT_EQ(rig.Draw().instances, 1);
}

TEST(SceneRenderer, TransparentDrawsGoBackToFrontAndShareNeighbouringBatches) {
  Rig rig;
  auto glass = MakeMaterial("unlit", {1, 1, 1, 0.5f}, engine::BlendMode::Alpha);
  auto smoke = MakeMaterial("unlit", {1, 1, 1, 0.5f}, engine::BlendMode::Additive);
  auto solid = MakeMaterial("lit");
  rig.Put({0, 0, 10}, glass);
  rig.Put({0, 0, 30}, smoke);
  rig.Put({0, 0, 40}, glass);
  rig.Put({0, 0, 45}, glass);
  rig.Put({0, 0, 20}, solid);
  rig.Draw();
  const auto& list = rig.headless.DrawList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_FALSE(list[0].transparent);  // opaque first
  EXPECT_EQ(list[1].material, glass.get());
  EXPECT_EQ(list[1].instances, 2);  // the two farthest share one draw
  EXPECT_EQ(list[2].material, smoke.get());
  EXPECT_EQ(list[3].material, glass.get());
  EXPECT_EQ(list[3].instances, 1);
  const auto& batches = rig.renderer.LastFrame().transparent;
  EXPECT_FLOAT_EQ(batches[0].instances[0][3].z, 45.0f);
  EXPECT_FLOAT_EQ(batches[0].instances[1][3].z, 40.0f);
}

// Opaque batches go nearest first (a batch where its nearest item is, its instances nearest
// first), and a backdrop's after every other, however near: the depth test then turns away the
// fragments nearer things hide before they are shaded.
TEST(SceneRenderer, OpaqueDrawsGoNearestFirstAndTheBackdropLast) {
  Rig rig;
  auto red = MakeMaterial("lit", {1, 0, 0, 1}), green = MakeMaterial("lit", {0, 1, 0, 1});
  auto blue = MakeMaterial("lit", {0, 0, 1, 1}), ground = MakeMaterial("lit", {0.3f, 0.2f, 0.1f, 1});
  rig.Put({0, 0, 30}, red);
  rig.Put({1, 0, 12}, green);
  rig.Put({0, 0, 50}, blue);
  rig.Put({-1, 0, 8}, red);
  rig.Put({0, -2, 5}, ground)->backdrop = true;  // the nearest of all, but behind the rest
  rig.Put({2, 0, 60}, ground)->backdrop = true;
  rig.Put({0, 0, 20}, green);
  rig.Draw();
  const auto& batches = rig.renderer.LastFrame().opaque;
  ASSERT_EQ(batches.size(), 4u);
  const std::vector<std::pair<const engine::Material*, std::vector<float>>> want = {
      {red.get(), {8, 30}}, {green.get(), {12, 20}}, {blue.get(), {50}}, {ground.get(), {5, 60}}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("batch " + std::to_string(i));
    EXPECT_EQ(batches[i].material.get(), want[i].first);
    ASSERT_EQ(batches[i].instances.size(), want[i].second.size());
    for (std::size_t k = 0; k < want[i].second.size(); ++k)
      EXPECT_FLOAT_EQ(batches[i].instances[k][3].z, want[i].second[k]);
  }
}

// Items of one material and one mesh but of different sub-meshes are different draws, each of
// its own part of the mesh (here 2 triangles and 10 of a box's 12), opaque or transparent.
TEST(SceneRenderer, SubMeshesOfOneMeshAndMaterialDrawApart) {
  struct Batch {
    std::uint32_t subMesh;
    std::size_t instances;
    bool operator==(const Batch&) const = default;
  };
  struct Case {
    const char* what;
    engine::BlendMode blend;
    std::vector<float> depths;  // one renderer with the material on both sub-meshes at each
    std::vector<Batch> batches;
  };
  const Case cases[] = {
      {"opaque, one renderer", engine::BlendMode::Opaque, {10}, {{0, 1}, {1, 1}}},
      {"opaque, two renderers", engine::BlendMode::Opaque, {10, 20}, {{0, 2}, {1, 2}}},
      {"transparent, one renderer", engine::BlendMode::Alpha, {10}, {{0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    auto split = std::make_shared<engine::Mesh>();
    split->vertices = rig.box->vertices;
    split->indices = rig.box->indices;
    split->submeshes = {{0, 6}, {6, 30}};
    split->Changed();
    auto material = MakeMaterial("unlit", {1, 1, 1, 0.5f}, c.blend);
    for (float z : c.depths) {
      engine::MeshRenderer* r = rig.Put({0, 0, z}, material);
      r->mesh = split;
      r->materials = {material, material};
    }
    const engine::RenderStats& stats = rig.Draw();
    const engine::RenderFrame& frame = rig.renderer.LastFrame();
    const auto& drawn = c.blend == engine::BlendMode::Opaque ? frame.opaque : frame.transparent;
    EXPECT_EQ((c.blend == engine::BlendMode::Opaque ? frame.transparent : frame.opaque).size(), 0u);
    std::vector<Batch> batches;
    for (const engine::DrawBatch& b : drawn) batches.push_back({b.subMesh, b.instances.size()});
    EXPECT_EQ(batches, c.batches);
    EXPECT_EQ(stats.drawCalls, static_cast<int>(c.batches.size()));
    EXPECT_EQ(stats.triangles, static_cast<int>(c.depths.size()) * (2 + 10));
  }
}

TEST(HeadlessRenderer, UploadsMeshesAndTexturesOnlyWhenTheyChange) {
  Rig rig;
  auto textured = MakeMaterial("lit");
  auto texture = std::make_shared<engine::Texture>();
  texture->Image()->width = texture->Image()->height = 1;
  texture->Image()->pixels = {255, 255, 255, 255};
  textured->SetTexture("_MainTex", texture);
  engine::MeshRenderer* r = rig.Put({0, 0, 10}, textured);
  rig.Draw();
  rig.Draw();
  EXPECT_EQ(rig.headless.MeshUploads(), 1);
  EXPECT_EQ(rig.headless.TextureUploads(), 1);
  rig.box->vertices[0].position.y += 0.1f;
  rig.box->Changed();
  ++texture->Image()->version;
  rig.Draw();
  EXPECT_EQ(rig.headless.MeshUploads(), 2);
  EXPECT_EQ(rig.headless.TextureUploads(), 2);

  // A mesh nobody holds any more is dropped from the cache.
  r->mesh = engine::MakeSphere();
  rig.box.reset();
  rig.Draw();
  rig.Draw();
  EXPECT_EQ(rig.headless.CachedMeshes(), 1u);
}

TEST(HeadlessRenderer, RefusesBrokenMeshesAndUnknownShadersOnceWithALine) {
  engine::LogCapture log;
  Rig rig;
  auto odd = MakeMaterial("marble");
  rig.Put({0, 0, 10}, odd);
  rig.Put({1, 0, 10}, odd);
  auto broken = std::make_shared<engine::Mesh>();
  broken->vertices.resize(3);
  broken->indices = {0, 1, 7};
  broken->Changed();
  rig.Put({2, 0, 10}, MakeMaterial("lit"))->mesh = broken;
  rig.Draw();
  rig.Draw();
  const auto& list = rig.headless.DrawList();
  ASSERT_EQ(list.size(), 1u);  // the broken mesh is skipped
  EXPECT_EQ(list[0].shader, "unlit");
  EXPECT_THAT(log.Errors(), testing::UnorderedElementsAre("render: unknown shader \"marble\", drawn unlit",
                                                         "render: mesh not drawn: index 7 beyond 3 vertices"));
}

TEST(HeadlessRenderer, OverlayRunsShareADrawWhenImageAndClipAgree) {
  engine::HeadlessRenderer headless;
  auto atlas = std::make_shared<engine::OverlayImage>();
  engine::OverlayList overlay;
  auto quad = [&](float x, std::shared_ptr<const engine::OverlayImage> image, glm::vec4 clip = {-1e9f, -1e9f, 1e9f, 1e9f}) {
    engine::OverlayQuad q;
    q.min = {x, 0};
    q.max = {x + 10, 10};
    q.image = std::move(image);
    q.clip = clip;
    overlay.quads.push_back(q);
  };
  quad(0, nullptr);
  quad(10, nullptr);
  quad(20, atlas);
  quad(30, atlas);
  quad(40, atlas, {0, 0, 100, 100});
  quad(500, atlas, {0, 0, 100, 100});  // clipped away entirely: skipped
  engine::RenderFrame frame;
  frame.overlay = &overlay;
  headless.Draw(frame);
  EXPECT_EQ(headless.Stats().drawCalls, 3);
  EXPECT_EQ(headless.Stats().overlayQuads, 5);
}
}  // namespace
