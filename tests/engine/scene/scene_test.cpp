// Scene graph and behaviour lifecycle: the rules the game's managers rely on.
#include <algorithm>  // counting events
#include <cstddef>    // list sizes
#include <memory>     // watching a behaviour's life
#include <string>     // event names
#include <vector>  // recorded events

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"               // captured failures
#include "engine/reflect/class_builder.h"  // registering the fixture behaviour
#include "engine/resources/template_instantiate.h"  // a copy that fails half-way
#include "engine/scene/scene.h"            // under test
#include "support/fixture_types.h"         // fixture registration

namespace {

std::vector<std::string>* gEvents = nullptr;

class SceneRecorder : public engine::Behaviour {
public:
  std::string label = "r";
  bool throwOnFrame = false;
  int calls = 0;
  void Ping() {
    ++calls;
    Note("Ping@" + std::to_string(GetScene().Clock().frameCount));
  }

protected:
  void Note(const std::string& what) {
    if (gEvents) gEvents->push_back(label + "." + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override {
    Note("frame");
    if (throwOnFrame) throw engine::ArgumentError("boom");
  }
  void OnDestroy() override { Note("destroy"); }
  void OnPause(bool) override { Note("pause"); }
};

// Left out of the registry on purpose.
class Stray : public SceneRecorder {};

// What a walk's callback sees right after its destroys: the children its parent lists, the
// behaviours the survivor's node lists, and whether the callback's own behaviour still lives.
struct WalkView {
  std::size_t children = 0;
  std::size_t behaviours = 0;
  std::weak_ptr<engine::Behaviour> self;
  bool selfAlive = false;
};

// From inside the callback of one walk: destroys a sibling node, a behaviour on another
// sibling and then its own node, and notes what their lists hold right after; then writes its
// own fields (the sanitizer build sees a behaviour freed under its running callback).
class SiblingEnder : public engine::Behaviour {
public:
  enum class Walk { FirstFrames, Frames, DueCalls, Pause };
  Walk walk = Walk::Frames;
  engine::Node* victim = nullptr;
  engine::Behaviour* extra = nullptr;
  WalkView* seen = nullptr;  // outlives this behaviour
  std::string note;

  void End() {
    if (!victim) return;
    engine::Node* parent = GetNode()->Parent();
    engine::Node* survivor = extra->GetNode();
    WalkView* out = seen;  // read after the destroys without touching this behaviour
    GetScene().Destroy(victim);
    GetScene().Destroy(extra);
    GetScene().Destroy(GetNode());
    out->children = parent->ChildCount();
    out->behaviours = survivor->Behaviours().size();
    out->selfAlive = !out->self.expired();
    victim = nullptr;
    note = "ended with " + std::to_string(out->children) + " listed";
  }

protected:
  void OnFirstFrame() override {
    if (walk == Walk::FirstFrames) End();
  }
  void OnFrame() override {
    if (walk == Walk::Frames) End();
  }
  void OnPause(bool) override {
    if (walk == Walk::Pause) End();
  }
};

// Notes, in its every-frame call, how many children its parent lists.
class ChildCounter : public engine::Behaviour {
public:
  std::size_t* seen = nullptr;  // outlives this behaviour

protected:
  void OnFrame() override { *seen = GetNode()->Parent()->ChildCount(); }
};

const bool registeredSceneFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<SceneRecorder>(r, "Recorder", "SceneFixture").Method("Ping", &SceneRecorder::Ping);
  engine::RegisterClass<SiblingEnder>(r, "SiblingEnder", "SceneFixture").Method("End", &SiblingEnder::End);
});

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
  void Frame(float dt = 0.1f) {
    scene.Clock().Advance(dt);
    scene.RunFirstFrames();
    scene.RunFrames();
    scene.RunDueCalls();
    scene.FlushDestroyed();
  }
  SceneRecorder* Add(engine::Node* n, const std::string& label) {
    auto* r = n->AddBehaviour<SceneRecorder>();
    r->label = label;
    return r;
  }
  std::vector<std::string> events;
  engine::Scene scene;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndHiddenNodesWaitForCreation) {
  engine::Node* shown = scene.CreateNode("shown");
  engine::Node* hidden = scene.CreateNode("hidden");
  hidden->SetShown(false);
  // The label is set after attach, so creation callbacks report the default label "r".
  Add(shown, "a");
  Add(hidden, "b");
  EXPECT_EQ(events, (std::vector<std::string>{"r.create", "r.enable"}));  // only the shown one
  events.clear();
  Frame();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a.first", "a.frame", "a.frame"}));
  events.clear();
  hidden->SetShown(true);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"b.create", "b.enable", "b.first", "a.frame", "b.frame"}));
  events.clear();
  scene.Destroy(shown);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "a.destroy", "b.frame"}));
}

