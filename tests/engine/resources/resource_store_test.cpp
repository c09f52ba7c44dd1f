// Resource store: templates copied into the scene with their fields and references, setting
// assets shared per path, text assets, and one clear error line for every broken file.
#include <cctype>      // test names from paths
#include <filesystem>  // a root of generated files
#include <fstream>     // writing them
#include <memory>    // shared settings
#include <optional>  // text results
#include <string>    // paths, lines
#include <vector>    // expected lines, event lists

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"                  // captured error lines
#include "engine/resources/json_read.h"       // the depth limit
#include "engine/resources/resource_store.h"  // under test
#include "engine/scene/scene.h"               // where copies go
#include "engine/support/content_fixture_types.h"  // the fixture classes
#include "support/fixture_types.h"            // registration before the seal

namespace {

using namespace content_fixtures;

// The constant is there for its initializer, which hands over the registration function during
// static initialization, ahead of the stores that look these classes up by name.
const bool registeredResFixtures = testing_support::AddRegistration(1, RegisterResFixtures);

// The macro must expand to a string literal, because it is joined to the literal after it.
const std::string kStoreRoot = BEATSKATE_TEST_FIXTURES "/engine/resources/fixtures";

// Turns a resource path, which has no extension, into the file name that error lines quote:
// "Broken/Syntax" becomes the root plus "/Broken/Syntax.json".
std::string FileOf(const std::string& path) { return kStoreRoot + "/" + path + ".json"; }

// ResPiece::created is a static pointer, aimed at this fixture's list while a test runs, so
// creation callbacks can report into it. It is reset before the fixture and its list go away.
class ResourceStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ResPiece::created = &created; }
  void TearDown() override { ResPiece::created = nullptr; }
  std::vector<std::string> created;
  engine::Scene scene;
  // Declared after the scene whose address it takes, so it is constructed later and destroyed
  // earlier than that scene.
  engine::ResourceStore store{kStoreRoot, &scene};
};

TEST_F(ResourceStoreTest, CopyCarriesTreePoseAndEveryFieldKind) {
  engine::LogCapture log;
  engine::Node* root = store.Instantiate("Prefabs/Good");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  EXPECT_EQ(root->Name(), "Good");
  EXPECT_EQ(root->Tag(), "Road");
  EXPECT_EQ(root->LocalPosition(), glm::vec3(0, 0, 10));
  ASSERT_EQ(root->ChildCount(), 2u);
  engine::Node* foot = root->FindChild("Body/Foot");
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(foot->Tag(), "Ground");
  EXPECT_EQ(foot->LocalPosition(), glm::vec3(1, 2, 3));
  // The tolerance leaves room for rounding in the angle; position and scale have to match exactly.
  EXPECT_NEAR(foot->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(foot->LocalScale(), glm::vec3(2, 2, 2));
  EXPECT_TRUE(root->FindChild("Body")->ShownSelf());
  EXPECT_FALSE(root->FindChild("Tail")->ShownSelf());

  auto* piece = root->GetBehaviour<ResPiece>();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Length, 5);
  EXPECT_FLOAT_EQ(piece->Speed, 2.5f);
  EXPECT_TRUE(piece->Solid);
  EXPECT_EQ(piece->Label, "root");
  EXPECT_EQ(piece->Kind, ResKind::Fly);
  // The reference must have become the node of this very copy, the same pointer that the path
  // lookup from the root gives.
  EXPECT_EQ(piece->Target, foot);
  auto* bodyPiece = root->FindChild("Body")->GetBehaviour<ResPiece>();
  EXPECT_EQ(piece->Peer, bodyPiece);
  EXPECT_FALSE(bodyPiece->Enabled());
  EXPECT_EQ(bodyPiece->Kind, ResKind::Walk);  // given as the number 0
  ASSERT_NE(piece->Config, nullptr);
  EXPECT_EQ(piece->Config, store.LoadSetting<ResSetting>("Setting/Debug"));  // the cached asset
}

