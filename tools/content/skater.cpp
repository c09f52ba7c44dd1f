#include "tools/content/skater.h"

#include <algorithm>  // min, max
#include <cmath>   // trigonometry of the legs
#include <numbers>  // pi
#include <vector>  // joints, keys

#include <glm/geometric.hpp>  // lengths, dot products
#include <glm/vec3.hpp>       // joint positions

#include "game/runner/feet_model.h"       // the feet and the sway
#include "tools/content/mesh_builder.h"   // the speed-up streaks
#include "tools/content/skater_meshes.h"  // the parts' shapes
#include "tools/content/template_json.h"  // JSON helpers

namespace content {
namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

// The figure's measures, in world units. The spin joint sits at the figure's middle so that a
// somersault turns it about itself; everything else hangs from it.
constexpr double kSpinHeight = 0.8;
constexpr double kFootHeight = 0.1;    // the feet's colliders
constexpr double kAnkleAbove = 0.08;   // the ankle over the foot's centre
constexpr double kHipSide = 0.1;       // hip joints either side of the pelvis
constexpr double kHipBelow = 0.05;     // hip joints under the pelvis' centre
constexpr double kThigh = 0.42, kShin = 0.42;
constexpr double kUpperArm = 0.28, kForearm = 0.26;
// The limbs' thickness; each limb's round ends are centred on its joints.
constexpr double kUpperArmRadius = 0.055, kForearmRadius = 0.046;
constexpr double kThighRadius = 0.075, kShinRadius = 0.062;
constexpr double kHeadRadius = 0.135, kHelmetRadius = 0.155;
constexpr double kBootHeight = 0.16, kBootLength = 0.3;
constexpr double kBootLift = 0.04;    // the boot's centre over the foot's
constexpr double kWheelsBelow = 0.07; // the wheels' axles under the foot's centre
constexpr double kShadowLift = 0.015;  // the shadow just over the road

const std::string kBody = "PlayerObj/Body";
const std::string kSpin = kBody + "/Spin";
const std::string kHips = kSpin + "/Hips";
const std::string kTorso = kHips + "/Torso";
const std::string kChest = kTorso + "/Chest";

// A pose of the joints that clips move; the legs follow from the hips' height.
struct Pose {
  double hipsY = 0.9;        // pelvis height above the feet's ground
  double chest = 14;         // forward pitch of the chest over the waist
  double neck = -10;         // the head's pitch against the chest's
  double shoulderPitch = 10;  // arms swung back (positive) or forward
  double spread = 18;        // arms out to the sides
  double elbow = -25;        // forearms bent forward
  double spin = 0;           // the somersault, degrees
};

Pose Lerp(const Pose& a, const Pose& b, double f) {
  auto l = [f](double x, double y) { return x + (y - x) * f; };
  return {l(a.hipsY, b.hipsY), l(a.chest, b.chest), l(a.neck, b.neck), l(a.shoulderPitch, b.shoulderPitch),
          l(a.spread, b.spread), l(a.elbow, b.elbow), l(a.spin, b.spin)};
}

const Pose kSkate{};
const Pose kTuck{0.76, 38, -32, 50, 10, -10, 0};
const Pose kFly{0.9, 10, -10, -10, 80, 0, 0};
const Pose kCheer{0.92, -4, -15, -10, 155, -15, 0};

// A joint's local pose in its parent.
struct JointPose {
  glm::dvec3 position{0.0};
  glm::dvec3 euler{0.0};
};

// The Euler angles (x, z; the engine turns z first, then x, then y) that point a part hanging
// along -y in direction v.
glm::dvec3 HangTowards(glm::dvec3 v) {
  v = glm::normalize(v);
  return {std::atan2(-v.z, -v.y) * kDeg, 0.0, std::asin(v.x) * kDeg};
}

// Hip and knee joints (in the spin joint's space) that put the ankle of side `s` (-1 left)
// on its foot with the knee bent forward.
void SolveLeg(double hipsY, double s, JointPose& hip, JointPose& knee) {
  const glm::dvec3 h(s * kHipSide, hipsY - kSpinHeight - kHipBelow, 0);
  const glm::dvec3 ankle(s * FeetModel::FootSpread, kFootHeight + kAnkleAbove - kSpinHeight, 0);
  const glm::dvec3 d = ankle - h;
  const double len = std::min(glm::length(d), kThigh + kShin - 1e-6);
  const glm::dvec3 dn = glm::normalize(d);
  const glm::dvec3 fwd(0, 0, 1);
  const glm::dvec3 bend = glm::normalize(fwd - glm::dot(fwd, dn) * dn);
  const double cosA = (kThigh * kThigh + len * len - kShin * kShin) / (2 * kThigh * len);
  const glm::dvec3 thigh = cosA * dn + std::sqrt(std::max(0.0, 1 - cosA * cosA)) * bend;
  const glm::dvec3 k = h + kThigh * thigh;
  hip = {h, HangTowards(thigh)};
  knee = {k, HangTowards(ankle - k)};
}

// Every joint a pose sets, by path from the character's root.
std::vector<std::pair<std::string, JointPose>> Joints(const Pose& p) {
  std::vector<std::pair<std::string, JointPose>> j;
  j.push_back({kSpin, {{0, kSpinHeight, 0}, {p.spin, 0, 0}}});
  j.push_back({kHips, {{0, p.hipsY - kSpinHeight, 0}, {0, 0, 0}}});
  j.push_back({kChest, {{0, 0.08, 0}, {p.chest, 0, 0}}});
  j.push_back({kChest + "/Neck", {{0, 0.5, 0}, {p.neck, 0, 0}}});
  for (double s : {-1.0, 1.0}) {
    const std::string side = s < 0 ? "L" : "R";
    j.push_back({kChest + "/Shoulder" + side, {{s * 0.27, 0.42, 0}, {p.shoulderPitch, 0, s * p.spread}}});
    j.push_back({kChest + "/Shoulder" + side + "/Elbow" + side, {{0, -kUpperArm, 0}, {p.elbow, 0, 0}}});
    JointPose hip, knee;
    SolveLeg(p.hipsY, s, hip, knee);
    j.push_back({kSpin + "/Hip" + side, hip});
    j.push_back({kSpin + "/Knee" + side, knee});
  }
  return j;
}

// Which joints a clip moves.
enum Group { kSpinJoint = 1, kLegs = 2, kTrunk = 4, kArms = 8, kAll = 15 };

int GroupOf(const std::string& path) {
  const std::string joint = path.substr(path.rfind('/') + 1);
  if (path == kSpin) return kSpinJoint;
  if (path == kHips || joint.rfind("Hip", 0) == 0 || joint.rfind("Knee", 0) == 0) return kLegs;
  if (path.find("/Shoulder") != std::string::npos) return kArms;
  return kTrunk;
}

// Only the hips and the leg joints move; the others keep their place in their parent.
bool Moves(const std::string& path) { return GroupOf(path) == kLegs; }

ordered Keys(const std::vector<std::pair<double, double>>& keys) {
  ordered k = ordered::array();
  for (const auto& [t, v] : keys) k.push_back(ordered::array({t, v}));
  return k;
}

// Tracks for the joints of `groups` through the poses at their times, keys joined by straight
// lines.
ordered PoseTracks(const std::vector<std::pair<double, Pose>>& poses, int groups) {
  ordered tracks = ordered::array();
  const auto first = Joints(poses.front().second);
  for (std::size_t j = 0; j < first.size(); ++j) {
    const std::string& path = first[j].first;
    if (!(GroupOf(path) & groups)) continue;
    for (const char* channel : {"position", "rotation"}) {
      const bool position = std::string(channel) == "position";
      if (position && !Moves(path)) continue;
      ordered track{{"path", path}, {"channel", channel}};
      const char* names[3] = {"x", "y", "z"};
      for (int c = 0; c < 3; ++c) {
        std::vector<std::pair<double, double>> keys;
        for (const auto& [t, pose] : poses) {
          const JointPose jp = Joints(pose)[j].second;
          keys.push_back({t, position ? jp.position[c] : jp.euler[c]});
        }
        track[names[c]] = Keys(keys);
      }
      tracks.push_back(track);
    }
  }
  return tracks;
}

// From pose a to pose b over `seconds`, sampled so that the feet stay on the ground between.
std::vector<std::pair<double, Pose>> Blend(const Pose& a, const Pose& b, double seconds, double start = 0) {
  std::vector<std::pair<double, Pose>> out;
  for (int i = 0; i <= 4; ++i) out.push_back({start + seconds * i / 4, Lerp(a, b, i / 4.0)});
  return out;
}

std::string Clip(double length, const ordered& tracks) {
  ordered clip;
  clip["length"] = length;
  clip["tracks"] = tracks;
  return Text(clip);
}

void Append(ordered& to, const ordered& from) {
  for (const auto& t : from) to.push_back(t);
}

ordered Part(const std::string& name, ordered position, const std::string& mesh, const std::string& material) {
  ordered n = Node(name);
  n["position"] = position;
  n["components"] = ordered::array({Renderer(mesh, material)});
  return n;
}

ordered JointNode(const std::string& name, const JointPose& p) {
  ordered n = Node(name);
  n["position"] = Vec(p.position.x, p.position.y, p.position.z);
  if (p.euler != glm::dvec3(0.0)) n["euler"] = Vec(p.euler.x, p.euler.y, p.euler.z);
  return n;
}

ordered Foot(const std::string& name, double side) {
  ordered foot = Node(name);
  foot["position"] = Vec(side * FeetModel::FootSpread, kFootHeight - kSpinHeight, 0);
  foot["components"] = ordered::array(
      {Component("ColliderEvent"),
       Component("SphereCollider", ordered{{"moving", true}, {"radius", FeetModel::FootRadius}}),
       Component("TrailRenderer", ordered{{"time", 0.35}, {"startWidth", 0.16}, {"endWidth", 0.0},
                                          {"startColour", "#a0f0ffc0"}, {"endColour", "#a0f0ff00"},
                                          {"material", ordered{{"asset", "Materials/Trail"}}}})});
  foot["children"] = ordered::array({Part("Boot", Vec(0, kBootLift, 0.02), "Meshes/Skater/Boot", "Materials/Skate"),
                                     Part("Wheels", Vec(0, -kWheelsBelow, 0.02), "Meshes/Skater/Wheels", "Materials/Trousers")});
  return foot;
}

// The character with its joints at the skating pose.
ordered Character() {
  std::map<std::string, JointPose> at;
  for (const auto& [path, pose] : Joints(kSkate)) at[path] = pose;
  ordered chest = JointNode("Chest", at[kChest]);
  ordered neck = JointNode("Neck", at[kChest + "/Neck"]);
  neck["children"] = ordered::array({Part("Head", Vec(0, 0.16, 0.01), "Meshes/Skater/Head", "Materials/Skin"),
                                     Part("Helmet", Vec(0, 0.2, -0.015), "Meshes/Skater/Helmet", "Materials/Skate")});
  ordered chestChildren = ordered::array({Part("Trunk", Vec(0, 0.25, 0), "Meshes/Skater/Chest", "Materials/Skater"), neck});
  for (const char* side : {"L", "R"}) {
    const std::string s = side;
    ordered elbow = JointNode("Elbow" + s, at[kChest + "/Shoulder" + s + "/Elbow" + s]);
    elbow["children"] = ordered::array({Part("Forearm" + s, Vec(0, -kForearm / 2, 0), "Meshes/Skater/Forearm", "Materials/Skater"),
                                        Part("Hand" + s, Vec(0, -kForearm - 0.03, 0), "Meshes/Skater/Hand", "Materials/Skin")});
    ordered shoulder = JointNode("Shoulder" + s, at[kChest + "/Shoulder" + s]);
    shoulder["children"] = ordered::array({Part("UpperArm" + s, Vec(0, -kUpperArm / 2, 0), "Meshes/Skater/UpperArm", "Materials/Skater"), elbow});
    chestChildren.push_back(shoulder);
  }
  chest["children"] = chestChildren;
  ordered torso = Node("Torso");
  torso["children"] = ordered::array({chest});
  ordered hips = JointNode("Hips", at[kHips]);
  hips["children"] = ordered::array({Part("Pelvis", Vec(0, 0, 0), "Meshes/Skater/Pelvis", "Materials/Trousers"), torso});
  ordered spin = JointNode("Spin", at[kSpin]);
  ordered spinChildren = ordered::array({hips});
  for (const char* side : {"L", "R"}) {
    const std::string s = side;
    ordered hip = JointNode("Hip" + s, at[kSpin + "/Hip" + s]);
    hip["children"] = ordered::array({Part("Thigh" + s, Vec(0, -kThigh / 2, 0), "Meshes/Skater/Thigh", "Materials/Trousers")});
    ordered knee = JointNode("Knee" + s, at[kSpin + "/Knee" + s]);
    knee["children"] = ordered::array({Part("Shin" + s, Vec(0, -kShin / 2, 0), "Meshes/Skater/Shin", "Materials/Trousers")});
    spinChildren.push_back(hip);
    spinChildren.push_back(knee);
  }
  spinChildren.push_back(Foot("FootL", -1));
  spinChildren.push_back(Foot("FootR", 1));
  spin["children"] = spinChildren;
  ordered body = Node("Body");
  ordered effect = Node("SpeedUpEffect");
  effect["active"] = false;
  effect["position"] = Vec(0, kSpinHeight, 0);
  effect["components"] = ordered::array({Renderer("Meshes/Skater/SpeedStreaks", "Materials/SpeedGlow")});
  // The shadow on the road under the body: it follows the sway and a ramp's or dip's slope
  // (RunnerShadow shows it, or the landing mark in a flight).
  ordered shadow = Node("Shadow");
  shadow["position"] = Vec(0, kShadowLift, 0);
  shadow["components"] = ordered::array(
      {Renderer("Meshes/Skater/Shadow", "Materials/Shadow"),
       Component("RunnerShadow", ordered{{"Landing", ordered{{"node", "LandingMark"}}}})});
  // The effect rides with the body, so it follows the sway.
  body["children"] = ordered::array({spin, effect, shadow});
  ordered model = Node("PlayerObj");
  model["children"] = ordered::array({body});
  // Where a flight comes down, placed on the landing pad by RunnerShadow; in the flight's lights'
  // colour.
  ordered landing = Node("LandingMark");
  landing["active"] = false;
  landing["components"] = ordered::array({Renderer("Meshes/Skater/LandingMark", "Materials/FlightLight")});
  ordered root = Node("Character");
  root["tag"] = "Player";
  ordered runner = Component("NormalCharacter");
  const std::string feet = "PlayerObj/Body/Spin/";
  runner["fields"]["PlayerObj"]["node"] = "PlayerObj";
  runner["fields"]["SpeedUpEffect"]["node"] = "PlayerObj/Body/SpeedUpEffect";
  runner["fields"]["Root_L"] = ordered{{"node", feet + "FootL"}, {"component", "ColliderEvent"}};
  runner["fields"]["Root_R"] = ordered{{"node", feet + "FootR"}, {"component", "ColliderEvent"}};
  runner["fields"]["Trail_L"] = ordered{{"node", feet + "FootL"}, {"component", "TrailRenderer"}};
  runner["fields"]["Trail_R"] = ordered{{"node", feet + "FootR"}, {"component", "TrailRenderer"}};
  runner["fields"]["Shadow"] = ordered{{"node", "PlayerObj/Body/Shadow"}, {"component", "RunnerShadow"}};
  root["components"] = ordered::array(
      {runner, Component("AnimController", ordered{{"controller", ordered{{"asset", "Anim/Runner"}}}})});
  root["children"] = ordered::array({model, landing});
  return root;
}

// The speed-up look: thin streaks of light trailing behind the figure, round its middle.
MeshBuilder Streaks() {
  MeshBuilder m;
  const int count = 11;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * std::numbers::pi * i / count + 0.4;
    const double r = 0.55 + 0.25 * ((i * 7) % 3) / 2.0;  // three rings, mixed
    const double length = 1.6 + 0.5 * ((i * 5) % 4) / 3.0;
    const glm::vec3 centre(float(r * std::cos(a)), float(r * std::sin(a) * 1.1), float(-0.4 - length / 2));
    m.Box(centre, glm::vec3(0.035f, 0.035f, float(length)), glm::vec4(1.0f));
  }
  return m;
}

