#include "tools/content/template_writer.h"

#include <cmath>  // sin, cos

#include <nlohmann/json.hpp>

#include "game/runner/feet_model.h"           // the sway's reach
#include "tools/content/level_writer.h"       // piece kinds

namespace content {
namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTrackWidth = 3.4;  // wider than the sway's reach plus a foot either side

ordered Vec(double x, double y, double z) { return ordered::array({x, y, z}); }

ordered Node(const std::string& name) {
  ordered n;
  n["name"] = name;
  return n;
}

ordered Renderer(const std::string& mesh, const std::string& material) {
  ordered c;
  c["type"] = "MeshRenderer";
  c["fields"]["mesh"]["asset"] = mesh;
  c["fields"]["materials"] = ordered::array({ordered{{"asset", material}}});
  return c;
}

// A slab of track centred between two path points, turned to run from one to the other.
ordered Slab(const std::string& name, double x0, double y0, double z0, double x1, double y1, double z1) {
  ordered n = Node(name);
  const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double yaw = std::atan2(dx, dz) * 180.0 / kPi;
  const double pitch = -std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * 180.0 / kPi;
  n["position"] = Vec((x0 + x1) / 2, (y0 + y1) / 2 - 0.1, (z0 + z1) / 2);
  n["euler"] = Vec(pitch, yaw, 0);
  n["scale"] = Vec(1, 1, length * 1.02);  // a little overlap hides the seams
  n["components"] = ordered::array({Renderer("Meshes/TrackSlab", "Materials/Road")});
  return n;
}

ordered Piece(const PieceKind& kind) {
  ordered root = Node(kind.gameobjectname);
  const char* cls = "NormalRoad";
  switch (kind.motion) {
    case PieceMotion::Straight: cls = "NormalRoad"; break;
    case PieceMotion::Air: cls = "AirRoad"; break;
    case PieceMotion::Arc: cls = "CrookedRoad"; break;
    case PieceMotion::Dip: cls = "DownhillRoad"; break;
    case PieceMotion::Ramp: cls = "UpwardRoad"; break;
  }
  ordered road;
  road["type"] = cls;
  road["fields"]["RoadStart"]["node"] = "RoadStart";
  road["fields"]["RoadEnd"]["node"] = "RoadEnd";
  ordered children = ordered::array();
  children.push_back(Node("RoadStart"));
  ordered end = Node("RoadEnd");
  ordered track = Node("Track");
  ordered slabs = ordered::array();
  switch (kind.motion) {
    case PieceMotion::Straight:
      end["position"] = Vec(0, 0, kind.pathLength);
      slabs.push_back(Slab("Slab", 0, 0, 0, 0, 0, kind.pathLength));
      road["fields"]["curve"]["asset"] = "Curves/Flight";
      break;
    case PieceMotion::Air:
      // No track under a flight: the runner is in the air from start to end.
      end["position"] = Vec(0, 0, kind.pathLength);
      break;
    case PieceMotion::Arc: {
      const double r = kind.radius, e = kind.euler, s = e > 0 ? 1.0 : -1.0, a = std::fabs(e) * kPi / 180.0;
      end["position"] = Vec(s * (r - r * std::cos(a)), 0, r * std::sin(a));
      end["euler"] = Vec(0, s * std::fabs(e), 0);
      const int n = 12;
      for (int i = 0; i < n; ++i) {
        const double t0 = a * i / n, t1 = a * (i + 1) / n;
        slabs.push_back(Slab("Slab" + std::to_string(i), s * (r - r * std::cos(t0)), 0, r * std::sin(t0),
                             s * (r - r * std::cos(t1)), 0, r * std::sin(t1)));
      }
      break;
    }
    case PieceMotion::Dip: {
      // The chord runs along z; the model follows a circle round Center's height.
      const double r = kind.radius, half = kind.euler / 2 * kPi / 180.0;
      const double chord = kind.pathLength, centreY = r * std::cos(half);
      end["position"] = Vec(0, 0, chord);
      ordered centre = Node("Center");
      centre["position"] = Vec(0, centreY, chord / 2);
      children.push_back(centre);
      road["fields"]["Center"]["node"] = "Center";
      road["fields"]["curve"]["asset"] = "Curves/Flight";
      const int n = 10;
      auto at = [&](int i, double& y, double& z) {
        const double f = double(i) / n;
        const double angle = (180.0 + kind.euler / 2 - kind.euler * f) * kPi / 180.0;
        y = centreY + r * std::cos(angle);
        z = chord * f;
      };
      for (int i = 0; i < n; ++i) {
        double y0, z0, y1, z1;
        at(i, y0, z0);
        at(i + 1, y1, z1);
        slabs.push_back(Slab("Slab" + std::to_string(i), 0, y0, z0, 0, y1, z1));
      }
      break;
    }
    case PieceMotion::Ramp: {
      const double run = std::sqrt(kind.pathLength * kind.pathLength - kind.rise * kind.rise);
      end["position"] = Vec(0, kind.rise, run);
      slabs.push_back(Slab("Slab", 0, 0, 0, 0, kind.rise, run));
      road["fields"]["curve"]["asset"] = "Curves/RampFlight";
      break;
    }
  }
  children.push_back(end);
  if (!slabs.empty()) {
    track["children"] = slabs;
    children.push_back(track);
  }
  root["components"] = ordered::array({road});
  root["children"] = children;
  return root;
}

std::string Text(const ordered& j) { return j.dump(1) + "\n"; }

ordered Component(const std::string& type, ordered fields = ordered::object()) {
  ordered c;
  c["type"] = type;
  if (!fields.empty()) c["fields"] = fields;
  return c;
}

ordered BoxTrigger(double half) {
  return Component("BoxCollider",
                   ordered{{"moving", false}, {"center", Vec(0, half, 0)}, {"size", Vec(2 * half, 2 * half, 2 * half)}});
}

// A cube kind: the tagged trigger and the cube behaviour on the root (the runner hides the
// node it touched, and rebinding shows the root again), the look on a child.
ordered Cube(const std::string& name, const std::string& tag, const std::string& cls, const std::string& mesh,
             const std::string& material, double lift, bool spin) {
  ordered root = Node(name);
  root["tag"] = tag;
  root["components"] = ordered::array({Component(cls), BoxTrigger(FeetModel::CubeHalfWidth)});
  ordered look = Node("Look");
  look["position"] = Vec(0, lift, 0);
  ordered comps = ordered::array({Renderer(mesh, material)});
  if (spin) comps.push_back(Component("Rotate"));
  look["components"] = comps;
  root["children"] = ordered::array({look});
  return root;
}

ordered Foot(const std::string& name, double side) {
  ordered foot = Node(name);
  foot["position"] = Vec(side * FeetModel::FootSpread, 0.1, 0);
  foot["components"] = ordered::array(
      {Component("ColliderEvent"),
       Component("SphereCollider", ordered{{"moving", true}, {"radius", FeetModel::FootRadius}}),
       Renderer("Meshes/Foot", "Materials/Skate"),
       Component("TrailRenderer", ordered{{"time", 0.35}, {"startWidth", 0.16}, {"endWidth", 0.0},
                                          {"startColour", "#a0f0ffc0"}, {"endColour", "#a0f0ff00"},
                                          {"material", ordered{{"asset", "Materials/Trail"}}}})});
  return foot;
}

ordered Part(const std::string& name, ordered position, const std::string& mesh, const std::string& material) {
  ordered n = Node(name);
  n["position"] = position;
  n["components"] = ordered::array({Renderer(mesh, material)});
  return n;
}

ordered Character() {
  ordered chest = Node("Chest");
  chest["position"] = Vec(0, 0.55, 0);
  chest["children"] = ordered::array({Part("Trunk", Vec(0, 0, 0), "Meshes/Trunk", "Materials/Skater"),
                                      Part("Head", Vec(0, 0.55, 0), "Meshes/Head", "Materials/Skin"),
                                      Part("ArmL", Vec(-0.32, 0.05, 0), "Meshes/Arm", "Materials/Skater"),
                                      Part("ArmR", Vec(0.32, 0.05, 0), "Meshes/Arm", "Materials/Skater")});
  ordered torso = Node("Torso");
  torso["position"] = Vec(0, 0.45, 0);
  torso["children"] = ordered::array({chest, Part("Legs", Vec(0, 0.05, 0), "Meshes/Legs", "Materials/Trousers")});
  ordered body = Node("Body");
  body["children"] = ordered::array({torso, Foot("FootL", -1), Foot("FootR", 1)});
  ordered effect = Node("SpeedUpEffect");
  effect["active"] = false;
  effect["position"] = Vec(0, 0.8, -0.6);
  effect["components"] = ordered::array({Renderer("Meshes/SpeedGlow", "Materials/SpeedGlow")});
  ordered model = Node("PlayerObj");
  model["children"] = ordered::array({body, effect});
  ordered root = Node("Character");
  root["tag"] = "Player";
  ordered runner = Component("NormalCharacter");
  runner["fields"]["PlayerObj"]["node"] = "PlayerObj";
  runner["fields"]["SpeedUpEffect"]["node"] = "PlayerObj/SpeedUpEffect";
  runner["fields"]["Root_L"] = ordered{{"node", "PlayerObj/Body/FootL"}, {"component", "ColliderEvent"}};
  runner["fields"]["Root_R"] = ordered{{"node", "PlayerObj/Body/FootR"}, {"component", "ColliderEvent"}};
  runner["fields"]["Trail_L"] = ordered{{"node", "PlayerObj/Body/FootL"}, {"component", "TrailRenderer"}};
  runner["fields"]["Trail_R"] = ordered{{"node", "PlayerObj/Body/FootR"}, {"component", "TrailRenderer"}};
  root["components"] = ordered::array(
      {runner, Component("AnimController", ordered{{"controller", ordered{{"asset", "Anim/Runner"}}}})});
  root["children"] = ordered::array({model});
  return root;
}

}  // namespace

