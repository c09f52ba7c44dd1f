#include "tools/content/template_writer.h"

#include <nlohmann/json.hpp>

#include "game/runner/feet_model.h"       // the sway's reach
#include "engine/anim/anim_files.h"       // reading the flight profile back
#include "engine/anim/curve.h"            // evaluating it
#include "tools/content/cube_meshes.h"    // obstacle and marker shapes
#include "game/track/piece_kinds.h"       // piece kinds
#include "tools/content/palettes.h"        // the colour themes
#include "tools/content/scenery_meshes.h"  // the ground and the finish gate
#include "tools/content/skater.h"         // the runner
#include "tools/content/template_json.h"  // JSON helpers
#include "tools/content/track_meshes.h"   // the road along each piece

namespace content {
namespace {


std::string TrackMeshPath(const PieceKind& kind) { return "Meshes/Track/" + kind.gameobjectname; }

// A piece's template: its motion's class with the start and end nodes where its path begins
// and ends (a dip's circle centre too), the curve it hands on, and the road along the path.
ordered Piece(const PieceKind& kind) {
  const PieceMotionInfo& motion = kind.Motion();
  ordered root = Node(kind.gameobjectname);
  ordered road;
  road["type"] = motion.className;
  road["fields"]["RoadStart"]["node"] = "RoadStart";
  road["fields"]["RoadEnd"]["node"] = "RoadEnd";
  ordered children = ordered::array();
  children.push_back(Node("RoadStart"));
  ordered end = Node("RoadEnd");
  const PieceEnd at = PieceEndNode(kind);
  end["position"] = Vec(at.position.x, at.position.y, at.position.z);
  if (at.yaw != 0) end["euler"] = Vec(0, at.yaw, 0);
  if (motion.centreNode) {
    // The chord runs along z; the model follows a circle round Center's height.
    ordered centre = Node("Center");
    const TrackMath::Point<double> c = PieceCentre(kind);
    centre["position"] = Vec(c.x, c.y, c.z);
    children.push_back(centre);
    road["fields"]["Center"]["node"] = "Center";
  }
  if (motion.curve) road["fields"]["curve"]["asset"] = motion.curve;
  children.push_back(end);
  // The road along the path (track_meshes.h): the theme's track and cone materials, and the
  // lane lines' own.
  // A flight's lights have a fourth, their own glowing colour.
  std::vector<std::string> materials = {"Materials/Road", "Materials/Cone", "Materials/LaneMark"};
  if (kind.motion == PieceMotion::Air) materials.push_back("Materials/FlightLight");
  ordered track = Node("Track");
  track["components"] = ordered::array({Renderer(TrackMeshPath(kind), materials)});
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

// Road like a straight's beyond the track's ends, in `stretches` of three straights' length
// from the template's origin: the run-up behind the first piece (backwards), so the start
// screen shows road under the runner and behind it, and the run-out after the last piece, which
// reaches into the fog, so a won run does not look at the track's cut-off end.
ordered ExtraRoad(const std::string& name, const PieceKind& straight, int stretches, bool backwards) {
  ordered root = Node(name);
  ordered children = ordered::array();
  const double length = 3 * straight.pathLength;
  for (int i = 0; i < stretches; ++i) {
    ordered track = Node("Track" + std::to_string(i));
    track["position"] = Vec(0, 0, backwards ? -length * (i + 1) : length * i);
    track["scale"] = Vec(1, 1, length / straight.pathLength);
    track["components"] = ordered::array(
        {Renderer(TrackMeshPath(straight), {"Materials/Road", "Materials/Cone", "Materials/LaneMark"})});
    children.push_back(track);
  }
  root["children"] = children;
  return root;
}

// The finish gate over the start of the last piece, where a run is won.
ordered FinishGate() {
  ordered root = Node("FinishGate");
  root["components"] = ordered::array({Renderer("Meshes/Scenery/FinishGate", std::vector<std::string>{"Materials/Cone", "Materials/LaneMark"})});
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
  // Cube kinds, in the order the track settings list them (the third is the speed-up marker).
  files["Prefabs/Cubes/Pickup.json"] = Text(Cube("Pickup", "short", "NormalCube", "Meshes/Pickup", "Materials/Pickup", 0.25, true));
  files["Prefabs/Cubes/Diamond.json"] = Text(Cube("Diamond", "diamond", "NormalCube", "Meshes/Diamond", "Materials/Diamond", 0.3, true));
  files["Prefabs/Cubes/Obstacle.json"] = Text(Cube("Obstacle", "dead", "SpineCube", "Meshes/Obstacle", "Materials/Obstacle", 0, false));
  ordered marker = Node("SpeedMarker");
  marker["components"] = ordered::array({Renderer("Meshes/Marker", "Materials/SpeedMarker")});
  files["Prefabs/Cubes/SpeedMarker.json"] = Text(marker);
  // The scenery: the ground's tile (laid round the camera by the start scene's SceneryTiles,
  // kGroundDepth below the track), the run-up, the finish gate and the run-out the world
  // builder places.
  files["Meshes/Scenery/Ground.gltf"] = GroundTileMesh(kGroundTileSize, kSpireClearance, 7).GltfText();
  files["Meshes/Scenery/FinishGate.gltf"] = FinishGateMesh(static_cast<float>(kRoadHalfWidth)).GltfText();
  files["Prefabs/Scenery/FinishGate.json"] = Text(FinishGate());
  for (const PieceKind& k : PieceKinds())
    if (k.motion == PieceMotion::Straight) {
      files["Prefabs/Scenery/RunUp.json"] = Text(ExtraRoad("RunUp", k, 1, true));
      files["Prefabs/Scenery/RunOut.json"] = Text(ExtraRoad("RunOut", k, 3, false));
    }
  AddSkaterFiles(files);
  files.merge(PaletteFiles());

  // The shapes the templates above draw with.
  auto mesh = [&](const std::string& name, const std::string& primitive, ordered size) {
    files["Meshes/" + name + ".json"] = Text(ordered{{"primitive", primitive}, {"size", size}});
  };
  mesh("Pickup", "box", Vec(0.34, 0.34, 0.34));
  mesh("Diamond", "diamond", Vec(0.42, 0.6, 0.42));
  files["Meshes/Obstacle.gltf"] = ObstacleMesh(FeetModel::CubeHalfWidth).GltfText();
  // The marker lies at the start of its piece, at its own size (it keeps its world scale when
  // it is hung under the stretched piece).
  files["Meshes/Marker.gltf"] = MarkerMesh(2.6f, 4.5f).GltfText();
  return files;
}

}  // namespace content