// A soft dark oval on the ground, longer than wide: rings of faces fading out to the rim.
MeshBuilder ShadowDisc() {
  MeshBuilder m;
  constexpr int kSegments = 28, kRings = 16;
  constexpr double kHalfWidth = 0.62, kHalfLength = 0.8;
  auto at = [](double ring, int k) {
    const double a = 2 * std::numbers::pi * k / kSegments;
    return glm::vec3(float(kHalfWidth * ring * std::cos(a)), 0.0f, float(kHalfLength * ring * std::sin(a)));
  };
  for (int r = 0; r < kRings; ++r) {
    const double inner = double(r) / kRings, outer = double(r + 1) / kRings;
    const double out = (r + 0.5) / kRings;
    const glm::vec4 colour(1.0f, 1.0f, 1.0f, float(1.0 - std::pow(out, 3.0)));
    for (int k = 0; k < kSegments; ++k) {
      // Walked so that the face looks up: inner k, inner k+1, outer k+1, outer k, seen from above.
      if (r == 0) m.Triangle(at(0, 0), at(outer, k + 1), at(outer, k), colour);
      else m.Quad(at(inner, k), at(inner, k + 1), at(outer, k + 1), at(outer, k), colour);
    }
  }
  return m;
}

// The landing mark: a ring with four ticks pointing in and a dot, flat on the pad.
MeshBuilder LandingRing() {
  MeshBuilder m;
  constexpr int kSegments = 32;
  constexpr double kInner = 0.5, kOuter = 0.62;
  auto at = [](double r, double a) { return glm::vec3(float(r * std::cos(a)), 0.0f, float(r * std::sin(a))); };
  const glm::vec4 bright(1.0f), halo(0.35f, 0.35f, 0.35f, 1.0f);
  for (int k = 0; k < kSegments; ++k) {
    const double a0 = 2 * std::numbers::pi * k / kSegments, a1 = 2 * std::numbers::pi * (k + 1) / kSegments;
    m.Quad(at(kInner, a0), at(kInner, a1), at(kOuter, a1), at(kOuter, a0), bright);
    // A faint glow round the ring (the material adds light).
    m.Quad(at(kOuter, a0), at(kOuter, a1), at(kOuter + 0.2, a1), at(kOuter + 0.2, a0), halo);
  }
  for (int t = 0; t < 4; ++t) {
    const double a = std::numbers::pi / 4 + t * std::numbers::pi / 2;
    const glm::vec3 c = at(0.36, a);
    m.Box(c, glm::vec3(0.08f, 0.01f, 0.08f), bright, float(-a * kDeg));
  }
  m.Box(glm::vec3(0.0f), glm::vec3(0.12f, 0.01f, 0.12f), bright, 45.0f);
  return m;
}

}  // namespace

