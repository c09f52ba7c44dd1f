#include "app/demo_scene.h"

#include <cstdio>  // printf
#include <memory>  // the sky material
#include <string>  // labels

#include "engine/core/colour.h"               // switch colours
#include "engine/reflect/class_builder.h"     // registration of the demo behaviours
#include "engine/render/material.h"           // the sky
#include "engine/render/render_settings.h"    // fog and sky
#include "engine/resources/resource_store.h"  // the template
#include "engine/ui/image_widget.h"           // the switch's face
#include "engine/ui/text_widget.h"            // the switch's label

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

// The scene's look, as data: linear fog and the sky material, put into the running engine's
// render settings when the scene is made.
class DemoLook : public engine::Behaviour {
public:
  bool fog = true;
  engine::Colour fogColour{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStart = 10.0f;
  float fogEnd = 100.0f;
  std::shared_ptr<engine::Material> sky;

protected:
  void OnCreate() override {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return;
    engine::RenderSettings& s = rt->GetRenderSettings();
    s.fog.enabled = fog;
    s.fog.mode = engine::FogMode::Linear;
    s.fog.colour = fogColour;
    s.fog.start = fogStart;
    s.fog.end = fogEnd;
    s.skybox = sky;
  }
};

// The button's effect: each click switches the button's face between two colours and its
// label between two texts.
class DemoSwitch : public engine::Behaviour {
public:
  engine::ImageWidget* face = nullptr;
  engine::TextWidget* label = nullptr;
  engine::Colour offColour{0.2f, 0.35f, 0.85f, 1.0f};
  engine::Colour onColour{0.15f, 0.75f, 0.3f, 1.0f};
  std::string offText = "Tap me";
  std::string onText = "Tapped!";
  bool on = false;

  void Toggle() {
    on = !on;
    Apply();
  }

protected:
  void OnCreate() override { Apply(); }

private:
  void Apply() {
    if (face) face->colour = on ? onColour : offColour;
    if (label) label->text = on ? onText : offText;
  }
};
}  // namespace

void RegisterDemoTypes(engine::TypeRegistry& registry) {
  engine::RegisterClass<Spinner>(registry, "Spinner", "Demo")
      .Method("Announce", &Spinner::Announce)
      .Field("degreesPerSecond", &Spinner::degreesPerSecond);
  engine::RegisterClass<DemoLook>(registry, "DemoLook", "Demo")
      .Field("fog", &DemoLook::fog)
      .Field("fogColour", &DemoLook::fogColour)
      .Field("fogStart", &DemoLook::fogStart)
      .Field("fogEnd", &DemoLook::fogEnd)
      .Field("sky", &DemoLook::sky);
  engine::RegisterClass<DemoSwitch>(registry, "DemoSwitch", "Demo")
      .Method("Toggle", &DemoSwitch::Toggle)
      .Field("face", &DemoSwitch::face)
      .Field("label", &DemoSwitch::label)
      .Field("offColour", &DemoSwitch::offColour)
      .Field("onColour", &DemoSwitch::onColour)
      .Field("offText", &DemoSwitch::offText)
      .Field("onText", &DemoSwitch::onText)
      .Field("on", &DemoSwitch::on);
}

DemoReport BuildDemoScene(engine::Runtime& runtime) {
  DemoReport r;
  r.root = runtime.Resources().Instantiate("Demo/DemoScene");
  if (!r.root) return r;
  r.spinner = r.root->FindChild("Spinner");
  r.rider = r.root->FindChild("Spinner/Rider");
  return r;
}

void PrintDemoReport(engine::Runtime& runtime, const DemoReport& r, const engine::HeadlessResult& result) {
  std::printf("Ran %lld frames (%.2f s of frame time) headless.\n", static_cast<long long>(result.frames),
              result.seconds);
  if (!r.spinner || !r.rider) {
    std::printf("  the demo scene could not be built (see the error above)\n");
    return;
  }
  auto* s = r.spinner->GetBehaviour<Spinner>();
  glm::vec3 p = r.rider->Position();
  std::printf("  spinner: %d frame calls, now at %.1f degrees; rider's world position (%.2f, %.2f, %.2f)\n",
              s ? s->frames : 0, r.spinner->LocalEulerAngles().y, p.x, p.y, p.z);
  std::printf("  data folder: %s\n", runtime.Paths().persistentData.string().c_str());
}
