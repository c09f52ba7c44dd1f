#include <gtest/gtest.h>

#include <algorithm>  // clamp, min, max
#include <cmath>      // fabs
#include <fstream>    // shipped tables
#include <map>        // normals by place
#include <set>        // kinds used
#include <stdexcept>  // a missing node
#include <sstream>    // file text
#include <tuple>      // places
#include <string>
#include <unistd.h>   // getpid for unique file names

#include <nlohmann/json.hpp>  // generated templates

#include "engine/render/gltf_model.h"  // reading the meshes back
#include "engine/render/mesh.h"
#include "engine/scene/node.h"  // the joints' Euler angles
#include "game/songimport/level_checker.h"
#include "game/songimport/song_level.h"  // the importer's palettes
#include "tools/content/level_writer.h"
#include "tools/content/palettes.h"
#include "tools/content/scenery_meshes.h"
#include "tools/content/score.h"
#include "tools/content/template_writer.h"
#include "tools/content/track_meshes.h"

using namespace content;

namespace {

// The parent of the fixtures directory must hold both tools/scores and assets, since the paths
// below start from it.
const std::filesystem::path kSource = std::filesystem::path(BEATSKATE_TEST_FIXTURES) / "..";

// Binary mode keeps line endings as they are on disk, so comparisons are byte for byte. A file
// that cannot be opened gives an empty string, which shows up as a mismatch with the generated
// text and not as an exception.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<Score> ShippedScores() { return LoadScores(kSource / "tools" / "scores"); }

Score ScoreFromText(const std::string& text) {
  // Tests run as parallel processes: each writes its own file.
  static int count = 0;
  // The process id separates parallel test programs, and the counter separates calls within one
  // process.
  auto file = std::filesystem::temp_directory_path() /
              ("beatskate_score_" + std::to_string(::getpid()) + "_" + std::to_string(++count) + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadScore opens it.
  std::ofstream(file) << text;
  Score s = LoadScore(file);
  std::filesystem::remove(file);
  return s;
}

// A small score: 4 bars at 120 bpm (8 s) with melody pickups, obstacles and every special kind.
const char* kSmall = R"({"level":1,"songName":"T","musicName":"T","roadName":"r","bpm":120,"speed":10,
  "motifs":{"m":{"length":4,"notes":[[0,0,1],[1,4,1],[2,7,1],[3,2,1]]}},
  "sections":[{"name":"a","bars":4,"lead":"m","pickups":"melody","obstacles":true,
    "pieces":[["straight",4],["arcRight",3],["straight",3],["ramp",1],["air",2],["dip",1],["straight",2]]}]})";

}  // namespace

TEST(LevelWriter, ShippedTablesMatchTheirScores) {
  const auto tables = kSource / "assets" / "streaming";
  std::vector<Score> scores = ShippedScores();
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(ReadText(tables / "LevelData.csv"), LevelDataCsv(scores));
  EXPECT_EQ(ReadText(tables / "RoadGameObjectData.csv"), RoadGameObjectDataCsv());
  EXPECT_EQ(ReadText(tables / "CharacterData.csv"), CharacterDataCsv());
  for (const Score& s : scores) {
    WrittenLevel level = WriteLevel(s);
    EXPECT_EQ(ReadText(tables / (s.roadName + ".csv")), level.RoadCsv())
        << s.roadName << ".csv is out of date: run write_levels tools/scores assets/streaming";
    EXPECT_EQ(ReadText(tables / (s.songName + ".csv")), level.CubeCsv())
        << s.songName << ".csv is out of date: run write_levels tools/scores assets/streaming";
  }
}