void AddSkaterFiles(std::map<std::string, std::string>& files) {
  files["Prefabs/Role/Character.json"] = Text(Character());

  // The sway: normalized time 0 puts the body at the left of its reach, 1 at the right, in a
  // straight line as FeetModel says; the torso leans into the side it moves to. Every other
  // joint is held at the skating pose.
  const double reach = FeetModel::SwayReach;
  ordered skating = ordered::array(
      {ordered{{"path", kBody}, {"channel", "position"},
               {"x", ordered::array({ordered::array({0, -reach, 2 * reach, 2 * reach}),
                                     ordered::array({1, reach, 2 * reach, 2 * reach})})}},
       ordered{{"path", kTorso}, {"channel", "rotation"},
               {"z", ordered::array({ordered::array({0, 12, -24, -24}), ordered::array({1, -12, -24, -24})})}}});
  Append(skating, PoseTracks({{0, kSkate}}, kAll));
  files["Anim/Skating.json"] = Clip(1, skating);

  files["Anim/SpeedUp.json"] = Clip(0.3, PoseTracks(Blend(kSkate, kTuck, 0.3), kLegs | kTrunk | kArms));
  files["Anim/SpeedUp2.json"] = Clip(0.3, PoseTracks(Blend(kTuck, kSkate, 0.3), kLegs | kTrunk | kArms));

  // The flight: arms out, then held. The somersault is the flight piece's own turn of the
  // whole model, so the spin joint stays upright here.
  const std::vector<std::pair<double, Pose>> fly = {{0, kSkate}, {0.2, kFly}};
  files["Anim/Fly.json"] = Clip(0.2, PoseTracks(fly, kArms | kSpinJoint));
  Pose landed = kFly;
  landed.spin = 0;
  files["Anim/FlyEnd.json"] = Clip(0.3, PoseTracks(Blend(landed, kSkate, 0.3), kArms | kSpinJoint));
  std::vector<std::pair<double, Pose>> cheer = Blend(kSkate, kCheer, 0.3);
  cheer.push_back({1.0, kCheer});
  files["Anim/GameEnd.json"] = Clip(1.0, PoseTracks(cheer, kArms | kTrunk | kSpinJoint));

  // The parts, each centred on its own node.
  auto mesh = [&](const std::string& name, const std::string& primitive, ordered size) {
    files["Meshes/Skater/" + name + ".json"] = Text(ordered{{"primitive", primitive}, {"size", size}});
  };
  mesh("Chest", "box", Vec(0.44, 0.48, 0.24));
  mesh("Pelvis", "box", Vec(0.34, 0.18, 0.22));
  mesh("Hand", "sphere", Vec(0.11, 0.11, 0.11));
  mesh("Boot", "box", Vec(0.16, kBootHeight, kBootLength));
  files["Meshes/Skater/Head.gltf"] = HeadMesh(kHeadRadius, 0.2).GltfText();
  files["Meshes/Skater/Helmet.gltf"] = HelmetMesh(kHelmetRadius).GltfText();
  files["Meshes/Skater/UpperArm.gltf"] = LimbMesh(kUpperArm, kUpperArmRadius).GltfText();
  files["Meshes/Skater/Forearm.gltf"] = LimbMesh(kForearm, kForearmRadius).GltfText();
  files["Meshes/Skater/Thigh.gltf"] = LimbMesh(kThigh, kThighRadius).GltfText();
  files["Meshes/Skater/Shin.gltf"] = LimbMesh(kShin, kShinRadius).GltfText();
  // The wheels' bottoms on the road, their rail up to the boot's sole.
  WheelRow wheels;
  wheels.radius = kFootHeight - kWheelsBelow;
  wheels.railTop = kWheelsBelow + kBootLift - kBootHeight / 2;
  files["Meshes/Skater/Wheels.gltf"] = WheelsMesh(wheels).GltfText();
  files["Meshes/Skater/SpeedStreaks.gltf"] = Streaks().GltfText();
  files["Meshes/Skater/Shadow.gltf"] = ShadowDisc().GltfText();
  files["Meshes/Skater/LandingMark.gltf"] = LandingRing().GltfText();
}

}  // namespace content
