#include <gtest/gtest.h>

#include <algorithm>   // max
#include <cmath>       // tan, sin, cos
#include <filesystem>  // asset files
#include <fstream>

#include <nlohmann/json.hpp>  // the scene and the camera poses

#include "tools/content/score.h"         // the levels' speeds
#include "tools/content/track_meshes.h"  // the road's width

using namespace content;
using nlohmann::json;

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "..";

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

const json& FieldsOf(const json& scene, const std::string& node, const std::string& type) {
  for (const auto& n : scene["children"])
    if (n["name"] == node)
      for (const auto& c : n["components"])
        if (c["type"] == type) return c["fields"];
  throw std::runtime_error(node + " has no " + type);
}

}  // namespace

// From both camera poses, the road 1.5 s ahead of the runner at the fastest level's speed lies
// inside the view (the portrait window's narrower width included), before the far plane and
// almost clear of fog.
TEST(TrackView, TheRoadOneAndAHalfSecondsAheadIsInViewAtFullSpeed) {
  double speed = 0;
  for (const Score& s : LoadScores(kSourceRoot / "tools" / "scores")) speed = std::max(speed, s.speed);
  ASSERT_GT(speed, 0);
  const json scene = ReadJson(kSourceRoot / "assets" / "Scenes" / "Start.json");
  const json& camera = FieldsOf(scene, "Main Camera", "Camera");
  const json& fog = FieldsOf(scene, "Scenery", "SetSceneRender");
  const double fov = camera["fieldOfView"].get<double>() * 3.14159265358979 / 180.0;
  const double far = camera["farClip"], fogStart = fog["linearSrart"], fogEnd = fog["linearEnd"];
  const double aspect = 540.0 / 960.0;
  const json poses = ReadJson(kSourceRoot / "assets" / "Setting" / "GameSetting.json")["fields"]["cameraMesArray"];
  ASSERT_EQ(poses.size(), 2u);
  for (const auto& pose : poses) {
    SCOPED_TRACE(pose["step"].get<std::string>());
    const double cy = pose["cameraPos"][1], cz = pose["cameraPos"][2];
    const double pitch = pose["cameraEuler"][0].get<double>() * 3.14159265358979 / 180.0;
    for (double side : {-kRoadHalfWidth, 0.0, kRoadHalfWidth}) {
      // The road's point in the camera's frame: forward is pitched down by the pose's angle.
      const double vx = side, vy = -cy, vz = speed * 1.5 - cz;
      const double depth = vz * std::cos(pitch) - vy * std::sin(pitch);
      const double up = vy * std::cos(pitch) + vz * std::sin(pitch);
      ASSERT_GT(depth, 0);
      EXPECT_LT(std::fabs(up) / depth, std::tan(fov / 2));
      EXPECT_LT(std::fabs(vx) / depth, std::tan(fov / 2) * aspect);
      const double distance = std::sqrt(vx * vx + vy * vy + vz * vz);
      EXPECT_LT(distance, far);
      EXPECT_LT((distance - fogStart) / (fogEnd - fogStart), 0.1) << "fogged at " << distance;
    }
  }
}
