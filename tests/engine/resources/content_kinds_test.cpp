// Content kinds: every kind of field value a setting or template file can hold is loaded into
// the field's C++ type, and each kind's damaged form is refused with one line naming the file,
// the line and column, the JSON pointer and the field path.
#include <cctype>      // file names from test names
#include <cstdint>     // integer fields of every width
#include <filesystem>  // a root of generated files
#include <fstream>     // writing them
#include <memory>      // assets
#include <string>      // texts
#include <vector>      // list fields, expected lines

#include <glm/glm.hpp>    // vector fields
#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"                  // captured error lines
#include "engine/resources/resource_store.h"  // under test
#include "engine/scene/scene.h"               // where copies go
#include "engine/support/content_fixture_types.h"  // the fixture classes
#include "support/fixture_types.h"            // registration before the seal

namespace {

using namespace content_fixtures;

// Registers the fixture classes while static objects are set up, before any test runs; the
// variable exists only for that call. The tests then load files by path and compare the fields, or
// the whole list of error lines, with what is expected. Valid values and references inside
// templates come from fixture files on disk, while the damaged settings are written out case by
// case into folders of their own. Because the error lines are compared in full, a change of
// wording, position or order in the store shows up here.
const bool registeredKindFixtures = testing_support::AddRegistration(1, RegisterKindFixtures);

// The two literals are joined at compile time, so the macro must be a string literal. Expected
// error lines use this text as well, so its spelling matters.
const std::string kKindsRoot = BEATSKATE_TEST_FIXTURES "/engine/resources/fixtures";

// One file sets the fields and is loaded once; many values sit at the edge of their type, where a
// loader that goes through a narrower type would lose something.
TEST(ContentKinds, EveryKindLoadsIntoItsField) {
  engine::ResourceStore store(kKindsRoot);
  engine::LogCapture log;
  auto s = store.LoadSetting<KindSetting>("Kinds/All");
  ASSERT_NE(s, nullptr);
  // Compared with an empty list, not by count, so that a failure prints the lines.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  EXPECT_TRUE(s->Flag);
  EXPECT_EQ(s->Small, -128);
  // This is 2^53 + 1. Read through a double it would become 9007199254740992.
  EXPECT_EQ(s->Big, 9007199254740993);  // not a double's neighbour: kept whole
  EXPECT_EQ(s->Huge, UINT64_MAX);
  EXPECT_EQ(s->Count, UINT32_MAX);
  // Just below the largest float; 1e39 among the damaged cases is beyond it.
  EXPECT_FLOAT_EQ(s->F, 3.4e38f);
  EXPECT_EQ(s->D, 1e300);
  EXPECT_EQ(s->Label, "all kinds");
  EXPECT_EQ(s->Mode, KindMode::Fast);
  // The same enum given by member number, where Mode gives the name.
  EXPECT_EQ(s->ModeByNumber, KindMode::Spin);
  EXPECT_EQ(s->At, glm::vec2(1.5f, -2.0f));
  EXPECT_EQ(s->Pos, glm::vec3(1, 2, 3));
  EXPECT_EQ(s->Quat, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(s->Tint, engine::Colour(1.0f, 0.5f, 0.25f, 1.0f));
  // Steps of 1/255, as a hex text gives them; the 0.5 of Tint is no such step, as it would be
  // 127.5.
  EXPECT_EQ(s->Fog, engine::Colour(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
  EXPECT_EQ(s->Ints, (std::vector<int32_t>{3, 1, 2}));
  // The empty inner list keeps its place between the others.
  EXPECT_EQ(s->Grid, (std::vector<std::vector<float>>{{1.5f}, {}, {2.0f, 3.0f}}));
  // A vector of bool packs its elements and has no bool in memory to point at, so it needs its own
  // way of being filled.
  EXPECT_EQ(s->Flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(s->Modes, (std::vector<KindMode>{KindMode::Slow, KindMode::Fast}));
  EXPECT_EQ(s->Names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s->Point.Id, 7);
  EXPECT_EQ(s->Point.At, glm::vec2(0.5f, 1.0f));
  EXPECT_EQ(s->Point.Tags, std::vector<std::string>{"x"});
  ASSERT_EQ(s->Points.size(), 2u);
  EXPECT_EQ(s->Points[0].Id, 1);
  // A record that leaves out a list field gets an empty one.
  EXPECT_TRUE(s->Points[0].Tags.empty());
  EXPECT_EQ(s->Points[1].Tags, (std::vector<std::string>{"y", "z"}));
  ASSERT_NE(s->Clip, nullptr);
  EXPECT_EQ(s->Clip->bytes, "clip bytes");
  // The first entry is the very asset Clip holds, and the null entry stays in the list and is not
  // dropped.
  EXPECT_EQ(s->Clips, (std::vector<std::shared_ptr<KindAsset>>{s->Clip, nullptr}));  // one asset per path
  // Loading the path again answers the same template the field was given.
  EXPECT_EQ(s->Piece, store.LoadTemplate("Kinds/Piece"));
  ASSERT_NE(s->Next, nullptr);
  EXPECT_EQ(s->Next->Label, "leaf");
  EXPECT_EQ(s->Twin.Id, 3);
}

// Two copies are made from one template so that a reference into the wrong copy, or into the
// template itself, would be seen.
TEST(ContentKinds, ReferencesInsideListsAndRecordsPointIntoEachCopy) {
  engine::Scene scene;
  // The store gets the scene because Instantiate builds its nodes there.
  engine::ResourceStore store(kKindsRoot, &scene);
  engine::LogCapture log;
  engine::Node* a = store.Instantiate("Kinds/Lanes");
  engine::Node* b = store.Instantiate("Kinds/Lanes");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  for (engine::Node* copy : {a, b}) {
    const auto* actor = copy->GetBehaviour<KindActor>();
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->Lanes.size(), 2u);
    EXPECT_EQ(actor->Lanes[0].Name, "left");
    // Looked up from this copy, so a pointer to the other copy's Left node would fail.
    EXPECT_EQ(actor->Lanes[0].Marker, copy->FindChild("Left"));
    EXPECT_EQ(actor->Lanes[0].Actor, copy->FindChild("Right")->GetBehaviour<KindActor>());
    EXPECT_EQ(actor->Lanes[1].Marker, copy->FindChild("Right"));
    EXPECT_EQ(actor->Lanes[1].Actor, nullptr);
    EXPECT_EQ(actor->Lanes[1].Point.Id, 2);
    // A node reference can name the copy's own root, and a null entry keeps its place.
    EXPECT_EQ(actor->Nodes, (std::vector<engine::Node*>{copy, nullptr, copy->FindChild("Left")}));
    // Templates are assets, so both copies hold the same one.
    EXPECT_EQ(actor->Piece, store.LoadTemplate("Kinds/Piece"));
  }
}

TEST(ContentKinds, AReferenceOfTheWrongClassInAListLeavesNoCopy) {
  engine::Scene scene;
  engine::ResourceStore store(kKindsRoot, &scene);
  engine::LogCapture log;
  EXPECT_EQ(store.Instantiate("Kinds/WrongLane"), nullptr);
  EXPECT_EQ(store.Instantiate("Kinds/MissingLane"), nullptr);
  const std::string file = kKindsRoot + "/Kinds/";
  // The line gives the place twice: as a JSON pointer, Lanes/1/Actor, and as a field path,
  // Lanes[1].Actor. Both count from 0, so the fault is in the second lane.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                "RES: [Kinds/WrongLane] " + file + "WrongLane.json:3:59: /components/0/fields/Lanes/1/Actor "
                    "(KindActor.Lanes[1].Actor): a value field Lanes accepts (object is not of the expected class)",
                "RES: [Kinds/MissingLane] " + file + "MissingLane.json:3:69: /components/0/fields/Lanes/1/Marker/node "
                    "(KindActor.Lanes[1].Marker): a node path inside the template (no node \"Middle\")"}));
  // The faults are in references between nodes, so this checks that neither failed attempt leaves
  // nodes in the scene.
  EXPECT_EQ(scene.NodeCount(), 0u);
}

// A damaged setting file: the text after "\"fields\": {" on its second line, and the error
// lines after "RES: [Bad] "; "@" stands for the file, "%" for the asset root.
struct DamagedCase {
  // Goes into the file as it stands, so each column in the errors depends on its exact spacing.
  std::string fields;
  // In the order they are logged.
  std::vector<std::string> errors;
};

class DamagedKindTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedKindTest, IsRefusedWithFilePositionAndFieldPath) {
  const DamagedCase& c = GetParam();
  // One root per case: the cases may run at once.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // The name of a parameterised test holds a slash, which would make a subfolder. The cast is
  // needed because isalnum is undefined for negative char values.
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / ("content_kinds_" + name);
  std::filesystem::create_directories(root);
  const std::string file = (root / "Bad.json").string();
  // The second line has 12 characters before the fields text, which therefore starts at column 13.
  // In "Flag": 1 the value is the ninth character, so the error is at 2:21. Changing this prefix
  // moves the columns of all the cases.
  std::ofstream(file) << "{\"type\": \"KindFixture.KindSetting\",\n \"fields\": {" << c.fields << "}}\n";
  // A valid setting of another class, for the case where Next refers to it.
  std::ofstream(root / "Other.json") << R"({"type": "KindOther.KindTwin"})";
  engine::ResourceStore store(root);
  engine::LogCapture log;
  EXPECT_EQ(store.LoadSetting<KindSetting>("Bad"), nullptr);
  std::vector<std::string> expected;
  for (const std::string& e : c.errors) {
    // A line about another asset, such as a clip that was not found, is given in full with its own
    // "RES: "; the rest get the Bad prefix.
    std::string line = e.rfind("RES: ", 0) == 0 ? "" : "RES: [Bad] ";
    // Each "@" and "%" is replaced, so neither can stand for itself in an expected line.
    for (char ch : e) line += ch == '@' ? file : ch == '%' ? root.string() : std::string(1, ch);
    expected.push_back(line);
  }
  EXPECT_EQ(log.Errors(), expected);
}

