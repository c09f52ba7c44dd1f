// Animation content files: curves, clips and controllers load by resource path; each kind of
// damage is refused with the JSON place it sits at, and reaches the log as one RES line.
#include <functional>  // readers under test
#include <string>      // texts

#include <gtest/gtest.h>  // tests

#include "engine/anim/anim_controller.h"        // a template's component
#include "engine/anim/anim_controller_asset.h"  // loaded controllers
#include "engine/anim/anim_files.h"             // under test
#include "engine/anim/anim_setup.h"             // the asset kinds
#include "engine/anim/anim_system.h"            // stepping the copy
#include "engine/anim/clip.h"                   // loaded clips
#include "engine/anim/curve.h"                  // loaded curves
#include "engine/core/errors.h"                 // FormatError
#include "engine/core/log.h"                    // the RES line
#include "engine/resources/asset_kinds.h"       // registration
#include "engine/resources/resource_store.h"    // loading by path
#include "engine/scene/scene.h"                 // the copy

namespace {

// The macro must expand to a string literal, because it is joined to the path by literal
// concatenation.
const std::string kRoot = BEATSKATE_TEST_FIXTURES "/engine/anim/fixtures";

// Runs one reader and turns its FormatError into text to compare. A reader that accepts the input
// gives "(no fault)", which matches none of the expected faults; an exception of another type
// passes through and fails the test.
std::string Fault(const std::function<void()>& read) {
  try {
    read();
  } catch (const engine::FormatError& e) {
    return e.what();
  }
  return "(no fault)";
}

TEST(AnimFiles, LoadByResourcePath) {
  // The kinds are registered before the first load, and each test that uses a store does so
  // itself, so it can run alone.
  engine::RegisterAnimAssetKinds(engine::AssetKinds::Main());
  engine::ResourceStore store(kRoot);
  engine::LogCapture log;
  auto curve = store.LoadAsset<engine::AnimCurve>("Anim/Jump");
  ASSERT_NE(curve, nullptr);
  EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 1.0f);

  auto runner = store.LoadAsset<engine::AnimControllerAsset>("Anim/Runner");
  ASSERT_NE(runner, nullptr);
  const auto& layers = runner->Layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].states[0].speed, 0.0f);
  EXPECT_EQ(layers[1].defaultState, 0);
  EXPECT_EQ(layers[1].states[0].clip, nullptr);
  EXPECT_TRUE(layers[1].states[1].loop);
  // Files name the next state, while the loaded state holds its index within the layer: 0 is the
  // layer's first state.
  EXPECT_EQ(layers[1].states[2].next, 0);
  // One clip, shared by every state that names it.
  auto sway = layers[0].states[0].clip;
  // Checked first, because two null pointers would pass the equality checks below without showing
  // that the clip is shared.
  ASSERT_NE(sway, nullptr);
  EXPECT_EQ(sway, layers[1].states[2].clip);
  EXPECT_EQ(sway, store.LoadAsset<engine::AnimClip>("Anim/Sway"));
  EXPECT_FLOAT_EQ(sway->Length(), 2.0f);
  ASSERT_EQ(sway->Tracks().size(), 4u);
  EXPECT_EQ(sway->Tracks()[1].path, "Body/FootL");
  // The track keys only component 2, z, so component 0, x, must report that it is not animated.
  EXPECT_FALSE(sway->Tracks()[1].Animates(0));
  EXPECT_TRUE(sway->Tracks()[1].Animates(2));
  EXPECT_EQ(sway->Tracks()[2].channel, engine::AnimChannel::Alpha);
  // Checked before the broken load, so the two errors counted below can come only from that load.
  EXPECT_TRUE(log.Errors().empty());

  // A controller whose clip is missing: the clip's line, then the controller's with the place.
  EXPECT_EQ(store.LoadAsset<engine::AnimControllerAsset>("Anim/Broken"), nullptr);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u);
  // rfind with position 0 looks only at the start of the text, so a result of 0 means the line
  // begins with this prefix.
  EXPECT_EQ(errors[0].rfind("RES: [Anim/Missing] animation clip not found", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("RES: [Anim/Broken] ", 0), 0u) << errors[1];
  EXPECT_NE(errors[1].find("Broken.json: /layers/0/states/0/clip: a clip that loads"), std::string::npos) << errors[1];
}