TEST_F(SceneTest, DestroyedBehaviourAndNodeCountAsAbsent) {
  engine::Node* parent = scene.CreateNode("parent");
  engine::Node* child = scene.CreateNode("child", parent);
  SceneRecorder* r = Add(child, "c");
  engine::Ref<SceneRecorder> ref(r);
  engine::Ref<engine::Node> nodeRef(child);
  ASSERT_TRUE(ref.IsAlive());
  scene.Destroy(parent);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_FALSE(nodeRef.IsAlive());
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(scene.FindNode("child"), nullptr);
  EXPECT_EQ(scene.FindBehaviour<SceneRecorder>(), nullptr);
  EXPECT_EQ(scene.NodeCount(), 0u);
}

// Outside a frame walk a destroyed node is unlinked at once; the unlinking must not touch the
// node after its parent's list let go of it (the sanitizer build sees such a write).
TEST_F(SceneTest, DestroyingANodeUnderAParentOutsideAWalkUnlinksIt) {
  struct Case {
    const char* what;
    int depth;  // 1: a child, 2: a grandchild
  };
  for (const Case& c : {Case{"child", 1}, Case{"grandchild", 2}}) {
    SCOPED_TRACE(c.what);
    engine::Scene s;
    engine::Node* top = s.CreateNode("top");
    engine::Node* parent = top;
    for (int i = 1; i < c.depth; ++i) parent = s.CreateNode("mid", parent);
    engine::Node* victim = s.CreateNode("victim", parent);
    engine::Ref<engine::Node> ref(victim);
    s.Destroy(victim);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_EQ(s.NodeCount(), static_cast<std::size_t>(c.depth));
  }
}

// A copy under a parent whose field refuses its value (a reference to a node where the field
// holds a Recorder) is taken away again, leaving the parent as it was.
TEST_F(SceneTest, TemplateCopyFailingHalfWayUnderAParentLeavesTheParentAlone) {
  engine::ClassEntry cls;
  cls.name = "Refuser";
  cls.fullName = "SceneFixture.Refuser";
  cls.construct = [] { return std::static_pointer_cast<engine::Object>(std::make_shared<SceneRecorder>()); };
  cls.self = [](engine::Object& o) -> void* { return &o; };
  SceneRecorder* slot = nullptr;
  engine::FieldEntry field;
  field.name = "Bad";
  field.owner = &cls;
  field.shape = &engine::ShapeOf<SceneRecorder*>();
  field.address = [&slot](void*) -> void* { return &slot; };
  engine::Template t;
  t.path = "Fixture/Refuser";
  t.file = "refuser.json";
  t.nodes.resize(2);
  t.nodes[0].name = "copy";
  t.nodes[0].children = {1};
  t.nodes[1].name = "inner";
  engine::TemplateComponent comp;
  comp.entry = &cls;
  comp.fields.push_back(engine::TemplateField{&field, field.shape->make(), {engine::TemplateReference{{}, 0}}});
  t.nodes[1].components.push_back(comp);

  engine::Node* parent = scene.CreateNode("parent");
  engine::LogCapture log;
  EXPECT_EQ(engine::InstantiateTemplate(t, scene, parent), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "RES: [Fixture/Refuser] refuser.json: /children/0/components/0/fields/Bad (Refuser.Bad): "
                             "a value field Bad accepts (object is not of the expected class)");
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_EQ(scene.NodeCount(), 1u);
}

TEST_F(SceneTest, DestroyInsideACallbackIsSafeAndDeferred) {
  class Killer : public engine::Behaviour {
  public:
    engine::Node* victim = nullptr;

  protected:
    void OnFrame() override {
      if (!victim) return;
      GetScene().Destroy(victim);
      GetScene().Destroy(GetNode());
    }
  };
  engine::Node* a = scene.CreateNode("a");
  engine::Node* b = scene.CreateNode("b");
  auto* killer = a->AddBehaviour<Killer>();  // runs before b's recorder in every frame
  Add(b, "b");
  Frame();
  events.clear();
  killer->victim = b;
  Frame();  // b is destroyed before its turn and not called again
  EXPECT_EQ(scene.Roots().size(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"b.disable", "b.destroy"}));
}

