// Save records as stored values: exact bytes, round trips, and damaged values that must never
// stop the game.
#include <string>  // stored texts
#include <vector>  // bytes

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"                        // the two failure lines
#include "engine/prefs/pref_store.h"                // stored values
#include "engine/serialization/base64.h"            // stored text
#include "engine/serialization/nrbf.h"              // hand-made streams
#include "game/framework/savedata/data_conver.h"    // under test
#include "game/framework/savedata/game_data.h"      // records
#include "game/framework/savedata/model_data.h"
#include "game/framework/savedata/player_data.h"
#include "game/framework/singleton/debug_setting.h"  // an object that is not serializable
#include "game/support/game_runtime.h"                   // engine for the store

namespace {
using Vantro::SaveData::DataConver;

// Both texts are compared as prefixes of a logged error, so they must match the logged bytes
// exactly, including the full-width punctuation.
const char* kSerializeLine = "数据序列化异常！错误：";
const char* kDeserializeLine = "数据反序列化异常！错误：";
const std::string kLibrary = "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";

// Writes the high half of each byte first, two digits per byte, so the byte 0x0c gives "0c" and a
// little-endian Int32 of 2 gives "02000000".
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string HexText(const std::string& s) { return Hex(std::vector<uint8_t>(s.begin(), s.end())); }

// Builds a stored value without going through DataConver's saving side, so a test can choose class
// names, members and library names that no real record would produce. The result is Base64 text,
// the same form the exact-stream test decodes from the store.
std::string StoredStream(const std::string& className, std::vector<engine::nrbf::Member> members,
                         const std::string& library = kLibrary) {
  return engine::Base64Encode(engine::nrbf::Write({library, className, std::move(members)}));
}

engine::nrbf::Member Int(const std::string& name, int32_t v) { return {name, engine::nrbf::PrimitiveType::Int32, v}; }

class DataConverTest : public ::testing::Test {
protected:
  // Writes the text straight into the prefs under the key, replacing what was there, so a load can
  // be tried on values that were never saved by DataConver.
  void Store(const std::string& key, const std::string& text) { rt.Runtime().Prefs().SetString(key, text); }
  testing_support::GameRuntime rt;
};

TEST_F(DataConverTest, GameDataLevelTwoIsStoredAsTheExactRecordStream) {
  GameData data;
  data.Level = 2;
  ASSERT_TRUE(DataConver::SaveToPlayerPrefs(data, "GameData"));
  auto bytes = engine::Base64Decode(rt.Runtime().Prefs().GetString("GameData"));
  ASSERT_TRUE(bytes);
  // Names go through HexText, but their length bytes are typed by hand: 0x40 is the 64 characters
  // of kLibrary, 08 is "GameData" and 05 is "Level". A change to a name's length needs its length
  // byte changed too. Integers are little-endian.
  const std::string expected =
      "0001000000ffffffff0100000000000000"                                   // header: root 1, header -1, v1.0
      "0c02000000" "40" + HexText(kLibrary) +                                // library 2, 64-byte name
      "0501000000" "08" + HexText("GameData") + "01000000" "05" + HexText("Level") +  // class, 1 member
      "00" "08" "02000000"                                                   // primitive Int32, library 2
      "02000000"                                                             // Level = 2
      "0b";                                                                  // end
  EXPECT_EQ(Hex(*bytes), expected);
}

TEST_F(DataConverTest, RecordsRoundTripThroughTheStore) {
  GameData g;
  g.Level = 3;
  PlayerData p;
  p.Coin = -7;
  p.CarIndex = 42;
  Vantro::SaveData::ModelData m;
  // The largest Int32; together with the negative Coin it shows that sign and all four bytes
  // survive the round trip.
  m.Count = 2147483647;
  ASSERT_TRUE(DataConver::SaveToPlayerPrefs(g, "GameData"));
  ASSERT_TRUE(DataConver::SaveToPlayerPrefs(p, "PlayerData"));
  ASSERT_TRUE(DataConver::SaveToPlayerPrefs(m, "ModelData"));
  // Capturing starts after the saves, so the empty log at the end speaks for the loads alone,
  // including the load of a key that was never stored.
  engine::LogCapture log;
  auto g2 = std::dynamic_pointer_cast<GameData>(DataConver::LoadPlayerPrefs("GameData"));
  auto p2 = std::dynamic_pointer_cast<PlayerData>(DataConver::LoadPlayerPrefs("PlayerData"));
  auto m2 = std::dynamic_pointer_cast<Vantro::SaveData::ModelData>(DataConver::LoadPlayerPrefs("ModelData"));
  ASSERT_TRUE(g2 && p2 && m2);
  EXPECT_EQ(g2->Level, 3);
  EXPECT_EQ(p2->Coin, -7);
  EXPECT_EQ(p2->CarIndex, 42);
  EXPECT_EQ(m2->Count, 2147483647);
  EXPECT_EQ(DataConver::LoadPlayerPrefs("Never"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataConverTest, StoredBagsMatchFieldsByExactName) {
  // An unknown entry is ignored, a missing one leaves the constructor value, names are case-sensitive.
  Store("PlayerData", StoredStream("PlayerData", {Int("Bonus", 5), Int("carindex", 9), Int("Coin", 12)}));
  auto p = std::dynamic_pointer_cast<PlayerData>(DataConver::LoadPlayerPrefs("PlayerData"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Coin, 12);
  // 1 is the constructor's value; a match that ignored case would have put the 9 from "carindex"
  // here.
  EXPECT_EQ(p->CarIndex, 1);
  // Another writer's module name and version still resolve to our class of that full name.
  Store("ModelData", StoredStream("Vantro.SaveData.ModelData", {Int("Count", 4)},
                                  "Beatskate, Version=9.9.0.0, Culture=neutral, PublicKeyToken=null"));
  auto m = std::dynamic_pointer_cast<Vantro::SaveData::ModelData>(DataConver::LoadPlayerPrefs("ModelData"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Count, 4);
}

TEST_F(DataConverTest, DamagedValuesAnswerNothingWithTheTwoLines) {
  const std::string good = StoredStream("GameData", {Int("Level", 2)});
  const auto goodBytes = *engine::Base64Decode(good);
  auto truncated = goodBytes;
  // With the layout spelled out in the exact-stream test, the stream is 122 bytes long, so the cut
  // at 61 falls inside the library name, which starts at byte 23.
  truncated.resize(goodBytes.size() / 2);
  auto wrongRecord = goodBytes;
  // The first byte is the record type, and a stream has to open with the header record, type 0.
  wrongRecord[0] = 0x07;
  auto hugeLength = goodBytes;
  // The header takes 17 bytes, then come one type byte and a four-byte library id, so index 22
  // holds the length 0x40. Lengths are stored seven bits per byte with the top bit meaning "more
  // follows": 0xff is joined by the next byte, 'B' (0x42), giving 127 + 66 * 128 = 8575, far
  // beyond the end of the stream.
  hugeLength[17 + 5] = 0xff;  // the library name's length prefix
  struct Case {
    const char* what;
    std::string stored;
  } cases[] = {
      {"not Base64", "@@not base64@@"},
      {"Base64 of no stream", engine::Base64Encode({'h', 'e', 'l', 'l', 'o'})},
      {"truncated stream", engine::Base64Encode(truncated)},
      {"wrong record type", engine::Base64Encode(wrongRecord)},
      {"huge claimed length", engine::Base64Encode(hugeLength)},
      {"unknown class", StoredStream("Nope.GameData", {Int("Level", 2)})},
      {"registered class that is no record", StoredStream("DebugSetting", {Int("Level", 2)})},
      {"field of another kind", StoredStream("GameData", {{"Level", engine::nrbf::PrimitiveType::Boolean, true}})},
  };
  // The plain and the waitable load answer alike.
  using Load = std::shared_ptr<engine::Object> (*)(const std::string&);
  // The lambda captures nothing, so it converts to the same plain function pointer type; its get()
  // waits for the answer, which lets both loads share one loop.
  const Load loads[] = {DataConver::LoadPlayerPrefs,
                        [](const std::string& key) { return DataConver::LoadFromPlayerPrefs(key).get(); }};
  for (const auto& c : cases) {
    for (Load load : loads) {
      SCOPED_TRACE(c.what + std::string(load == loads[0] ? " (plain)" : " (waitable)"));
      Store("GameData", c.stored);
      // A new capture for each load, so the count of two below belongs to this load alone.
      engine::LogCapture log;
      EXPECT_EQ(load("GameData"), nullptr);
      auto errors = log.Errors();
      ASSERT_EQ(errors.size(), 2u);
      // rfind with position 0 can only match at the start, so this asks whether the second line
      // begins with the prefix.
      EXPECT_EQ(errors[1].rfind(kDeserializeLine, 0), 0u);
      EXPECT_NE(errors[1].find(errors[0]), std::string::npos);  // the failure's full text
    }
  }
}

TEST_F(DataConverTest, UnserializableObjectFailsWithTheTwoLinesAndLeavesTheStore) {
  // An earlier value is put in first, so a failed save that cleared or overwrote the key would
  // show in the last check.
  Store("X", "old");
  engine::LogCapture log;
  EXPECT_FALSE(DataConver::SaveToPlayerPrefs(*DebugSetting::ins(), "X"));
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(log.Errors()[1].rfind(kSerializeLine, 0), 0u);
  EXPECT_EQ(rt.Runtime().Prefs().GetString("X"), "old");
}

TEST_F(DataConverTest, WaitableFormsCompleteWithTheAnswer) {
  GameData g;
  g.Level = 2;
  DataConver::SaveToPlayerPrefs(g, "GameData");
  auto loaded = std::dynamic_pointer_cast<GameData>(DataConver::LoadFromPlayerPrefs("GameData").get());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Level, 2);
  EXPECT_EQ(DataConver::LoadFromPlayerPrefs("Never").get(), nullptr);
  engine::LogCapture log;
  // The first byte is 1 where a stream's header record has 0, so these bytes cannot be read as a
  // record.
  EXPECT_EQ(DataConver::DeSerializeFromBytesAsync({1, 2, 3}).get(), nullptr);
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(DataConverTest, SubClassesOfBaseDataAreTheRecordsInOrder) {
  const auto& registry = engine::TypeRegistry::Main();
  std::vector<std::string> names;
  for (auto* c : DataConver::GetSubClasses(*registry.Find(typeid(Vantro::SaveData::BaseData)))) names.push_back(c->name);
  // The vectors are compared element by element, so order counts: it is not alphabetical, and
  // BaseData itself is not in the answer. The data manager's test expects its keys in the same
  // order, so a new record class changes both lists.
  EXPECT_EQ(names, (std::vector<std::string>{"GameData", "PlayerData", "ModelData", "BestResults"}));
  // The derived class is the first argument and the base the second.
  EXPECT_TRUE(DataConver::IsSubClass(*registry.Find(typeid(Vantro::SaveData::ModelData)),
                                     *registry.Find(typeid(Vantro::SaveData::BaseData))));
}

}  // namespace
