// The event bus: attributed public handlers subscribe when their behaviour is created; a
// dispatch by name reaches every subscriber, whatever the sender's class.
#include <string>  // call log
#include <vector>  // call log

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"                      // failure kinds
#include "engine/core/log.h"                         // skipped subscribers
#include "engine/reflect/class_builder.h"            // fixture registration
#include "game/framework/event/event_attribute.h"    // marks
#include "game/framework/event/event_manager.h"      // dispatchers
#include "game/framework/event/game_base.h"          // subscribers
#include "game/framework/expand/reflection_expand.h" // queries
#include "support/fixture_types.h"                   // registration hook
#include "game/support/game_runtime.h"                    // scene

namespace {
using Vantro::Event::EventAttribute;

enum class Cue { Start };
}  // namespace

template <>
struct engine::EnumInfo<Cue> {
  static constexpr std::string_view name = "Cue";
  static constexpr engine::EnumMember<Cue> members[] = {{Cue::Start, "Start"}};
};

namespace {
using Vantro::Event::EventAttribute;
std::vector<std::string> calls;

// A screen-like subscriber with three handlers, a protected one and a two-name one.
class Screen : public GameBase {
public:
  int id = 0;
  void Score() { calls.push_back("Score#" + std::to_string(id)); }
  void Perfect() { calls.push_back("Perfect#" + std::to_string(id)); }
  void End() { calls.push_back("End#" + std::to_string(id)); }
  void Twice() { calls.push_back("Twice#" + std::to_string(id)); }
  void Takes(int) { calls.push_back("Takes"); }
  void Fails() { throw engine::FormatError("handler failed"); }
  void Cued() { calls.push_back("Cued"); }
  void Grows() {
    calls.push_back("Grows");
    GetNode()->AddBehaviour<Screen>();  // subscribes again under the name being sent
  }
  // Registered as a protected method: C++ cannot take the address of a protected member from
  // the registration code, so the fixture declares it public and marks its access instead.
  void Hidden() { calls.push_back("Hidden"); }
};
class DerivedScreen : public Screen {};
// Two subscribers of one name: the first fails, the second would record.
class Breaker : public GameBase {
public:
  void Break() { throw engine::FormatError("handler failed"); }
};
class Ledger : public GameBase {
public:
  void Record() { calls.push_back("Record"); }
};
// Never registered: its handler cannot be found.
class Unlisted : public GameBase {
public:
  void Score() { calls.push_back("Unlisted"); }
};
// A sender without handlers: a track piece, say.
class Piece : public GameBase {
public:
  void Send(const engine::Value& name) { Dispatch(name); }
};

engine::AttributeList On(std::initializer_list<engine::Value> names) {
  engine::AttributeList out;
  for (auto& n : names) out.push_back(std::make_shared<EventAttribute>(n));
  return out;
}

const bool registeredEventFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<Screen>(r, "Screen", "BusFixture")
      .Base<GameBase>()
      .Method("Perfect", &Screen::Perfect, On({"t.Perfect"}))
      .Method("End", &Screen::End, On({"t.End"}))
      .Method("Score", &Screen::Score, On({"t.Score"}))
      .Method("Twice", &Screen::Twice, On({"t.A", "t.B"}))
      .Method("Takes", &Screen::Takes, On({"t.Takes"}))
      .Method("Fails", &Screen::Fails, On({"t.Fails"}))
      .Method("Cued", &Screen::Cued, On({engine::Value(Cue::Start)}))
      .Method("Grows", &Screen::Grows, On({"t.Grows"}))
      .Method("Hidden", &Screen::Hidden, On({"t.Hidden"}), engine::Access::Protected);
  engine::RegisterClass<DerivedScreen>(r, "DerivedScreen", "BusFixture").Base<Screen>();
  engine::RegisterClass<Piece>(r, "Piece", "BusFixture").Base<GameBase>().Method("Send", &Piece::Send);
  engine::RegisterClass<Breaker>(r, "Breaker", "BusFixture").Base<GameBase>().Method("Break", &Breaker::Break, On({"t.Mixed"}));
  engine::RegisterClass<Ledger>(r, "Ledger", "BusFixture").Base<GameBase>().Method("Record", &Ledger::Record, On({"t.Mixed"}));
});

// The bus table lives for the process, so every test makes its own subscribers and reads the
// calls it caused.
class EventBusTest : public ::testing::Test {
protected:
  void SetUp() override { calls.clear(); }
  Screen* MakeScreen(int id) {
    auto* s = rt.Scene().CreateNode("screen")->AddBehaviour<Screen>();
    s->id = id;
    return s;
  }
  Piece* piece() { return rt.Scene().CreateNode("piece")->AddBehaviour<Piece>(); }
  testing_support::GameRuntime rt;
};