// The position is where the offending value starts, not its key: in "Points": [{}, {"At": [0,
// true]}] it is column 39, the t of true. Number cases sit next to a limit, such as 128 for a
// range ending at 127. Where a referenced asset is missing there are two lines, first the one for
// that asset and then the one for the field that wanted it.
INSTANTIATE_TEST_SUITE_P(
    EachKind, DamagedKindTest,
    ::testing::Values(
        DamagedCase{R"("Flag": 1)", {"@:2:21: /fields/Flag (KindSetting.Flag): true or false, found 1"}},
        DamagedCase{R"("Small": 128)",
                    {"@:2:22: /fields/Small (KindSetting.Small): a whole number from -128 to 127, found 128"}},
        DamagedCase{R"("Big": 1.5)", {"@:2:20: /fields/Big (KindSetting.Big): a whole number, found 1.5"}},
        DamagedCase{R"("Huge": -1)",
                    {"@:2:21: /fields/Huge (KindSetting.Huge): a whole number from 0 to 18446744073709551615, found -1"}},
        DamagedCase{R"("F": 1e39)", {"@:2:18: /fields/F (KindSetting.F): a number within float range, found 1e+39"}},
        DamagedCase{R"("D": "x")", {"@:2:18: /fields/D (KindSetting.D): a number, found string"}},
        DamagedCase{R"("Label": 3)", {"@:2:22: /fields/Label (KindSetting.Label): a text, found 3"}},
        DamagedCase{R"("Mode": "Run")",
                    {"@:2:21: /fields/Mode (KindSetting.Mode): a member of KindMode (Slow, Fast, Spin), found \"Run\""}},
        DamagedCase{R"("Mode": 256)", {"@:2:21: /fields/Mode (KindSetting.Mode): a member number of KindMode, found 256"}},
        DamagedCase{R"("At": [1])", {"@:2:19: /fields/At (KindSetting.At): two numbers [x, y], found a list of 1"}},
        DamagedCase{R"("Pos": [1, "2", 3])", {"@:2:24: /fields/Pos/1 (KindSetting.Pos[1]): a number, found string"}},
        DamagedCase{R"("Quat": [0, 0, 0, -1e39])",
                    {"@:2:31: /fields/Quat/3 (KindSetting.Quat[3]): a number within float range, found -1e+39"}},
        DamagedCase{R"("Tint": [1, 1, 1])",
                    {"@:2:21: /fields/Tint (KindSetting.Tint): a colour, [r, g, b, a] or \"#rrggbbaa\", found a list of 3"}},
        DamagedCase{R"("Fog": "#ff8000")",
                    {"@:2:20: /fields/Fog (KindSetting.Fog): a colour, [r, g, b, a] or \"#rrggbbaa\", found \"#ff8000\""}},
        DamagedCase{R"("Ints": 5)", {"@:2:21: /fields/Ints (KindSetting.Ints): a list, found 5"}},
        DamagedCase{R"("Ints": [1, 2.5])", {"@:2:25: /fields/Ints/1 (KindSetting.Ints[1]): a whole number, found 2.5"}},
        DamagedCase{R"("Grid": [[1], [2, "x"]])",
                    {"@:2:31: /fields/Grid/1/1 (KindSetting.Grid[1][1]): a number, found string"}},
        DamagedCase{R"("Flags": [true, null])", {"@:2:29: /fields/Flags/1 (KindSetting.Flags[1]): true or false, found null"}},
        DamagedCase{R"("Point": [7])",
                    {"@:2:22: /fields/Point (KindSetting.Point): a record {\"field\": value, ...} of "
                     "KindFixture.KindPoint, found array"}},
        DamagedCase{R"("Point": {"Idd": 7})",
                    {"@:2:30: /fields/Point/Idd (KindSetting.Point.Idd): a field of KindFixture.KindPoint (it has no "
                     "field \"Idd\")"}},
        DamagedCase{R"("Points": [{}, {"At": [0, true]}])",
                    {"@:2:39: /fields/Points/1/At/1 (KindSetting.Points[1].At[1]): a number, found boolean"}},
        DamagedCase{R"("Clip": {"asset": "Kinds/None"})",
                    {"RES: [Kinds/None] kind asset not found (%/Kinds/None.kind)",
                     "@:2:31: /fields/Clip/asset (KindSetting.Clip): a kind asset that loads (\"Kinds/None\")"}},
        DamagedCase{R"("Clips": [{"node": "Left"}])",
                    {"@:2:32: /fields/Clips/0/node (KindSetting.Clips[0]): an asset reference (setting assets have no "
                     "nodes)"}},
        DamagedCase{R"("Piece": {"asset": "Kinds/None"})",
                    {"RES: [Kinds/None] not found (%/Kinds/None.json)",
                     "@:2:32: /fields/Piece/asset (KindSetting.Piece): a template that loads (\"Kinds/None\")"}},
        DamagedCase{R"("Next": {"asset": "Other"})",
                    {"@:2:31: /fields/Next/asset (KindSetting.Next): a setting of class KindFixture.KindSetting "
                     "(\"Other\" makes KindOther.KindTwin)"}},
        DamagedCase{R"("Unheld": [])",
                    {"@:2:23: /fields/Unheld (KindSetting.Unheld): a field content files can set (Unheld has a type "
                     "they cannot hold)"}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {  // the field's name, and its place
      const std::string& f = info.param.fields;
      // For "Flag": 1 the closing quote is at 5, so 4 characters from position 1 give Flag, and
      // the name is Flag_0. The index is needed because names must be unique and fields such as
      // Mode and Ints have two cases. A case must therefore begin with a quoted field name.
      return f.substr(1, f.find('"', 1) - 1) + "_" + std::to_string(info.index);
    });

TEST(ContentKinds, ASimpleNameTwoClassesShareMustBeGivenInFull) {
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "content_twins";
  std::filesystem::create_directories(root);
  std::ofstream(root / "Short.json") << R"({"type": "KindTwin"})";
  std::ofstream(root / "Full.json") << R"({"type": "KindOther.KindTwin"})";
  engine::ResourceStore store(root);
  engine::LogCapture log;
  // The class asked for does not settle which twin the short name means; the file itself has to.
  EXPECT_EQ(store.LoadSetting<KindOtherTwin>("Short"), nullptr);
  EXPECT_NE(store.LoadSetting<KindOtherTwin>("Full"), nullptr);
  // The value of "type" starts at column 10. Only one line is expected, so the full name must load
  // without any.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"RES: [Short] " + (root / "Short.json").string() +
                                                   ":1:10: /type: a full class name (\"KindTwin\" names "
                                                   "KindFixture.KindTwin, KindOther.KindTwin)"});
}

}  // namespace