// In every walk of the behaviour lists a destroy is deferred: what was destroyed stays listed
// (nodes under their parent, behaviours on their node) until the callback is over, and in the
// frame walk, which goes over the live list, until the whole walk is; the behaviour that
// destroyed its own node lives to its callback's end; what was destroyed before its turn gets
// no call, and those after it still get theirs in that walk.
TEST_F(SceneTest, ADestroyDuringAWalkUnlinksWhenTheWalkEndsAndTheOthersStillGetTheirCall) {
  using Walk = SiblingEnder::Walk;
  struct Case {
    const char* what;
    Walk walk;
    void (*run)(engine::Scene&);  // the walk, after the first frames
    const char* call;             // what the survivor notes for its call of that walk
  };
  const Case cases[] = {
      {"first frames", Walk::FirstFrames, nullptr, "first"},
      {"frames", Walk::Frames, [](engine::Scene& s) { s.RunFrames(); }, "frame"},
      {"delayed calls", Walk::DueCalls, [](engine::Scene& s) { s.RunDueCalls(); }, "Ping@1"},
      {"pause", Walk::Pause, [](engine::Scene& s) { s.SendPause(true); }, "pause"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene own;
    engine::Node* group = own.CreateNode("group");
    auto* ender = own.CreateNode("ender", group)->AddBehaviour<SiblingEnder>();
    engine::Node* victim = own.CreateNode("victim", group);
    Add(victim, "victim");
    engine::Node* survivor = own.CreateNode("survivor", group);
    SceneRecorder* kept = Add(survivor, "survivor");
    std::size_t survivorSaw = 0;
    survivor->AddBehaviour<ChildCounter>()->seen = &survivorSaw;
    WalkView seen;
    ender->walk = c.walk;
    ender->victim = victim;
    ender->extra = Add(survivor, "extra");
    ender->seen = &seen;
    seen.self = std::static_pointer_cast<engine::Behaviour>(ender->shared_from_this());
    engine::Ref<engine::Node> victimRef(victim);
    if (c.walk == Walk::DueCalls) {
      ender->CallLater("End", 0.05f);
      kept->CallLater("Ping", 0.05f);
    }
    own.Clock().Advance(0.1f);
    events.clear();
    own.RunFirstFrames();  // the walk under test for the first case, the start for the others
    if (c.run) {
      events.clear();
      c.run(own);
    }
    EXPECT_EQ(seen.children, 3u) << "a node unlinked during the callback";
    EXPECT_EQ(seen.behaviours, 3u) << "a behaviour taken off its node during the callback";
    EXPECT_TRUE(seen.selfAlive) << "the behaviour freed under its running callback";
    if (c.walk == Walk::Frames) {
      EXPECT_EQ(survivorSaw, 3u) << "a node unlinked during the frame walk";
    }
    EXPECT_FALSE(victimRef.IsAlive());
    EXPECT_EQ(group->ChildCount(), 1u) << "still listed after the walk";
    EXPECT_EQ(survivor->Behaviours().size(), 2u) << "still listed after the walk";
    EXPECT_EQ(events, (std::vector<std::string>{"victim.disable", "victim.destroy", "extra.disable", "extra.destroy",
                                                std::string("survivor.") + c.call}));
  }
}

TEST_F(SceneTest, ABehaviourThatEndsItselfInItsFrameCallbackLivesToTheCallbacksEnd) {
  // Disabled, then destroyed, by its own callback; it still writes its own fields afterwards
  // (the sanitizer build catches a behaviour freed under its running callback).
  class SelfEnder : public engine::Behaviour {
  public:
    int frames = 0;
    std::string last;

  protected:
    void OnFrame() override {
      SetEnabled(false);
      GetScene().Destroy(this);
      last = "ended after frame " + std::to_string(++frames);
    }
  };
  engine::Node* n = scene.CreateNode("n");
  auto* ender = n->AddBehaviour<SelfEnder>();
  engine::Ref<engine::Behaviour> ref(ender);
  Add(n, "n");
  Frame();
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(n->GetBehaviours<engine::Behaviour>().size(), 1u);  // only the recorder is left
  Frame();
  EXPECT_EQ(events.back(), "n.frame");
}

TEST_F(SceneTest, ClassesWithoutFrameWorkLeaveTheWalkButHearEventsAndHeirsKeepTheirFrames) {
  class Idle : public engine::Behaviour {
  public:
    int pauses = 0;

  protected:
    void OnPause(bool) override { ++pauses; }
  };
  engine::Node* n = scene.CreateNode("n");
  auto* idle = n->AddBehaviour<Idle>();
  n->AddBehaviour<Stray>()->label = "heir";  // its frame work comes from the class it derives from
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "heir.frame"), 3);
  scene.SendPause(true);
  EXPECT_EQ(idle->pauses, 1);
  idle->SetEnabled(false);  // off and on again: still left out of frames, still hears events
  idle->SetEnabled(true);
  Frame();
  scene.SendPause(false);
  EXPECT_EQ(idle->pauses, 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "heir.frame"), 4);
}