TEST(AnimFiles, ATemplateCarriesTheControllerByPath) {
  engine::RegisterAnimAssetKinds(engine::AssetKinds::Main());
  engine::Scene scene;
  // The store is given the scene here because Instantiate needs somewhere to put the copy; the
  // test above only loads assets.
  engine::ResourceStore store(kRoot, &scene);
  engine::LogCapture log;
  engine::Node* runner = store.Instantiate("Prefabs/Runner");
  ASSERT_NE(runner, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
  auto* ani = runner->GetBehaviour<engine::AnimController>();
  ASSERT_NE(ani, nullptr);
  // Compares pointers: the template's component and a direct load by path must share one
  // controller object.
  EXPECT_EQ(ani->Controller(), store.LoadAsset<engine::AnimControllerAsset>("Anim/Runner"));
  EXPECT_EQ(ani->CurrentState(1), "null");
  ani->Play("skating", 0, 0.5f);  // the sway's middle: x 0; the trail shows from 1 s on
  ani->Play("speedUp", 1, 0.75f);
  // A step of 0 seconds writes the poses of the play calls without moving their times on.
  scene.System<engine::AnimSystem>().Step(0.0f);
  // Layer 0 alone would leave x at 0, so 0.65 can only come from layer 1.
  EXPECT_NEAR(runner->FindChild("Body")->LocalPosition().x, 1.3f * 0.5f, 1e-5f);  // layer 1 wins x
  EXPECT_TRUE(runner->FindChild("Body/Trail")->ShownSelf());
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();  // Label has no Tinted: skipped quietly
}

// Feeds each reader small texts with one kind of damage and checks that the message names the JSON
// place and what was expected there.
TEST(AnimFiles, DamagedFilesAreRefusedWithThePlace) {
  // kind picks the reader, text is the file's content and fault is a part the message must
  // contain. Places count from 0: in the third curve case the times run 1 then 0.5, so the fault
  // sits at /keys/1/0, the time of the second key.
  struct Case {
    const char* kind;
    const char* text;
    const char* fault;
  } cases[] = {
      {"curve", R"({"keys": []})", "/keys: a list of at least one key"},
      {"curve", R"({"keys": [[0, 1], [0.5]]})", "/keys/1: [time, value] or"},
      {"curve", R"({"keys": [[1, 0], [0.5, 1]]})", "/keys/1/0: a time no earlier than the key before"},
      {"curve", R"({"keys": [[0, 1e39]]})", "/keys/0/1: a number within float range"},
      {"curve", R"({"keys": [{"time": 0}]})", "/keys/0/value: the key's value"},
      {"curve", R"({"keys": [[0, 0]], "loop": true})", "/loop: no such key"},
      {"curve", R"({"keys": [[0, "a"]]})", "/keys/0/1: a number"},
      {"curve", "{\"keys\": [[0, 0]\n", "2:1: "},
      {"clip", R"({"tracks": [{"path": "A", "channel": "spin", "x": [[0, 0]]}]})", "/tracks/0/channel: position, rotation"},
      {"clip", R"({"tracks": [{"channel": "position"}]})", "/tracks/0: keys for x, y or z"},
      {"clip", R"({"tracks": [{"channel": "alpha", "x": [[0, 0]]}]})", "/tracks/0/x: no such key"},
      {"clip", R"({"tracks": [{"channel": "colour", "r": [[0, 0]], "w": [[0, 1]]}]})", "/tracks/0/w: no such key"},
      {"clip", R"({"length": -1, "tracks": []})", "/length: a length of 0 seconds or more"},
      {"clip", R"({"length": 1})", "/tracks: a list of tracks"},
      {"controller", R"({"layers": []})", "/layers: a list of at least one layer"},
      {"controller", R"({"layers": [{"states": []}]})", "/layers/0/states: a list of at least one state"},
      {"controller", R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})", "/layers/0/states/1/name: a name no other state"},
      {"controller", R"({"layers": [{"states": [{"name": "a", "next": "b"}]}]})", "/layers/0/states/0/next: the name of a state"},
      {"controller", R"({"layers": [{"default": "b", "states": [{"name": "a"}]}]})", "/layers/0/default: the name of a state"},
      {"controller", R"({"layers": [{"weight": 2, "states": [{"name": "a"}]}]})", "/layers/0/weight: a weight from 0 to 1"},
      {"controller", R"({"layers": [{"states": [{"clip": "X"}]}]})", "/layers/0/states/0/name: the state's name"},
      {"controller", R"({"layers": [{"states": [{"name": "a", "loop": 1}]}]})", "/layers/0/states/0/loop: true or false"},
  };
  // A clip source that finds nothing, so controller texts can be read without a store. The case
  // with clip "X" and no name still expects the name fault, so the missing name has to be reported
  // ahead of the clip that does not load.
  const engine::ClipSource noClips = [](const std::string&) { return std::shared_ptr<const engine::AnimClip>(); };
  for (const Case& c : cases) {
    const std::string kind = c.kind;
    const std::string fault = Fault([&] {
      // A kind other than "curve" or "clip" goes to the controller reader, so a new kind of case
      // needs its own branch here.
      if (kind == "curve") engine::ReadCurveFile(c.text);
      else if (kind == "clip") engine::ReadClipFile(c.text);
      else engine::ReadControllerFile(c.text, noClips);
    });
    // Looks for the fault anywhere in the message, as other text may surround it. EXPECT lets the
    // remaining cases run after a mismatch, and the output shows the input beside the message it
    // gave.
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << "\n  gave: " << fault;
  }
}

}  // namespace