TEST(LevelWriter, ShippedLevelsKeepEveryRuleAndUseEveryKind) {
  // Kinds and tempos gather over all the levels, while themes, speed-ups and cube types start
  // afresh for each one. A piece kind may therefore appear in a single level, but a speed-up is
  // needed in each.
  std::set<std::string> kinds;
  std::set<double> tempos;
  for (const Score& s : ShippedScores()) {
    WrittenLevel level = WriteLevel(s);
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // broken rules.
    EXPECT_EQ(CheckLevel(level, s.LengthSeconds(), s.speed), std::vector<std::string>{})
        << "level " << s.level;
    EXPECT_GE(s.LengthSeconds(), 60.0);
    tempos.insert(s.bpm);
    std::set<int> themes;
    bool speedup = false;
    for (const auto& p : level.pieces) {
      kinds.insert(p.type);
      themes.insert(p.color);
      speedup = speedup || p.speedup;
    }
    EXPECT_TRUE(speedup) << "level " << s.level;
    EXPECT_GE(themes.size(), 3u) << "level " << s.level;
    std::set<std::string> cubeTypes;
    for (const auto& c : level.cubes) cubeTypes.insert(c.type);
    // Set equality fails on a missing cube type as well as on an unexpected one.
    EXPECT_EQ(cubeTypes, (std::set<std::string>{"dead", "diamond", "short"})) << "level " << s.level;
  }
  // A set drops duplicates, so two levels sharing a tempo would leave fewer than three entries.
  EXPECT_EQ(tempos.size(), 3u);
  for (const PieceKind& k : PieceKinds()) EXPECT_TRUE(kinds.count(k.type)) << k.type;
}

TEST(LevelWriter, SmallScoreChainsAtOneSpeedAndKeepsCubesOnTheLine) {
  Score s = ScoreFromText(kSmall);
  WrittenLevel level = WriteLevel(s);
  EXPECT_EQ(CheckLevel(level, s.LengthSeconds(), s.speed), std::vector<std::string>{});
  // The score lists seven pieces; the eighth is the closing one, which starts where the song ends.
  ASSERT_EQ(level.pieces.size(), 8u);
  // The arc is 10 * pi / 2 = 15.71 units long, so it takes 1571 ms and not the 1500 ms of its
  // three beats.
  EXPECT_EQ(level.pieces[1].lasttime, 1571);  // a quarter circle of radius 10 at 10 units/s
  // The straight after the arc absorbs the extra 71 ms: it ends at beat 4 + 3 + 3 = 10, which is
  // 5000 ms at 500 ms a beat.
  EXPECT_EQ(level.pieces[2].time + level.pieces[2].lasttime, 5000);  // back on the beat
  // The listed pieces add up to 16 beats, or 8000 ms.
  EXPECT_EQ(level.pieces.back().time, 8000);
  bool obstacle = false;
  for (const auto& c : level.cubes) obstacle = obstacle || c.type == "dead";
  EXPECT_TRUE(obstacle);
}

TEST(LevelWriter, RefusesScoresThatBreakARule) {
  struct Case {
    const char* pieces;
    const char* fault;
  };
  // Each list adds up to 16 beats, the length of the four bars, so a wrong beat count is never the
  // reason for the refusal. In the last two the arc is the trouble: one has no straight after it
  // to take up the difference in time, the other has one of just half a beat.
  const Case cases[] = {
      {R"([["air",8],["straight",8]])", "the first piece must be straight"},
      {R"([["straight",8],["ramp",2],["straight",6]])", "a flight must follow it"},
      {R"([["straight",8],["loop",8]])", "no piece kind of that name"},
      {R"([["straight",13],["arcRight",3]])", "the section ends at"},
      {R"([["straight",12.5],["arcRight",3],["straight",0.5]])", "too short"},
  };
  for (const Case& c : cases) {
    std::string text = std::string(R"({"level":1,"songName":"T","musicName":"T","roadName":"r",
        "bpm":120,"sections":[{"name":"a","bars":4,"pieces":)") + c.pieces + "}]}";
    // Loading stays outside the try block: these scores must parse, and the refusal has to come
    // from WriteLevel.
    Score s = ScoreFromText(text);
    try {
      WriteLevel(s);
      ADD_FAILURE() << "accepted " << c.pieces;
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("section a"), std::string::npos) << e.what();
    }
  }
}