TEST_F(ResourceStoreTest, EachCopyRefersIntoItsOwnTree) {
  auto t = store.LoadTemplate("Prefabs/Good");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(store.LoadTemplate("Prefabs/Good"), t);  // parsed once
  engine::Node* a = store.Instantiate(*t);
  // The second copy hangs below the first, so the scene now holds two Body/Foot nodes. The
  // references of b must resolve from b's own root, not from the outer tree.
  engine::Node* b = store.Instantiate(*t, a);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetBehaviour<ResPiece>()->Target, a->FindChild("Body/Foot"));
  EXPECT_EQ(b->GetBehaviour<ResPiece>()->Target, b->FindChild("Body/Foot"));
  EXPECT_EQ(b->GetBehaviour<ResPiece>()->Peer, b->FindChild("Body")->GetBehaviour<ResPiece>());
  EXPECT_NE(a->FindChild("Body/Foot"), b->FindChild("Body/Foot"));
}

TEST_F(ResourceStoreTest, CreationCallbacksSeeAllFieldsAndChildren) {
  // The root reports before the body. Its line already has two children, the target's name and
  // peer=7, which matches the body's len=7, so the tree and its references are complete before the
  // first callback runs.
  const std::vector<std::string> expected = {"root len=5 kids=2 target=Foot peer=7", "body len=7 kids=1 target=- peer=-"};
  ASSERT_NE(store.Instantiate("Prefabs/Good"), nullptr);
  EXPECT_EQ(created, expected);

  // Under a hidden parent nothing is created until the parent is shown.
  created.clear();
  engine::Node* hidden = scene.CreateNode("hidden");
  hidden->SetShown(false);
  ASSERT_NE(store.Instantiate("Prefabs/Good", hidden), nullptr);
  EXPECT_TRUE(created.empty());
  // Showing the parent releases the waiting callbacks, with the same lines in the same order as
  // for a copy that was shown from the start.
  hidden->SetShown(true);
  EXPECT_EQ(created, expected);
}

TEST_F(ResourceStoreTest, RefusedFieldValueLeavesNoNodesBehind) {
  engine::LogCapture log;
  auto t = store.LoadTemplate("Broken/WrongPeer");  // Peer refers to a node, not to a ResPiece
  // Loading succeeds, since the fault is one of class and comes out only when the copy's field is
  // given its value. The failure therefore belongs to Instantiate, and the same template would be
  // refused again on each attempt.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(store.Instantiate(*t), nullptr);
  // An error line gives the resource path, the file, line and column (here 1 and 94), the JSON
  // pointer, the class and field, and then what was expected there.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"RES: [Broken/WrongPeer] " + FileOf("Broken/WrongPeer") +
                                                   ":1:94: /components/0/fields/Peer (ResPiece.Peer): a value field Peer accepts "
                                                   "(object is not of the expected class)"});
  EXPECT_EQ(scene.NodeCount(), 0u);
  // Together with the node count this shows that the failed copy ran no creation callback before
  // it was taken away.
  EXPECT_TRUE(created.empty());
}

TEST_F(ResourceStoreTest, LoadAllTemplatesKeepsRootsCarryingTheClassInFileOrder) {
  engine::LogCapture log;
  // Collects the names of the root nodes, not of the files, in the order the store returned the
  // templates.
  auto names = [](const std::vector<std::shared_ptr<const engine::Template>>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t->Root().name);
    return out;
  };
  // B_Decor carries a road only below its root; readme.txt is not a template.
  EXPECT_EQ(names(store.LoadAllTemplates<ResRoadBase>("Roads")), (std::vector<std::string>{"Curve", "Straight"}));
  // Asking for the narrower class leaves Curve alone, and the slash at the end of the folder makes
  // no difference.
  EXPECT_EQ(names(store.LoadAllTemplates<ResCurve>("Roads/")), std::vector<std::string>{"Curve"});
  // Passing over a template without the class, or a file of another kind, is not a fault and logs
  // nothing.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(ResourceStoreTest, SettingIsMadeOncePerPath) {
  auto debug = store.LoadSetting<ResSetting>("Setting/Debug");
  ASSERT_NE(debug, nullptr);
  EXPECT_FALSE(debug->IsOpenDebug);
  EXPECT_EQ(debug->Level, 1);
  EXPECT_EQ(store.LoadSetting<ResSetting>("Setting/Debug"), debug);
  auto linked = store.LoadSetting<ResSetting>("Setting/Linked");  // names its class by the simple name
  ASSERT_NE(linked, nullptr);
  // A setting reached through a field comes from the same per-path cache, so the link holds the
  // very object loaded first.
  EXPECT_EQ(linked->Next, debug);
}