std::map<std::string, std::string> TrackContentFiles() {
  std::map<std::string, std::string> files;
  for (const PieceKind& k : PieceKinds()) files["Prefabs/Road/" + k.gameobjectname + ".json"] = Text(Piece(k));
  // Unit slab of track: width across, a thin top, one unit along the path (scaled per slab).
  files["Meshes/TrackSlab.json"] = Text(ordered{{"primitive", "box"}, {"size", Vec(kTrackWidth, 0.2, 1)}});
  // Flight profiles, ten times their value in world units: a straight or dip before a flight
  // hands on a hop that starts and ends on the track; a ramp hands on one that starts at its top.
  files["Curves/Flight.json"] = Text(ordered{{"keys", ordered::array({ordered::array({0, 0, 0, 2}),
                                                                       ordered::array({0.5, 0.5, 0, 0}),
                                                                       ordered::array({1, 0, -2, 0})})}});
  const double top = 2.5 / 10.0;
  files["Curves/RampFlight.json"] = Text(ordered{{"keys", ordered::array({ordered::array({0, top, 0, 2}),
                                                                           ordered::array({0.45, 0.6, 0, 0}),
                                                                           ordered::array({1, 0, -2, 0})})}});
  // The sway: normalized time 0 puts the body at the left of its reach, 1 at the right; the
  // body leans into the side it moves to.
  const double reach = FeetModel::SwayReach;
  ordered sway;
  sway["length"] = 1;
  sway["tracks"] = ordered::array(
      {ordered{{"path", "PlayerObj/Body"}, {"channel", "position"},
               {"x", ordered::array({ordered::array({0, -reach, 2 * reach, 2 * reach}),
                                     ordered::array({1, reach, 2 * reach, 2 * reach})})}},
       ordered{{"path", "PlayerObj/Body/Torso"}, {"channel", "rotation"},
               {"z", ordered::array({ordered::array({0, 12, -24, -24}), ordered::array({1, -12, -24, -24})})}}});
  files["Anim/Skating.json"] = Text(sway);

  // Cube kinds, in the order the track settings list them (the third is the speed-up marker).
  files["Prefabs/Cubes/Pickup.json"] = Text(Cube("Pickup", "short", "NormalCube", "Meshes/Pickup", "Materials/Pickup", 0.25, true));
  files["Prefabs/Cubes/Diamond.json"] = Text(Cube("Diamond", "diamond", "NormalCube", "Meshes/Diamond", "Materials/Diamond", 0.3, true));
  files["Prefabs/Cubes/Obstacle.json"] = Text(Cube("Obstacle", "dead", "SpineCube", "Meshes/Spike", "Materials/Obstacle", 0.35, false));
  ordered marker = Node("SpeedMarker");
  marker["components"] = ordered::array({Renderer("Meshes/Marker", "Materials/SpeedMarker")});
  files["Prefabs/Cubes/SpeedMarker.json"] = Text(marker);
  files["Prefabs/Role/Character.json"] = Text(Character());

  // The shapes the templates above draw with.
  auto mesh = [&](const std::string& name, const std::string& primitive, ordered size) {
    files["Meshes/" + name + ".json"] = Text(ordered{{"primitive", primitive}, {"size", size}});
  };
  mesh("Pickup", "box", Vec(0.34, 0.34, 0.34));
  mesh("Diamond", "diamond", Vec(0.36, 0.5, 0.36));
  mesh("Spike", "cone", Vec(0.5, 0.7, 0.5));
  mesh("Marker", "box", Vec(2.6, 0.06, 1.2));
  mesh("Foot", "box", Vec(0.18, 0.1, 0.34));
  mesh("Legs", "box", Vec(0.34, 0.8, 0.22));
  mesh("Trunk", "box", Vec(0.5, 0.6, 0.28));
  mesh("Arm", "box", Vec(0.12, 0.5, 0.12));
  mesh("Head", "sphere", Vec(0.34, 0.34, 0.34));
  mesh("SpeedGlow", "sphere", Vec(1.2, 1.2, 2.0));
  return files;
}

}  // namespace content