TEST(LevelWriter, ScoreErrorsNameTheField) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"level":1})", "missing \"musicName\""},
      {R"({"level":1,"songName":"T","musicName":"T","roadName":"r","bpm":"fast","sections":[]})",
       "score.bpm: a number is expected"},
      {R"({"level":1,"songName":"T","musicName":"T","roadName":"r","bpm":120,
           "sections":[{"bars":4,"drums":"polka","pieces":[["straight",16]]}]})",
       "sections[0].drums: unknown value \"polka\""},
      {R"({"level":1,"songName":"T","musicName":"T","roadName":"r","bpm":120,
           "sections":[{"bars":4,"lead":"x","pieces":[["straight",16]]}]})",
       "sections[0].lead: no motif \"x\""},
      {R"({"level":1,"songName":"T","musicName":"T","roadName":"r","bpm":120,"palette":[4,5],
           "sections":[{"bars":4,"theme":2,"pieces":[["straight",16]]}]})",
       "sections[0].theme: a theme of the score's palette (0 to 1) is expected"},
      {R"({"level":1,"songName":"T","musicName":"T","roadName":"r","bpm":120,"palette":[],
           "sections":[{"bars":4,"pieces":[["straight",16]]}]})",
       "score.palette: a list of colour themes is expected"},
  };
  for (const Case& c : cases) {
    try {
      ScoreFromText(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ScoreError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(LevelChecker, FindsEachBrokenRule) {
  Score s = ScoreFromText(kSmall);
  // Kept const and copied for each case, so one case's damage does not carry into the next.
  const WrittenLevel good = WriteLevel(s);
  // Index 4 is the "air" piece of the small score, so reordering that score's pieces means
  // changing this number. The obstacle index ends up at the last "dead" cube.
  std::size_t airIndex = 4, firstPickup = 0, obstacle = 0;
  for (std::size_t i = 0; i < good.cubes.size(); ++i)
    if (good.cubes[i].type == "dead") obstacle = i;
  struct Case {
    const char* fault;
    // A plain function pointer takes lambdas without captures, so the indices are passed as
    // arguments even where a case ignores them.
    void (*mend)(WrittenLevel&, std::size_t, std::size_t, std::size_t);
  };
  const Case cases[] = {
      {"but the next starts at", [](WrittenLevel& l, std::size_t, std::size_t, std::size_t) { l.pieces[2].lasttime += 5; }},
      {"runs at", [](WrittenLevel& l, std::size_t, std::size_t, std::size_t) { l.pieces[0].length = "3"; }},
      {"off the feet's line",
       [](WrittenLevel& l, std::size_t air, std::size_t, std::size_t) {
         // Moves the last cube to 100 ms into the flight but leaves its location as it was, so it
         // no longer fits the line there.
         l.cubes.back().time = l.pieces[air].time + 100;
         l.cubes.back().type = "short";
         // The moved cube is now earlier than its neighbours; sorting restores time order, so the
         // misplaced location is what gets tested.
         std::stable_sort(l.cubes.begin(), l.cubes.end(),
                          [](const WrittenCube& a, const WrittenCube& b) { return a.time < b.time; });
       }},
      {"faster than a finger",
       [](WrittenLevel& l, std::size_t, std::size_t first, std::size_t) {
         // Adds a pickup 50 ms after the first, across the centre: a first pickup at 1 would get a
         // partner at -3, four units away.
         l.cubes.insert(l.cubes.begin() + long(first) + 1,
                        WrittenCube{l.cubes[first].time + 50, -l.cubes[first].location - 2, "short"});
       }},
      {"lies under the feet",
       [](WrittenLevel& l, std::size_t, std::size_t, std::size_t dead) {
         // Puts the obstacle where the cube before it lies, 1 ms later. This needs an obstacle
         // that is not the first cube.
         l.cubes[dead].location = l.cubes[dead - 1].location;
         l.cubes[dead].time = l.cubes[dead - 1].time + 1;
       }},
      {"not where the song ends", [](WrittenLevel& l, std::size_t, std::size_t, std::size_t) {
         l.pieces.back().time += 10;
       }},
  };
  for (const Case& c : cases) {
    WrittenLevel broken = good;
    c.mend(broken, airIndex, firstPickup, obstacle);
    auto faults = CheckLevel(broken, s.LengthSeconds(), s.speed);
    bool found = false;
    // One change can break several rules, so the expected fault may be anywhere in the list and
    // others are allowed beside it.
    for (const auto& f : faults) found = found || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.fault;
  }
}

TEST(TemplateWriter, ShippedTrackContentMatchesThePieceGeometry) {
  // The loop follows the generated paths, so assets that the writer does not produce are not
  // compared.
  for (const auto& [path, text] : TrackContentFiles())
    EXPECT_EQ(ReadText(kSource / "assets" / path), text)
        << path << " is out of date: run write_templates assets";
}

// A flight's lights are drawn with a material of their own (the last of the flight's track
// materials): a glow added to the scene, in a strong colour far from the pickups' near-white and
// the lane lines' white, so lights in the air do not read as pickups or debris.
TEST(TemplateWriter, AFlightsLightsGlowInAColourOfTheirOwn) {
  const auto files = TrackContentFiles();
  const auto piece = nlohmann::json::parse(files.at("Prefabs/Road/Air.json"));
  nlohmann::json materials;
  for (const auto& child : piece["children"])
    if (child["name"] == "Track") materials = child["components"][0]["fields"]["materials"];
  ASSERT_EQ(materials.size(), 4u);
  auto material = [](const std::string& path) {
    return nlohmann::json::parse(ReadText(kSource / "assets" / (path + ".json")));
  };
  auto rgb = [](const nlohmann::json& m) {
    const std::string hex = m["colours"]["_Color"];
    return glm::vec3(std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
                     std::stoi(hex.substr(5, 2), nullptr, 16)) / 255.0f;
  };
  const nlohmann::json lights = material(materials[3]["asset"]);
  EXPECT_EQ(lights["blend"], "additive");
  const glm::vec3 c = rgb(lights);
  const float top = std::max({c.r, c.g, c.b}), bottom = std::min({c.r, c.g, c.b});
  EXPECT_GT((top - bottom) / top, 0.5f) << "a strong colour, not a white";
  for (const char* other : {"Materials/Pickup", "Materials/LaneMark"}) {
    SCOPED_TRACE(other);
    const glm::vec3 o = rgb(material(other));
    EXPECT_GT(std::max({std::fabs(c.r - o.r), std::fabs(c.g - o.g), std::fabs(c.b - o.b)}), 0.4f);
  }
}

// The road of each piece kind, read back through the engine's glTF loader: one sub-mesh per
// material its template gives, and the road running through the piece's start and end nodes
// (a road written mirrored would bend away from where the next piece starts).
TEST(TemplateWriter, EveryPieceRoadRunsFromItsStartToItsEnd) {
  const auto files = TrackContentFiles();
  for (const PieceKind& kind : PieceKinds()) {
    SCOPED_TRACE(kind.gameobjectname);
    const auto piece = nlohmann::json::parse(files.at("Prefabs/Road/" + kind.gameobjectname + ".json"));
    nlohmann::json end, track;
    for (const auto& child : piece["children"]) {
      if (child["name"] == "RoadEnd") end = child;
      if (child["name"] == "Track") track = child;
    }
    ASSERT_TRUE(track.is_object());
    // Relies on the mesh renderer being the first component of the Track node.
    const auto& renderer = track["components"][0]["fields"];
    const std::string meshPath = renderer["mesh"]["asset"];
    const auto mesh = engine::ParseGltfMesh(files.at(meshPath + ".gltf"), false, "");
    EXPECT_EQ(mesh->SubMeshCount(), renderer["materials"].size());
    const glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    const glm::vec3 to(end["position"][0], end["position"][1], end["position"][2]);
    // Flights have road only where they land; every other kind has it under the whole path.
    for (const glm::vec3& p : {kind.motion == PieceMotion::Air ? to : glm::vec3(0.0f), to}) {
      // Clamping a point into the bounds leaves it unchanged when inside, so the difference is how
      // far it lies outside: 10.03 against an edge at 10 gives 0.03 and passes.
      EXPECT_NEAR(std::clamp(p.x, lo.x, hi.x), p.x, 0.05f);
      EXPECT_NEAR(std::clamp(p.z, lo.z, hi.z), p.z, 0.05f);
      EXPECT_LE(lo.y, p.y);
    }
    // The road is no wider than the sway's reach plus a kerb either side of the path.
    if (kind.motion != PieceMotion::Arc) {
      // Arcs are left out because their bounds span the whole bend, not just the road's width.
      EXPECT_LT(hi.x - lo.x, 2 * (kRoadHalfWidth + 0.3));
    }
  }
}

// Pickups, diamonds, obstacles and the speed-up marker are drawn with meshes of their own, so
// they differ in shape and not only in colour.
TEST(TemplateWriter, EveryCubeKindHasAShapeOfItsOwn) {
  const auto files = TrackContentFiles();
  std::set<std::string> meshes;
  for (const char* kind : {"Pickup", "Diamond", "Obstacle", "SpeedMarker"}) {
    const auto cube = nlohmann::json::parse(files.at(std::string("Prefabs/Cubes/") + kind + ".json"));
    // The mesh may sit on the template's root or on its first child.
    const auto& holder = cube.contains("children") ? cube["children"][0] : cube;
    std::string mesh;
    for (const auto& c : holder["components"])
      if (c["type"] == "MeshRenderer") mesh = c["fields"]["mesh"]["asset"];
    ASSERT_FALSE(mesh.empty()) << kind;
    EXPECT_TRUE(files.count(mesh + ".json") || files.count(mesh + ".gltf")) << mesh;
    // Stores the mesh file's text and not its path, so identical files under two names count as
    // one shape.
    meshes.insert(files.count(mesh + ".json") ? files.at(mesh + ".json") : files.at(mesh + ".gltf"));
  }
  EXPECT_EQ(meshes.size(), 4u);
}

// Each level keeps to a palette of its own: its pieces take only its score's themes (section
// themes picked from the palette, not used as theme numbers), no two levels share a theme, and
// every palette names themes the track settings have.
TEST(LevelWriter, EachShippedLevelPaintsItsPiecesFromAPaletteOfItsOwn) {
  std::set<int> taken;
  for (const Score& s : ShippedScores()) {
    SCOPED_TRACE("level " + std::to_string(s.level));
    const std::set<int> palette(s.palette.begin(), s.palette.end());
    for (int t : palette) {
      EXPECT_LT(t, ThemeCount());
      EXPECT_TRUE(taken.insert(t).second) << "theme " << t << " is another level's too";
    }
    std::set<int> used;
    for (const auto& piece : WriteLevel(s).pieces) used.insert(piece.color);
    EXPECT_EQ(used, palette);
  }
}

// An imported song's level takes one shipped level's palette: the importer's palettes of
// consecutive themes are exactly the shipped levels' palettes, and they cover the track settings.
TEST(LevelWriter, AnImportedSongsPalettesAreTheShippedLevels) {
  const SongLevelOptions o;
  EXPECT_EQ(o.themes * o.palettes, ThemeCount());
  std::set<std::set<int>> shipped;
  for (const Score& s : ShippedScores()) shipped.insert(std::set<int>(s.palette.begin(), s.palette.end()));
  for (int p = 0; p < o.palettes; ++p) {
    std::set<int> themes;
    for (int t = 0; t < o.themes; ++t) themes.insert(p * o.themes + t);
    EXPECT_EQ(shipped.count(themes), 1u) << "palette " << p;
  }
}

// The far track and ground fade into the fog's colour: every theme's fog is its sky's horizon,
// and the sky under the horizon is that colour too, so nothing far away stands out of the sky.
TEST(TemplateWriter, EveryThemesFogIsItsSkysHorizon) {
  const auto files = TrackContentFiles();
  const auto setting = nlohmann::json::parse(files.at("Setting/RoadSetting.json"));
  const auto& themes = setting["fields"]["roadMat"];
  ASSERT_EQ(themes.size(), std::size_t(ThemeCount()));
  for (const auto& theme : themes) {
    const std::string sky = theme["SkyMat"]["asset"];
    SCOPED_TRACE(sky);
    const auto colours = nlohmann::json::parse(files.at(sky + ".json"))["colours"];
    EXPECT_EQ(colours["_HorizonColor"], theme["FogColor"]);
    EXPECT_EQ(colours["_GroundColor"], theme["FogColor"]);
  }
}

// The ground's tiles meet edge to edge at the size the start scene lays them, and their
// spires, at the depth it lays them, pass under the lowest road of every piece kind.
TEST(TemplateWriter, TheGroundsTilesMeetAndTheirSpiresPassUnderEveryPiece) {
  const auto files = TrackContentFiles();
  const auto tile = engine::ParseGltfMesh(files.at("Meshes/Scenery/Ground.gltf"), false, "");
  EXPECT_NEAR(tile->BoundsMax().x - tile->BoundsMin().x, kGroundTileSize, 1e-4f);
  EXPECT_NEAR(tile->BoundsMax().z - tile->BoundsMin().z, kGroundTileSize, 1e-4f);
  EXPECT_LE(tile->BoundsMax().y, kSpireClearance + 1e-4f);

  std::ifstream in(kSource / "assets" / "Scenes" / "Start.json");
  const auto scene = nlohmann::json::parse(in);
  nlohmann::json fields;
  for (const auto& node : scene["children"])
    for (const auto& child : node.value("children", nlohmann::json::array()))
      if (child["name"] == "Ground") fields = child["components"][0]["fields"];
  ASSERT_TRUE(fields.is_object()) << "the start scene has no Ground";
  EXPECT_EQ(fields["mesh"]["asset"], "Meshes/Scenery/Ground");
  EXPECT_FLOAT_EQ(fields["tileSize"].get<float>(), kGroundTileSize);
  const float top = fields["height"].get<float>() + tile->BoundsMax().y;
  for (const PieceKind& kind : PieceKinds()) {
    const auto road = engine::ParseGltfMesh(files.at("Meshes/Track/" + kind.gameobjectname + ".gltf"), false, "");
    EXPECT_LT(top, road->BoundsMin().y - 0.2f) << kind.gameobjectname;
  }
}

// The dip's and the ramp's road is shaded smoothly: where two of its upward faces meet, they
// share the normal (no crease at every segment), and where the piece meets a level one, at its
// start and its end, the normal is vertical like that level piece's.
TEST(TemplateWriter, TheDipAndRampRoadsAreShadedWithoutCreases) {
  const auto files = TrackContentFiles();
  for (const PieceKind& kind : PieceKinds()) {
    if (kind.motion != PieceMotion::Dip && kind.motion != PieceMotion::Ramp) continue;
    SCOPED_TRACE(kind.gameobjectname);
    const auto mesh = engine::ParseGltfMesh(files.at("Meshes/Track/" + kind.gameobjectname + ".gltf"), false, "");
    const engine::SubMesh surface = mesh->GetSubMesh(0);
    std::map<std::tuple<long, long, long>, glm::vec3> normalAt;
    // The start's and the end's cross-sections lie within a kerb's height of the first and
    // last z of the upward faces (a tilted section leans by up to that much).
    float lo = 1e9f, hi = -1e9f;
    for (const engine::MeshVertex& v : mesh->vertices)
      if (v.normal.y >= 0.5f) lo = std::min(lo, v.position.z), hi = std::max(hi, v.position.z);
    int shared = 0, ends = 0;
    for (std::uint32_t i = surface.firstIndex; i < surface.firstIndex + surface.indexCount; ++i) {
      const engine::MeshVertex& v = mesh->vertices[mesh->indices[i]];
      if (v.normal.y < 0.5f) continue;  // walls and the slab's underside keep flat faces
      const auto key = std::make_tuple(std::lround(v.position.x * 1e3), std::lround(v.position.y * 1e3), std::lround(v.position.z * 1e3));
      auto [it, fresh] = normalAt.try_emplace(key, v.normal);
      if (!fresh) {
        ++shared;
        EXPECT_GT(glm::dot(it->second, v.normal), 0.99999f) << "a crease at z " << v.position.z;
      }
      if (std::fabs(v.position.z - lo) < 0.1f || std::fabs(v.position.z - hi) < 0.1f) {
        ++ends;
        EXPECT_GT(v.normal.y, 0.99999f) << "not vertical where it meets a level piece, z " << v.position.z;
      }
    }
    EXPECT_GT(shared, 0);
    EXPECT_GT(ends, 0);
  }
}

namespace skater_shape {

using nlohmann::json;

// The node at `path` (names joined by '/') under the template's root.
const json& NodeAt(const json& root, const std::string& path) {
  const json* node = &root;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, to - from);
    const json* next = nullptr;
    if (const auto children = node->find("children"); children != node->end())
      for (const json& c : *children)
        if (c["name"] == name) next = &c;
    if (!next) throw std::runtime_error("no node " + path);
    node = next;
    from = to + 1;
  }
  return *node;
}

glm::vec3 Vec3(const json& node, const char* key) {
  const json v = node.value(key, json::array({0.0, 0.0, 0.0}));
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::shared_ptr<engine::Mesh> SkaterMesh(const std::map<std::string, std::string>& files, const std::string& name) {
  return engine::ParseGltfMesh(files.at("Meshes/Skater/" + name + ".gltf"), false, "");
}

// A limb mesh: its radius (half its width) and the distance between its round ends' centres.
struct Limb {
  float radius, length;
};

Limb Measure(const engine::Mesh& m) {
  const float r = (m.BoundsMax().x - m.BoundsMin().x) / 2;
  return {r, m.BoundsMax().y - m.BoundsMin().y - 2 * r};
}

// A joint's pose in a clip at time t: the keys of each channel joined by straight lines; a
// channel the clip leaves alone keeps the template's value.
glm::vec3 Channel(const json& clip, const std::string& path, const char* channel, float t, glm::vec3 fallback) {
  for (const json& track : clip["tracks"]) {
    if (track["path"] != path || track["channel"] != channel) continue;
    glm::vec3 out = fallback;
    const char* names[3] = {"x", "y", "z"};
    for (int c = 0; c < 3; ++c) {
      if (!track.contains(names[c])) continue;
      const json& keys = track[names[c]];
      out[c] = keys[0][1].get<float>();
      for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        const float t0 = keys[k][0].get<float>(), t1 = keys[k + 1][0].get<float>();
        if (t < t0 || t > t1) continue;
        const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0f;
        out[c] = keys[k][1].get<float>() + f * (keys[k + 1][1].get<float>() - keys[k][1].get<float>());
      }
      if (t > keys.back()[0].get<float>()) out[c] = keys.back()[1].get<float>();
    }
    return out;
  }
  return fallback;
}

}  // namespace skater_shape

// The limbs are capsules whose round ends sit on their joints, so no pose opens a gap: an upper
// arm's ends on the shoulder and the elbow, a forearm's on the elbow; a thigh's far end meets
// the knee and a shin's far end (the ankle) sits in the boot in the template and at every key
// of every clip that moves the legs, and between keys.
TEST(TemplateWriter, TheSkatersLimbsAreRoundWhereTheyMeetInEveryPose) {
  using namespace skater_shape;
  const auto files = TrackContentFiles();
  const json character = json::parse(files.at("Prefabs/Role/Character.json"));
  const json& spin = NodeAt(character, "PlayerObj/Body/Spin");
  for (const char* name : {"UpperArm", "Forearm", "Thigh", "Shin"}) {
    SCOPED_TRACE(name);
    const auto mesh = SkaterMesh(files, name);
    const Limb limb = Measure(*mesh);
    for (const engine::MeshVertex& v : mesh->vertices) {
      if (std::fabs(v.position.y) <= limb.length / 2 + 1e-4f) continue;
      const glm::vec3 end(0, v.position.y > 0 ? limb.length / 2 : -limb.length / 2, 0);
      EXPECT_NEAR(glm::length(v.position - end), limb.radius, 1e-3f) << "not round at y " << v.position.y;
    }
  }
  for (const std::string side : {"L", "R"}) {
    SCOPED_TRACE(side);
    const std::string shoulder = "PlayerObj/Body/Spin/Hips/Torso/Chest/Shoulder" + side;
    const Limb upper = Measure(*SkaterMesh(files, "UpperArm")), fore = Measure(*SkaterMesh(files, "Forearm"));
    const float upperAt = Vec3(NodeAt(character, shoulder + "/UpperArm" + side), "position").y;
    EXPECT_NEAR(upperAt + upper.length / 2, 0.0f, 1e-4f) << "the upper arm's top is off the shoulder";
    const json& elbow = NodeAt(character, shoulder + "/Elbow" + side);
    EXPECT_NEAR(glm::length(Vec3(elbow, "position") - glm::vec3(0, upperAt - upper.length / 2, 0)), 0.0f, 1e-4f)
        << "the upper arm's end is off the elbow";
    EXPECT_NEAR(Vec3(NodeAt(character, shoulder + "/Elbow" + side + "/Forearm" + side), "position").y + fore.length / 2, 0.0f, 1e-4f)
        << "the forearm's top is off the elbow";

    const json& hip = NodeAt(spin, "Hip" + side);
    const json& knee = NodeAt(spin, "Knee" + side);
    const Limb thigh = Measure(*SkaterMesh(files, "Thigh")), shin = Measure(*SkaterMesh(files, "Shin"));
    EXPECT_NEAR(Vec3(NodeAt(hip, "Thigh" + side), "position").y + thigh.length / 2, 0.0f, 1e-4f);
    EXPECT_NEAR(Vec3(NodeAt(knee, "Shin" + side), "position").y + shin.length / 2, 0.0f, 1e-4f);
    const json& foot = NodeAt(spin, "Foot" + side);
    const json& boot = NodeAt(foot, "Boot");
    const json bootMesh = json::parse(files.at("Meshes/Skater/Boot.json"));
    const glm::vec3 bootCentre = Vec3(foot, "position") + Vec3(boot, "position");
    const glm::vec3 bootHalf = Vec3(bootMesh, "size") / 2.0f;
    auto check = [&](const std::string& where, const json& clip, float t) {
      SCOPED_TRACE(where + " at " + std::to_string(t));
      const std::string at = "PlayerObj/Body/Spin/";
      const glm::vec3 hipAt = Channel(clip, at + "Hip" + side, "position", t, Vec3(hip, "position"));
      const glm::vec3 hipTurn = Channel(clip, at + "Hip" + side, "rotation", t, Vec3(hip, "euler"));
      const glm::vec3 kneeAt = Channel(clip, at + "Knee" + side, "position", t, Vec3(knee, "position"));
      const glm::vec3 kneeTurn = Channel(clip, at + "Knee" + side, "rotation", t, Vec3(knee, "euler"));
      const glm::vec3 thighEnd = hipAt + engine::EulerToRotation(hipTurn) * glm::vec3(0, -thigh.length, 0);
      EXPECT_LT(glm::length(thighEnd - kneeAt), 0.25f * shin.radius) << "a gap at the knee";
      const glm::vec3 ankle = kneeAt + engine::EulerToRotation(kneeTurn) * glm::vec3(0, -shin.length, 0);
      const glm::vec3 inBoot = glm::abs(ankle - bootCentre) - bootHalf;
      EXPECT_LT(std::max({inBoot.x, inBoot.y, inBoot.z}), 0.0f) << "the ankle is out of the boot";
    };
    check("the template", json{{"tracks", json::array()}}, 0.0f);
    int clips = 0;
    for (const auto& [path, text] : files) {
      if (path.rfind("Anim/", 0) != 0 || text.find("/Knee" + side + "\"") == std::string::npos) continue;
      const json clip = json::parse(text);
      if (!clip.contains("tracks")) continue;
      ++clips;
      const float length = clip["length"].get<float>();
      for (int i = 0; i <= 16; ++i) check(path, clip, length * float(i) / 16);
    }
    EXPECT_GE(clips, 2) << "no clips move the legs";
  }
}

// Each skate has its wheels under the boot: their bottoms on the road, their tops under the
// boot's sole (so under the ankle), within the boot's width and along its length; every face
// of the skater's shaped parts looks the way its normals do (none turned inside out).
TEST(TemplateWriter, TheSkatersWheelsRunUnderItsBootsAndItsPartsFaceOut) {
  using namespace skater_shape;
  const auto files = TrackContentFiles();
  const json character = json::parse(files.at("Prefabs/Role/Character.json"));
  const json& spin = NodeAt(character, "PlayerObj/Body/Spin");
  const float road = -Vec3(spin, "position").y;
  const auto wheels = SkaterMesh(files, "Wheels");
  const glm::vec3 bootHalf = Vec3(json::parse(files.at("Meshes/Skater/Boot.json")), "size") / 2.0f;
  for (const char* side : {"FootL", "FootR"}) {
    SCOPED_TRACE(side);
    const json& foot = NodeAt(spin, side);
    const glm::vec3 boot = Vec3(foot, "position") + Vec3(NodeAt(foot, "Boot"), "position");
    const glm::vec3 at = Vec3(foot, "position") + Vec3(NodeAt(foot, "Wheels"), "position");
    const glm::vec3 lo = at + wheels->BoundsMin(), hi = at + wheels->BoundsMax();
    EXPECT_NEAR(lo.y, road, 0.005f) << "the wheels are off the road";
    EXPECT_LE(hi.y, boot.y - bootHalf.y + 1e-4f) << "the wheels reach into the boot";
    EXPECT_GE(lo.x, boot.x - bootHalf.x);
    EXPECT_LE(hi.x, boot.x + bootHalf.x);
    EXPECT_NEAR((lo.z + hi.z) / 2, boot.z, 0.01f);
    EXPECT_GT(hi.z - lo.z, bootHalf.z * 1.6f) << "the wheels do not run along the boot";
    EXPECT_LT(hi.z - lo.z, bootHalf.z * 2.3f);
  }
  for (const char* name : {"Head", "Helmet", "UpperArm", "Forearm", "Thigh", "Shin", "Wheels"}) {
    SCOPED_TRACE(name);
    const auto mesh = SkaterMesh(files, name);
    int faces = 0;
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const engine::MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const engine::MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const engine::MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
      const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(n) < 1e-9f) continue;  // a pole's corner
      ++faces;
      EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f) << "a face turned inside out near " << a.position.x << " " << a.position.y << " " << a.position.z;
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(faces, 0);
  }
}
