#include "tools/content/template_writer.h"

#include <cmath>  // sin, cos

#include <nlohmann/json.hpp>

#include "game/runner/feet_model.h"           // the sway's reach
#include "engine/anim/anim_files.h"         // reading the flight profile back
#include "engine/anim/curve.h"              // evaluating it
#include "tools/content/cube_meshes.h"        // obstacle and marker shapes
#include "tools/content/level_writer.h"       // piece kinds
#include "tools/content/template_json.h"      // JSON helpers
#include "tools/content/track_meshes.h"       // the road along each piece

namespace content {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string TrackMeshPath(const PieceKind& kind) { return "Meshes/Track/" + kind.gameobjectname; }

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
  switch (kind.motion) {
    case PieceMotion::Straight:
      end["position"] = Vec(0, 0, kind.pathLength);
      road["fields"]["curve"]["asset"] = "Curves/Flight";
      break;
    case PieceMotion::Air:
      end["position"] = Vec(0, 0, kind.pathLength);
      break;
    case PieceMotion::Arc: {
      const double r = kind.radius, e = kind.euler, s = e > 0 ? 1.0 : -1.0, a = std::fabs(e) * kPi / 180.0;
      end["position"] = Vec(s * (r - r * std::cos(a)), 0, r * std::sin(a));
      end["euler"] = Vec(0, s * std::fabs(e), 0);
      break;
    }
    case PieceMotion::Dip: {
      // The chord runs along z; the model follows a circle round Center's height.
      const double r = kind.radius, half = kind.euler / 2 * kPi / 180.0;
      end["position"] = Vec(0, 0, kind.pathLength);
      ordered centre = Node("Center");
      centre["position"] = Vec(0, r * std::cos(half), kind.pathLength / 2);
      children.push_back(centre);
      road["fields"]["Center"]["node"] = "Center";
      road["fields"]["curve"]["asset"] = "Curves/Flight";
      break;
    }
    case PieceMotion::Ramp: {
      const double run = std::sqrt(kind.pathLength * kind.pathLength - kind.rise * kind.rise);
      end["position"] = Vec(0, kind.rise, run);
      road["fields"]["curve"]["asset"] = "Curves/RampFlight";
      break;
    }
  }
  children.push_back(end);
  // The road along the path (track_meshes.h): the theme's track and cone materials, and the
  // lane lines' own.
  ordered track = Node("Track");
  track["components"] = ordered::array(
      {Renderer(TrackMeshPath(kind), {"Materials/Road", "Materials/Cone", "Materials/LaneMark"})});
  children.push_back(track);
  root["components"] = ordered::array({road});
  root["children"] = children;
  return root;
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
  // Flight profiles, ten times their value in world units: a straight or dip before a flight
  // hands on a hop that starts and ends on the track; a ramp hands on one that starts at its top.
  files["Curves/Flight.json"] = Text(ordered{{"keys", ordered::array({ordered::array({0, 0, 0, 2}),
                                                                       ordered::array({0.5, 0.5, 0, 0}),
                                                                       ordered::array({1, 0, -2, 0})})}});
  const double top = 2.5 / 10.0;
  files["Curves/RampFlight.json"] = Text(ordered{{"keys", ordered::array({ordered::array({0, top, 0, 2}),
                                                                           ordered::array({0.45, 0.6, 0, 0}),
                                                                           ordered::array({1, 0, -2, 0})})}});
  // Flights follow ramps (the level writer's rule), so their markers trace the ramp's profile.
  const auto rampFlight = engine::ReadCurveFile(files["Curves/RampFlight.json"]);
  for (const PieceKind& k : PieceKinds()) {
    files["Prefabs/Road/" + k.gameobjectname + ".json"] = Text(Piece(k));
    files[TrackMeshPath(k) + ".gltf"] =
        PieceMesh(k, [&](double u) { return rampFlight->Evaluate(static_cast<float>(u)); }).GltfText();
  }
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
  files["Prefabs/Cubes/Obstacle.json"] = Text(Cube("Obstacle", "dead", "SpineCube", "Meshes/Obstacle", "Materials/Obstacle", 0, false));
  ordered marker = Node("SpeedMarker");
  marker["components"] = ordered::array({Renderer("Meshes/Marker", "Materials/SpeedMarker")});
  files["Prefabs/Cubes/SpeedMarker.json"] = Text(marker);
  files["Prefabs/Role/Character.json"] = Text(Character());

  // The shapes the templates above draw with.
  auto mesh = [&](const std::string& name, const std::string& primitive, ordered size) {
    files["Meshes/" + name + ".json"] = Text(ordered{{"primitive", primitive}, {"size", size}});
  };
  mesh("Pickup", "box", Vec(0.34, 0.34, 0.34));
  mesh("Diamond", "diamond", Vec(0.42, 0.6, 0.42));
  files["Meshes/Obstacle.gltf"] = ObstacleMesh(FeetModel::CubeHalfWidth).GltfText();
  // The marker lies at the start of its piece and stretches with it.
  files["Meshes/Marker.gltf"] = MarkerMesh(2.6f, 1.0f).GltfText();
  mesh("Foot", "box", Vec(0.18, 0.1, 0.34));
  mesh("Legs", "box", Vec(0.34, 0.8, 0.22));
  mesh("Trunk", "box", Vec(0.5, 0.6, 0.28));
  mesh("Arm", "box", Vec(0.12, 0.5, 0.12));
  mesh("Head", "sphere", Vec(0.34, 0.34, 0.34));
  mesh("SpeedGlow", "sphere", Vec(1.2, 1.2, 2.0));
  return files;
}

}  // namespace content