TEST_F(ResourceStoreTest, TextAssetsByPath) {
  engine::LogCapture log;
  EXPECT_EQ(store.LoadText("Text/notes"), std::optional<std::string>("hello notes\n"));
  EXPECT_EQ(store.LoadText("Text/table"), std::optional<std::string>("a,b\n1,2\n"));
  EXPECT_EQ(store.LoadText("Text/notes.txt"), std::optional<std::string>("hello notes\n"));
  EXPECT_TRUE(store.Exists("Text/table"));
  EXPECT_TRUE(store.Exists("Prefabs/Good"));
  EXPECT_FALSE(store.Exists("Text/none"));
  // Checked ahead of the failing load below: Exists answers false without logging, whereas
  // LoadText on the same missing path writes an error line.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  EXPECT_EQ(store.LoadText("Text/none"), std::nullopt);
  const std::string base = kStoreRoot + "/Text/none";
  // A path without an extension is tried as .txt, .csv and .json, and a miss names the three
  // candidates in that order.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"RES: [Text/none] not found (" + base + ".txt, " + base + ".csv, " +
                                                   base + ".json)"});
}

// Picks the store call that reads the broken file; the last one asks for a different class than
// the file makes.
enum class Load { Template, Setting, SettingAsOtherClass };

struct BrokenCase {
  Load load;
  std::string path;
  std::vector<std::string> errors;  // after "RES: [path] "; "@" stands for the file of the path
};

// For the path "Broken/Syntax", "@:3:1: x" becomes "RES: [Broken/Syntax] ", the full file name and
// ":3:1: x". Every "@" is replaced, so an expected message cannot contain a literal one.
std::string Expand(const std::string& path, const std::string& text) {
  std::string out = "RES: [" + path + "] ";
  for (char c : text) out += c == '@' ? FileOf(path) : std::string(1, c);
  return out;
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFileTest, LogsItsOneFaultAndAnswersNone) {
  const BrokenCase& c = GetParam();
  // Each case has its own scene and store, so a setting cached by one case cannot hide a fault in
  // another.
  engine::Scene scene;
  engine::ResourceStore store(kStoreRoot, &scene);
  engine::LogCapture log;
  // Starts as false, so a Load value the switch does not handle fails the check instead of passing
  // unnoticed.
  bool none = false;
  switch (c.load) {
    case Load::Template: none = store.Instantiate(c.path) == nullptr; break;
    case Load::Setting: none = store.LoadSetting<ResSetting>(c.path) == nullptr; break;
    case Load::SettingAsOtherClass: none = store.LoadSetting<ResOtherSetting>(c.path) == nullptr; break;
  }
  EXPECT_TRUE(none);
  std::vector<std::string> expected;
  // rfind with start 0 can match only at the front, so this is a prefix test. A line that already
  // begins with "RES: " concerns another path, such as a referenced asset, and is taken as it
  // stands, without replacing "@".
  for (const auto& e : c.errors) expected.push_back(e.rfind("RES: ", 0) == 0 ? e : Expand(c.path, e));
  EXPECT_EQ(log.Errors(), expected);
  EXPECT_EQ(scene.NodeCount(), 0u);
}

