#include "app/demo_scene.h"

#include <cstdio>  // printf

#include "engine/reflect/class_builder.h"  // registration of the demo behaviour
#include "engine/render/camera.h"          // the point of view
#include "engine/render/material.h"        // the box's and the sky's look
#include "engine/render/mesh_renderer.h"   // the box
#include "engine/render/procedural_mesh.h" // its shape

namespace {
// Turns its node about the up axis and, after a second, says so once through a delayed call.
class Spinner : public engine::Behaviour {
public:
  float degreesPerSecond = 90.0f;
  int frames = 0;
  bool announced = false;
  void Announce() {
    announced = true;
    std::printf("  delayed call Announce() ran at t=%.2fs\n", GetScene().Clock().time);
  }

protected:
  void OnFirstFrame() override { CallLater("Announce", 1.0f); }
  void OnFrame() override {
    ++frames;
    glm::vec3 e = GetNode()->LocalEulerAngles();
    e.y += degreesPerSecond * GetScene().Clock().deltaTime;
    GetNode()->SetLocalEulerAngles(e);
  }
};
}  // namespace

void RegisterDemoTypes(engine::TypeRegistry& registry) {
  engine::RegisterClass<Spinner>(registry, "Spinner", "Demo")
      .Method("Announce", &Spinner::Announce)
      .Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

DemoReport BuildDemoScene(engine::Runtime& runtime) {
  engine::Scene& scene = runtime.GetScene();
  DemoReport r;
  r.spinner = scene.CreateNode("Spinner");
  r.spinner->AddBehaviour<Spinner>();
  r.rider = scene.CreateNode("Rider", r.spinner);
  r.rider->SetLocalPosition({2.0f, 0.0f, 0.0f});

  // What the window shows: the spinner as a lit orange box, a rider box, a camera behind and
  // above them looking down a little, a gradient sky.
  auto box = engine::MakeBox();
  auto orange = std::make_shared<engine::Material>("lit");
  orange->SetColour("_Color", {1.0f, 0.55f, 0.1f, 1.0f});
  auto teal = std::make_shared<engine::Material>("lit");
  teal->SetColour("_Color", {0.1f, 0.8f, 0.75f, 1.0f});
  auto* spinnerLook = r.spinner->AddBehaviour<engine::MeshRenderer>();
  spinnerLook->mesh = box;
  spinnerLook->SetSharedMaterial(orange);
  auto* riderLook = r.rider->AddBehaviour<engine::MeshRenderer>();
  riderLook->mesh = box;
  riderLook->SetSharedMaterial(teal);
  r.rider->SetLocalScale(glm::vec3(0.5f));
  engine::Node* eye = scene.CreateNode("Main Camera");
  eye->SetPosition({0.0f, 3.0f, -7.0f});
  eye->SetEulerAngles({20.0f, 0.0f, 0.0f});
  eye->AddBehaviour<engine::Camera>();
  auto sky = std::make_shared<engine::Material>("sky");
  sky->SetColour("_SkyColor", {0.25f, 0.45f, 0.9f, 1.0f});
  sky->SetColour("_HorizonColor", {0.85f, 0.75f, 0.95f, 1.0f});
  sky->SetColour("_GroundColor", {0.2f, 0.15f, 0.3f, 1.0f});
  runtime.GetRenderSettings().skybox = sky;
  return r;
}

void PrintDemoReport(engine::Runtime& runtime, const DemoReport& r, const engine::HeadlessResult& result) {
  auto* s = r.spinner->GetBehaviour<Spinner>();
  glm::vec3 p = r.rider->Position();
  std::printf("Ran %lld frames (%.2f s of frame time) headless.\n", static_cast<long long>(result.frames),
              result.seconds);
  std::printf("  spinner: %d frame calls, now at %.1f degrees; rider's world position (%.2f, %.2f, %.2f)\n",
              s->frames, r.spinner->LocalEulerAngles().y, p.x, p.y, p.z);
  std::printf("  data folder: %s\n", runtime.Paths().persistentData.string().c_str());
}
