// The preference store kept as one item of a key-value store shaped after the browser's local
// storage (the in-memory twin): what a page reload keeps, a full store, blocked storage and
// damaged items.
#include <gtest/gtest.h>  // tests

#include <filesystem>  // the desktop file the documents are compared with
#include <fstream>     // reading that file
#include <iterator>    // istreambuf_iterator
#include <map>         // item listings
#include <memory>      // shared store
#include <string>      // texts
#include <vector>      // key lists

#include <unistd.h>  // getpid for a unique folder

#include "engine/core/log.h"               // LogCapture
#include "engine/prefs/key_value_store.h"  // the twin
#include "engine/prefs/pref_store.h"

namespace {

using Items = std::map<std::string, std::string>;
const std::string kKey = "beatskate-prefs";
const std::string kDoc = "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{\"GameData\":\"AAEAAAD/\"}}";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A store over `items`, as a page makes it at every load.
std::unique_ptr<engine::PrefStore> Open(const std::shared_ptr<engine::MemoryKeyValueStore>& items) {
  return std::make_unique<engine::PrefStore>(std::make_unique<engine::KeyValuePrefStorage>(items, kKey));
}

TEST(KeyValuePrefStorage, ValuesSurviveAReloadAsTheDesktopFilesDocumentUnderOneKey) {
  auto items = std::make_shared<engine::MemoryKeyValueStore>();
  std::string reason;
  ASSERT_TRUE(items->SetItem("other-site-data", "left alone", reason));
  const std::vector<std::pair<std::string, std::string>> values = {
      {"GameData", "AAEAAAD/////AQAAAAAAAAAMAgAAAA=="}, {"PlayerData", ""}, {"\xc3\xa9t\xc3\xa9", "a\"b\\c\n"}};
  {
    auto store = Open(items);
    for (const auto& [key, value] : values) store->SetString(key, value);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->File().empty());
  }
  // The same values saved by the desktop store give the very same document.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("key_value_pref_storage_test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    engine::PrefStore file(dir / "prefs.json");
    for (const auto& [key, value] : values) file.SetString(key, value);
    ASSERT_TRUE(file.Save());
  }
  std::ifstream in(dir / "prefs.json", std::ios::binary);
  const std::string fileText{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove_all(dir);
  EXPECT_EQ(items->Items(), (Items{{kKey, fileText}, {"other-site-data", "left alone"}}));

  auto reloaded = Open(items);
  for (const auto& [key, value] : values) EXPECT_EQ(reloaded->GetString(key, "missing"), value) << key;
  EXPECT_FALSE(reloaded->IsDirty());
  reloaded->DeleteKey("PlayerData");
  ASSERT_TRUE(reloaded->Save());
  EXPECT_FALSE(Open(items)->HasKey("PlayerData"));
}

// A full store refuses the new document: the save reports it once, the old document stays, the
// store stays dirty, and the next save that fits says so.
TEST(KeyValuePrefStorage, AFullStoreIsReportedAndKeepsTheOldDocument) {
  auto items = std::make_shared<engine::MemoryKeyValueStore>();
  {
    auto store = Open(items);
    store->SetString("GameData", "small");
    ASSERT_TRUE(store->Save());
  }
  const std::string saved = items->Items().at(kKey);
  items->SetQuota(items->UsedBytes() + 10);

  engine::LogCapture log;
  auto store = Open(items);
  store->SetString("GameData", "small but now a good deal larger");
  EXPECT_FALSE(store->Save());
  EXPECT_FALSE(store->Save());
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "storage key \"beatskate-prefs\" not saved")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "storage is full")) << errors[0];
  EXPECT_TRUE(store->IsDirty());
  EXPECT_EQ(items->Items().at(kKey), saved);

  store->SetString("GameData", "tiny");  // replacing the old item frees its room
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->IsDirty());
  EXPECT_TRUE(log.Contains("Prefs storage key \"beatskate-prefs\" saved after failing before"));
  EXPECT_EQ(Open(items)->GetString("GameData"), "tiny");
}

// Storage the page may not use (switched off in the browser): the store starts empty, never
// writes over what may be there, and merges it once storage answers again.
TEST(KeyValuePrefStorage, BlockedStorageIsNeverWrittenOverAndMergedOnceItAnswers) {
  auto items = std::make_shared<engine::MemoryKeyValueStore>();
  std::string reason;
  ASSERT_TRUE(items->SetItem(kKey, kDoc, reason));
  items->SetBlocked(true);

  engine::LogCapture log;
  auto store = Open(items);
  EXPECT_TRUE(store->IsWaitingToRead());
  store->SetString("PlayerData", "new");
  EXPECT_FALSE(store->Save());
  ASSERT_EQ(log.Errors().size(), 2u);  // the failed read, then the refused save
  EXPECT_TRUE(Contains(log.Errors()[0], "storage is switched off")) << log.Errors()[0];
  items->SetBlocked(false);
  EXPECT_EQ(items->Items(), (Items{{kKey, kDoc}}));

  ASSERT_TRUE(store->Save());
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"GameData", "PlayerData"}));
  EXPECT_EQ(Open(items)->GetString("GameData"), "AAEAAAD/");
}

// A damaged item is set aside under a free key and the store starts empty; when even the copy
// does not fit, the log says it could not be moved.
TEST(KeyValuePrefStorage, ADamagedItemIsSetAsideUnderAFreeKey) {
  auto items = std::make_shared<engine::MemoryKeyValueStore>();
  std::string reason;
  engine::LogCapture log;
  for (const char* text : {"first", "{\"format\":\"other\"}"}) {
    ASSERT_TRUE(items->SetItem(kKey, text, reason));
    EXPECT_TRUE(Open(items)->Keys().empty());
  }
  EXPECT_EQ(items->Items(),
            (Items{{kKey + ".corrupt", "first"}, {kKey + ".corrupt-1", "{\"format\":\"other\"}"}}));
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_TRUE(Contains(log.Errors()[1], "Prefs storage key \"beatskate-prefs\" is corrupt")) << log.Errors()[1];
  EXPECT_TRUE(Contains(log.Errors()[1], "moved it to storage key \"beatskate-prefs.corrupt-1\"")) << log.Errors()[1];

  log.Clear();
  ASSERT_TRUE(items->SetItem(kKey, "third", reason));
  items->SetQuota(items->UsedBytes());
  auto store = Open(items);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(Contains(log.Errors()[0], "could not move it aside")) << log.Errors()[0];
  EXPECT_TRUE(Contains(log.Errors()[0], "storage is full")) << log.Errors()[0];
  EXPECT_TRUE(store->Keys().empty());
}

}  // namespace