// Where a fault passes through several files, the innermost is logged first. CycleA loads CycleB,
// which asks for CycleA again: the cycle itself is reported, then the field in CycleB, then the
// field in CycleA. Number faults arise at two stages: 1e400 overflows a double and stops the
// parser, while 1e+39 and -3.5e+38 parse but exceed the float limit of about 3.4e+38, so they are
// reported with a pointer to the value.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenFileTest,
    ::testing::Values(
        BrokenCase{Load::Template, "Broken/Absent", {"not found (@)"}},
        BrokenCase{Load::Template, "../Prefabs/Good", {"not a resource path (absolute or with a \"..\" segment)"}},
        BrokenCase{Load::Template, "/etc/hosts", {"not a resource path (absolute or with a \"..\" segment)"}},
        BrokenCase{Load::Template, "Broken/Syntax",
                   {"@:3:1: syntax error while parsing object key - unexpected '}'; expected string literal"}},
        BrokenCase{Load::Template, "Broken/Truncated",
                   {"@:3:1: syntax error while parsing object - unexpected end of input; expected '}'"}},
        BrokenCase{Load::Template, "Broken/HugeNumber", {"@:2:58: number overflow parsing '1e400'"}},
        BrokenCase{Load::Template, "Broken/FarPosition",
                   {"@:2:36: /children/0/position/1: a number within float range, found 1e+39"}},
        BrokenCase{Load::Template, "Broken/ShortEuler", {"@:1:28: /euler: three numbers [x, y, z], found a list of 2"}},
        BrokenCase{Load::Template, "Broken/BigScale", {"@:1:33: /scale/2: a number within float range, found -3.5e+38"}},
        BrokenCase{Load::Template, "Broken/UnknownKey",
                   {"@:1:26: /postion: one of name, tag, active, position, euler, scale, components, children"}},
        BrokenCase{Load::Template, "Broken/MissingName", {"@:1:43: /children/1/name: the node's name (a text)"}},
        BrokenCase{Load::Template, "Broken/UnknownClass",
                   {"@:1:39: /components/0/type: a registered class, found \"ResFixture.Nope\""}},
        BrokenCase{Load::Template, "Broken/NotBehaviour",
                   {"@:1:72: /components/1/type: a behaviour class (ResFixture.ResSetting is not one)"}},
        BrokenCase{Load::Template, "Broken/UnknownField",
                   {"@:1:110: /children/0/components/0/fields/Lenght (ResPiece.Lenght): a field of ResFixture.ResPiece (it has no field "
                    "\"Lenght\")"}},
        BrokenCase{Load::Template, "Broken/WrongKind", {"@:1:83: /components/0/fields/Length (ResPiece.Length): a whole number, found 1.5"}},
        BrokenCase{Load::Template, "Broken/BadEnum",
                   {"@:1:81: /components/0/fields/Kind (ResPiece.Kind): a member of ResKind (Walk, Fly), found \"Swim\""}},
        BrokenCase{Load::Template, "Broken/BadNodeRef",
                   {"@:1:92: /components/0/fields/Target/node (ResPiece.Target): a node path inside the template (no node \"Body/Feet\")"}},
        BrokenCase{Load::Template, "Broken/BadComponentRef",
                   {"@:1:107: /components/0/fields/Peer/component (ResPiece.Peer): a behaviour of class ResFixture.ResDecor on the "
                    "template root"}},
        BrokenCase{Load::Template, "Broken/MissingAsset",
                   {"RES: [Setting/Missing] not found (" + FileOf("Setting/Missing") + ")",
                    "@:1:93: /components/0/fields/Config/asset (ResPiece.Config): a setting asset that loads (\"Setting/Missing\")"}},
        BrokenCase{Load::Setting, "Setting/BehaviourType", {"@:1:10: /type: a plain class (ResFixture.ResPiece is a behaviour)"}},
        BrokenCase{Load::Setting, "Setting/NodeRef",
                   {"@:1:63: /fields/Next/node (ResSetting.Next): an asset reference (setting assets have no nodes)"}},
        BrokenCase{Load::Setting, "Setting/CycleA",
                   {"@: (document): a setting that does not refer back to itself",
                    "RES: [Setting/CycleB] " + FileOf("Setting/CycleB") +
                        ":1:64: /fields/Next/asset (ResSetting.Next): a setting asset that loads (\"Setting/CycleA\")",
                    "@:1:64: /fields/Next/asset (ResSetting.Next): a setting asset that loads (\"Setting/CycleB\")"}},
        BrokenCase{Load::SettingAsOtherClass, "Setting/Debug",
                   {"@: /type: a setting of class ResFixture.ResOtherSetting (the file makes ResFixture.ResSetting)"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {  // the path's letters and digits, and its place
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique,
      // hence the index: "Broken/Syntax", fourth in the list, becomes "BrokenSyntax_3". The cast
      // matters because std::isalnum is undefined for negative char values.
      std::string name;
      for (char ch : info.param.path)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name + "_" + std::to_string(info.index);
    });

// A template whose nodes nest `levels` deep: {"name": "n", "children": [{"name": "n", ...}]}.
std::string NestedTemplate(std::size_t levels) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += "{\"name\": \"n\", \"children\": [";
  text += "{\"name\": \"leaf\"}";
  for (std::size_t i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST(ResourceStoreNesting, DeepFilesAreRefusedWithOneLineAndShallowOnesLoad) {
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "res_nesting";
  std::filesystem::create_directories(root);
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the store opens the file.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root / (name + ".json")) << text; };
  write("Deep", NestedTemplate(20000));  // far past the limit: once crashed the reader's recursion
  // With the limit at 256, 128 rounds use up the 256 levels and the leaf's brace is the 257th.
  write("Deepest", NestedTemplate(engine::kJsonMaxDepth / 2));  // its leaf opens one level too many
  // 127 rounds make 254 levels and the leaf makes 255. One more round would add two, so no tree of
  // this form ends exactly at 256.
  write("Deeper", NestedTemplate(engine::kJsonMaxDepth / 2 - 1));  // the deepest tree that loads
  // The brackets balance, so depth is the only thing wrong with the syntax. Each takes one column,
  // which puts the 257th at column 257, and loading it as a setting shows that the limit holds
  // there too.
  write("DeepList", std::string(300, '[') + std::string(300, ']'));

  engine::Scene scene;
  engine::ResourceStore store(root, &scene);
  engine::LogCapture log;
  EXPECT_EQ(store.LoadTemplate("Deep"), nullptr);
  EXPECT_EQ(store.LoadTemplate("Deepest"), nullptr);
  EXPECT_EQ(store.LoadSetting<ResSetting>("DeepList"), nullptr);
  // The brace that opens level 257 begins the 129th node text (27 characters each).
  const std::string limit = ": nesting deeper than 256 levels of lists and objects";
  // The first 128 node texts fill columns 1 to 3456, so the refused brace stands at 3457. Deep and
  // Deepest begin with the same characters and stop at the same column.
  const std::string col = std::to_string(128 * 27 + 1);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "RES: [Deep] " + (root / "Deep.json").string() + ":1:" + col + limit,
                              "RES: [Deepest] " + (root / "Deepest.json").string() + ":1:" + col + limit,
                              "RES: [DeepList] " + (root / "DeepList.json").string() + ":1:257" + limit}));

  // Drops the three expected lines, so the check after the copy sees only what Instantiate logs.
  log.Clear();
  engine::Node* copy = store.Instantiate("Deeper");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  std::size_t depth = 0;
  // Follows the first child down to the leaf and counts links, not nodes: 127 steps for a chain of
  // 128 nodes.
  for (engine::Node* n = copy; n->ChildCount() > 0; n = n->Child(0)) ++depth;
  EXPECT_EQ(depth, engine::kJsonMaxDepth / 2 - 1);
}

}  // namespace
