#include "tools/content/palettes.h"

#include <iterator>  // size

#include "tools/content/template_json.h"  // JSON helpers

namespace content {
namespace {

struct Theme {
  const char* sky;      // looking straight up
  const char* horizon;  // at the horizon; the fog and the sky below it too
  const char* road;
  const char* cone;
};

// Level 1 (Sunrise Glide): dusk, mint morning, sunset, amber. Level 2 (Neon Nights): night
// skies over dark roads with neon kerbs. Level 3 (Overdrive): fire and steel.
constexpr Theme kThemes[] = {
    {"#1b2a6bff", "#e07bb0ff", "#3a4fa0ff", "#f0a040ff"},
    {"#0d3b3aff", "#9be3c2ff", "#1f8a70ff", "#f2d35bff"},
    {"#2a0b3aff", "#ff7a59ff", "#7a2fa0ff", "#40e0ffff"},
    {"#3a0d0aff", "#ffc46bff", "#b0402aff", "#6be1ffff"},

    {"#05051aff", "#4a2a8cff", "#2a2a6aff", "#ff2bd6ff"},
    {"#020c1cff", "#1f6a96ff", "#16406aff", "#29f0ffff"},
    {"#12021cff", "#8a2a7eff", "#3a1656ff", "#b6ff3bff"},
    {"#000814ff", "#3a4aa0ff", "#1c2a78ff", "#ffd23bff"},

    {"#3a1200ff", "#ff9a3cff", "#4a4a5cff", "#ff3b3bff"},
    {"#101820ff", "#c8d4e0ff", "#4a5a70ff", "#ff6b00ff"},
    {"#2b0000ff", "#ff5a36ff", "#3a2222ff", "#ffd000ff"},
    {"#001a33ff", "#6ec6ffff", "#24446aff", "#ff8a00ff"},
};

ordered Asset(const std::string& path) { return ordered{{"asset", path}}; }

ordered ThemeEntry(int type, const std::string& suffix, const char* fog) {
  return ordered{{"type", type},
                 {"roadMat", Asset("Materials/Road" + suffix)},
                 {"SkyMat", Asset("Materials/Sky" + suffix)},
                 {"ConeMat", Asset("Materials/Cone" + suffix)},
                 {"FogColor", fog}};
}

ordered Lit(const char* colour) { return ordered{{"shader", "lit"}, {"colours", {{"_Color", colour}}}}; }

ordered Sky(const Theme& t) {
  return ordered{{"shader", "sky"}, {"colours", {{"_SkyColor", t.sky}, {"_HorizonColor", t.horizon}, {"_GroundColor", t.horizon}}}};
}

}  // namespace

int ThemeCount() { return static_cast<int>(std::size(kThemes)); }

std::map<std::string, std::string> PaletteFiles() {
  std::map<std::string, std::string> files;
  ordered themes = ordered::array();
  for (int i = 0; i < ThemeCount(); ++i) {
    const Theme& t = kThemes[i];
    const std::string n = std::to_string(i);
    files["Materials/Road" + n + ".json"] = Text(Lit(t.road));
    files["Materials/Cone" + n + ".json"] = Text(Lit(t.cone));
    files["Materials/Sky" + n + ".json"] = Text(Sky(t));
    themes.push_back(ThemeEntry(i, n, t.horizon));
  }
  // The live materials start as theme 0 (the game applies it at load in any case).
  files["Materials/Road.json"] = Text(Lit(kThemes[0].road));
  files["Materials/Cone.json"] = Text(Lit(kThemes[0].cone));
  files["Materials/Sky.json"] = Text(Sky(kThemes[0]));

  // Cube kinds in the order the track world reads them: the third is the speed-up marker.
  ordered cubes = ordered::array();
  for (const auto& [type, name] : {std::pair{"short", "Pickup"}, {"diamond", "Diamond"}, {"speed", "SpeedMarker"}, {"dead", "Obstacle"}})
    cubes.push_back(ordered{{"type", type}, {"cubeGameObject", Asset(std::string("Prefabs/Cubes/") + name)}});
  ordered setting;
  setting["type"] = "RoadSetting";
  setting["fields"]["cubeMes"] = cubes;
  setting["fields"]["roadMat"] = themes;
  setting["fields"]["InitMat"] = ThemeEntry(0, "", kThemes[0].horizon);
  files["Setting/RoadSetting.json"] = Text(setting);
  return files;
}

}  // namespace content