TEST_F(SceneTest, DelayedCallFiresOnceAtTheFrameItFallsDue) {
  engine::Node* n = scene.CreateNode("n");
  SceneRecorder* r = Add(n, "d");
  r->CallLater("Ping", 0.25f);  // at t=0: due at 0.25, i.e. the third frame of 0.1 s
  r->CallLater("Missing", 0.0f);
  engine::LogCapture log;
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(r->calls, 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "d.Ping@3"), events.end());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Missing"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("SceneFixture.Recorder"), std::string::npos) << log.Errors()[0];

  // A class that was never registered: the line names it and says why nothing was called.
  SceneRecorder* stray = n->AddBehaviour<Stray>();
  stray->CallLater("Ping", 0.0f);
  log.Clear();
  Frame();
  EXPECT_EQ(stray->calls, 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Stray has no class entry"), std::string::npos) << log.Errors()[0];

  r->CallLater("Ping", 0.1f);
  auto keep = r->shared_from_this();  // the scene frees what it destroys; keep it to look at
  scene.Destroy(n);
  Frame();
  Frame();
  EXPECT_EQ(r->calls, 1);  // dropped with its behaviour
}

TEST_F(SceneTest, DelayedCallsWaitWhileTheSceneIsHeldAndGoOnFromWhereTheyStood) {
  engine::Node* n = scene.CreateNode("n");
  SceneRecorder* r = Add(n, "d");
  r->CallLater("Ping", 0.25f);  // due after 0.25 s of frames that are not held
  Frame();
  Frame();
  scene.SetHeld(true);
  EXPECT_TRUE(scene.IsHeld());
  for (int i = 0; i < 10; ++i) Frame();  // a whole second held: longer than the wait
  EXPECT_EQ(r->calls, 0);
  r->CallLater("Ping", 0.25f);  // asked while held: waits from where the time stood (0.2 s)
  EXPECT_NE(std::find(events.begin(), events.end(), "d.frame"), events.end());  // frames go on
  scene.SetHeld(false);
  Frame();  // frame 13, the third frame not held: the first call falls due
  EXPECT_EQ(r->calls, 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "d.Ping@13"), events.end());
  Frame();
  EXPECT_EQ(r->calls, 1);
  Frame();  // the first frame 0.25 s after it was asked for, held time left out
  EXPECT_EQ(r->calls, 2);
  EXPECT_NE(std::find(events.begin(), events.end(), "d.Ping@15"), events.end());
}

TEST_F(SceneTest, FailingCallbackIsLoggedAndTheLoopGoesOn) {
  engine::Node* n = scene.CreateNode("n");
  SceneRecorder* bad = Add(n, "bad");
  Add(n, "good");
  bad->throwOnFrame = true;
  engine::LogCapture log;
  Frame();
  Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "good.frame"), 2);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("SceneFixture.Recorder"), std::string::npos);
}

TEST_F(SceneTest, FindsBehavioursDepthFirstOwnFirstShownOnly) {
  engine::Node* root = scene.CreateNode("root");
  engine::Node* a = scene.CreateNode("a", root);
  engine::Node* a1 = scene.CreateNode("a1", a);
  engine::Node* b = scene.CreateNode("b", root);
  engine::Node* hidden = scene.CreateNode("hidden", root);
  for (auto [node, label] : {std::pair{root, "root"}, {b, "b"}, {a1, "a1"}, {a, "a"}, {hidden, "h"}})
    Add(node, label);
  hidden->SetShown(false);
  std::vector<std::string> order;
  for (SceneRecorder* r : root->GetBehavioursInChildren<SceneRecorder>()) order.push_back(r->label);
  EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b"}));
  EXPECT_EQ(root->GetBehavioursInChildren<SceneRecorder>(true).size(), 5u);
  EXPECT_EQ(scene.FindNode("hidden"), nullptr);
  EXPECT_EQ(root->FindChild("a/a1"), a1);
  EXPECT_EQ(root->FindChild("a/zz"), nullptr);
}

TEST_F(SceneTest, ShownInHierarchyFollowsEveryAncestor) {
  engine::Node* p = scene.CreateNode("p");
  engine::Node* c = scene.CreateNode("c", p);
  SceneRecorder* r = Add(c, "c");
  events.clear();
  p->SetShown(false);
  EXPECT_TRUE(c->ShownSelf());
  EXPECT_FALSE(c->ShownInHierarchy());
  EXPECT_FALSE(r->IsShownAndEnabled());
  c->SetShown(false);
  p->SetShown(true);  // child still hidden by its own flag
  EXPECT_FALSE(c->ShownInHierarchy());
  c->SetShown(true);
  EXPECT_TRUE(r->IsShownAndEnabled());
  EXPECT_EQ(events, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(SceneTest, UnloadKeepsOnlyMarkedRoots) {
  engine::Node* kept = scene.CreateNode("kept");
  engine::Node* child = scene.CreateNode("child", scene.CreateNode("holder"));
  scene.KeepAcrossLoads(child);  // made a root
  scene.CreateNode("gone");
  scene.KeepAcrossLoads(kept);
  scene.UnloadScene();
  std::vector<std::string> names;
  for (auto* r : scene.Roots()) names.push_back(r->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "child"}));
}

}  // namespace
