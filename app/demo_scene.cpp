#include "app/demo_scene.h"

#include <cstdio>  // printf

#include "engine/reflect/class_builder.h"  // registration of the demo behaviour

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
