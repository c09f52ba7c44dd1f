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

const bool registered = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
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
  EXPECT_THROW(piece()->Send("t.Grows"), engine::InvalidOperationError);
  EXPECT_EQ(calls, (std::vector<std::string>{"Grows"}));
}

TEST_F(EventBusTest, ADestroyedSubscriberIsSkippedWithALogLine) {
  Screen* gone = MakeScreen(1);
  MakeScreen(2);
  rt.Scene().Destroy(gone->GetNode());
  engine::LogCapture log;
  piece()->Send("t.End");
  EXPECT_EQ(calls, (std::vector<std::string>{"End#2"}));
  // Screens of earlier tests died with their scenes and are skipped the same way.
  ASSERT_FALSE(log.Texts().empty());
  for (const auto& line : log.Texts()) EXPECT_NE(line.find("skipped a destroyed subscriber of BusFixture.Screen"), std::string::npos);
}

}  // namespace