TEST_F(EventBusTest, AttributedHandlersAreFoundInMethodOrder) {
  const auto& type = *engine::TypeRegistry::Main().Find(typeid(DerivedScreen));
  std::vector<std::string> names;
  for (auto& [method, attrs] : Expand::ReflectionExpand::GetAttributesDic<EventAttribute>(type))
    names.push_back(method->name + ":" + std::to_string(attrs.size()));
  // Inherited handlers count; the protected one never does.
  EXPECT_EQ(names, (std::vector<std::string>{"Perfect:1", "End:1", "Score:1", "Twice:2", "Takes:1", "Fails:1",
                                             "Cued:1", "Grows:1"}));
  EXPECT_TRUE(Expand::ReflectionExpand::GetAttributesDic<EventAttribute>(
                  *engine::TypeRegistry::Main().Find(typeid(Piece)))
                  .empty());
  EXPECT_THROW(Expand::ReflectionExpand::GetMethodList<EventAttribute>(type), engine::AmbiguousMatchError);
  EXPECT_THROW(Expand::ReflectionExpand::GetAttribute<EventAttribute>(type), engine::AmbiguousMatchError);
  std::vector<std::string> marked;
  for (const auto* method : Expand::ReflectionExpand::GetMethodInfosByAttribute<EventAttribute>(type))
    marked.push_back(method->name);
  EXPECT_EQ(marked, (std::vector<std::string>{"Perfect", "End", "Score", "Twice", "Takes", "Fails", "Cued", "Grows"}));
  // One mark per method: the single-attribute query answers each with its name.
  const auto& ledger = *engine::TypeRegistry::Main().Find(typeid(Ledger));
  const auto single = Expand::ReflectionExpand::GetAttribute<EventAttribute>(ledger);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].first->name, "Record");
  EXPECT_EQ(single[0].second->Name, engine::Value("t.Mixed"));
  EXPECT_FALSE(Expand::ReflectionExpand::CheckComponent(type));
  EXPECT_FALSE(Expand::ReflectionExpand::CheckComponent(ledger));
}

TEST_F(EventBusTest, AnySenderReachesEverySubscriberOlderFirst) {
  MakeScreen(1);
  MakeScreen(2);
  piece()->Send("t.Score");
  piece()->Send("t.B");
  piece()->Send("t.Nobody");  // ignored
  piece()->Send("t.Hidden");  // the protected handler was never subscribed
  EXPECT_EQ(calls, (std::vector<std::string>{"Score#1", "Score#2", "Twice#1", "Twice#2"}));
  auto* manager = Vantro::Event::EventManager::ins().get();
  const auto& pieceType = *engine::TypeRegistry::Main().Find(typeid(Piece));
  EXPECT_EQ(manager->GetDispater(pieceType), manager->GetDispater(pieceType));
}

TEST_F(EventBusTest, TextAndEnumerationNamesAreDifferent) {
  MakeScreen(1);
  piece()->Send("Start");
  EXPECT_TRUE(calls.empty());
  piece()->Send(Cue::Start);
  EXPECT_EQ(calls, (std::vector<std::string>{"Cued"}));
  EXPECT_THROW(piece()->Send(engine::Value()), engine::ArgumentNullError);
}

TEST_F(EventBusTest, AFailingHandlerStopsTheDispatchAndReachesTheSender) {
  MakeScreen(1);
  MakeScreen(2);
  EXPECT_THROW(piece()->Send("t.Takes"), engine::ParameterCountError);
  EXPECT_THROW(piece()->Send("t.Fails"), engine::InvocationError);
  EXPECT_TRUE(calls.empty());  // the second screen's handlers were never reached
  // A failing handler ahead of one that records: the walk ends there, not at its end.
  rt.Scene().CreateNode("breaker")->AddBehaviour<Breaker>();
  rt.Scene().CreateNode("ledger")->AddBehaviour<Ledger>();
  EXPECT_THROW(piece()->Send("t.Mixed"), engine::InvocationError);
  EXPECT_TRUE(calls.empty());
  EXPECT_THROW(piece()->Send("t.Grows"), engine::InvalidOperationError);
  EXPECT_EQ(calls, (std::vector<std::string>{"Grows"}));
}

TEST_F(EventBusTest, ADestroyedSubscriberIsLoggedAtTheFirstSkipOnlyAndSkippedQuietlyAfter) {
  Screen* gone = MakeScreen(1);
  MakeScreen(2);
  rt.Scene().Destroy(gone->GetNode());
  engine::LogCapture log;
  piece()->Send("t.End");
  EXPECT_EQ(calls, (std::vector<std::string>{"End#2"}));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "event \"t.End\": skipped a destroyed subscriber of BusFixture.Screen"}));
  log.Clear();
  piece()->Send("t.End");
  piece()->Send("t.End");
  EXPECT_EQ(calls, (std::vector<std::string>{"End#2", "End#2", "End#2"}));
  EXPECT_TRUE(log.Texts().empty());
  // Another name the same subscriber had is its own subscription, said once too.
  piece()->Send("t.Score");
  EXPECT_EQ(log.Texts().size(), 1u);
}

TEST_F(EventBusTest, AGameBaseWithoutAClassEntryIsReportedByName) {
  engine::LogCapture log;
  rt.Scene().CreateNode("unlisted")->AddBehaviour<Unlisted>();
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Unlisted has no class entry"), std::string::npos) << errors[0];
  piece()->Send("t.Score");
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, ASubscriptionNeedsAnEventName) {
  Screen* screen = MakeScreen(1);
  const auto& type = *engine::TypeRegistry::Main().Find(typeid(Screen));
  Vantro::Event::EventDispater dispatcher;
  Vantro::Event::MethodData data(screen, &type, type.FindMethod("Score", 0));
  EXPECT_THROW(dispatcher.AddListen(engine::Value(), data), engine::ArgumentNullError);
  dispatcher.Dispather("t.Score", {});
  EXPECT_EQ(calls, (std::vector<std::string>{"Score#1"}));  // only the subscription made at creation
}

}  // namespace
