/*
 * Checks a store of text values kept in one JSON file: what survives reopening, what counts as a
 * change, and what happens to the file when reading or writing fails. Constructing a store reads
 * the file, setters and deletes change memory only, and Save writes. The tests therefore reopen
 * the same path with a second store or read the raw bytes to see what reached the disk. Where load
 * messages matter, the log capture is made before the store, since loading already reports. Each
 * fixture test works in its own folder, and some failures are forced by limits on the whole
 * process.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>  // tests

#include <algorithm>   // sort folder listings
#include <cerrno>      // ENOTDIR, EISDIR, EMFILE, EFBIG for expected reasons
#include <cstring>     // strerror for expected reasons
#include <filesystem>  // temp folders
#include <fstream>     // writing and reading raw files
#include <iterator>    // istreambuf_iterator to read raw files
#include <optional>    // a store made while descriptors are used up
#include <string>      // texts
#include <vector>      // key lists

#include <unistd.h>  // getpid for unique folder and live temporary names

#include "engine/core/errors.h"  // ArgumentError
#include "engine/core/log.h"     // LogCapture
#include "engine/support/process_limits.h"  // writes that stop part-way, no descriptors left

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends and a store
// opened next sees the whole text. Existing content is replaced.
void WriteRaw(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Binary mode keeps the bytes as stored, so results can be compared exactly. A file that cannot be
// opened reads as empty text.
std::string ReadRaw(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Folder listings come in no fixed order, so the names are sorted before they are compared.
// Folders are listed as well as files.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool HasPart(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A fresh folder per test, removed afterwards.
class PrefStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name keep test programs running side by side out of each other's
    // folders. Process ids are reused, so a folder left by an interrupted run is removed first.
    dir_ = fs::temp_directory_path() /
           ("pref_store_test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(PrefStoreTest, ValuesSurviveASecondStoreOnTheSameFile) {
  // Neither "new" nor "folder" exists yet, so the save has to create both.
  const fs::path file = dir_ / "new" / "folder" / "prefs.json";
  {
    engine::PrefStore store(file);
    store.SetString("volume", "0.8");
    store.SetString("name", "Skater");
    store.SetString("lang", "en");
    store.SetString("lang", "fr");
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
  }
  EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"prefs.json"});  // no temporary left
  {
    engine::PrefStore store(file);
    // Keys come back sorted, not in the order they were set (volume, name, lang), and "lang", set
    // twice, appears once.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"lang", "name", "volume"}));
    EXPECT_EQ(store.GetString("lang"), "fr");
    EXPECT_EQ(store.GetString("volume"), "0.8");
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store.IsDirty());
    store.DeleteKey("name");
    ASSERT_TRUE(store.Save());
  }
  {
    engine::PrefStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"lang", "volume"}));
    store.DeleteAll();
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
  }
  engine::PrefStore store(file);
  EXPECT_TRUE(store.Keys().empty());
  // Saving after DeleteAll leaves a file without values; it does not remove the file.
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(PrefStoreTest, MissingFileIsAnEmptyStoreAndNothingToSaveWritesNothing) {
  const fs::path file = dir_ / "prefs.json";
  engine::LogCapture log;
  engine::PrefStore store(file);
  EXPECT_TRUE(store.Keys().empty());
  // Deleting what is not there is no change, so the store stays clean, and Save succeeds without
  // creating a file.
  store.DeleteKey("absent");
  store.DeleteAll();
  EXPECT_FALSE(store.IsDirty());
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefStoreTest, OddTextRoundTripsAsKeyAndValue) {
  // The explicit length of the embedded zero case, 3 + 1 + 6 = 10, keeps the part after the zero
  // byte; a plain literal would end at "nul". The last two texts look like parts of the file's own
  // envelope and must still work as ordinary keys.
  const std::string texts[] = {
      "",
      "plain",
      "with \"quotes\" and \\backslashes\\",
      "line one\nline two\r\n\ttabbed",
      std::string("nul\0inside", 10),
      "\x01\x1f control",
      "ключ и значение",
      "日本語のテキスト",
      "🎵🛹 emoji",
      "{\"format\":\"beatskate-prefs\"}",
      "format",
  };
  const fs::path file = dir_ / "prefs.json";
  {
    engine::PrefStore store(file);
    for (const auto& t : texts) store.SetString(t, "value of " + t);
    ASSERT_TRUE(store.Save());
  }
  engine::PrefStore store(file);
  // A smaller count would mean that two texts had collapsed into one key.
  EXPECT_EQ(store.Keys().size(), std::size(texts));
  for (const auto& t : texts) {
    EXPECT_TRUE(store.HasKey(t)) << t;
    EXPECT_EQ(store.GetString(t, "missing"), "value of " + t);
  }
}

TEST_F(PrefStoreTest, InvalidUtf8IsRefusedAtSet) {
  // In order: a byte UTF-8 never uses, an overlong slash, a surrogate (U+D800), a three-byte
  // sequence missing its last byte, and U+110000, one past the highest code point.
  const std::string bad[] = {"\xff", "\xc0\xaf", "\xed\xa0\x80", "cut \xe2\x82", "\xf4\x90\x80\x80"};
  engine::PrefStore store(dir_ / "prefs.json");
  for (const auto& b : bad) {
    EXPECT_THROW(store.SetString(b, "v"), engine::ArgumentError);
    EXPECT_THROW(store.SetString("k", b), engine::ArgumentError);
  }
  // A refused call leaves nothing behind, not even the valid key "k" whose value was bad.
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_FALSE(store.IsDirty());
}

TEST_F(PrefStoreTest, CorruptFileIsReportedSetAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    const char* text;
    const char* reason;  // part of the error line
  };
  // Syntax errors are located by line and column. The truncated text has 56 characters, so its
  // error is at column 57, just past the end; in the trailing text case the envelope ends at
  // column 52 and the stray x is at 54. Texts that parse but have the wrong shape are reported by
  // the offending part instead.
  const Case cases[] = {
      {"garbage", "this is not json", "line 1, column 2"},
      {"empty file", "", "line 1, column 1"},
      {"truncated", "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{\"a\":\"b", "line 1, column 57"},
      {"trailing text", "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{}} x", "line 1, column 54"},
      {"top level array", "[\"a\"]", "top level"},
      {"no envelope", "{\"a\":\"b\"}", "\"format\""},
      {"other format", "{\"format\":\"other\",\"version\":1,\"values\":{}}", "\"format\""},
      {"newer version", "{\"format\":\"beatskate-prefs\",\"version\":2,\"values\":{}}", "version 2"},
      {"version as text", "{\"format\":\"beatskate-prefs\",\"version\":\"1\",\"values\":{}}", "\"version\""},
      {"values not an object", "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":[]}", "\"values\""},
      {"number value", "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{\"ok\":\"x\",\"bad\":1}}",
       "\"bad\" is number"},
      {"null value", "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{\"gone\":null}}",
       "\"gone\" is null"},
      {"number beyond double range", "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{\"GameData\":1e400}}",
       "number overflow"},
      {"version beyond double range", "{\"format\":\"beatskate-prefs\",\"version\":-1e999,\"values\":{}}",
       "number overflow"},
  };
  const fs::path file = dir_ / "prefs.json";
  const fs::path aside = dir_ / "prefs.json.corrupt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(file, c.text);
    engine::LogCapture log;
    engine::PrefStore store(file);
    // Counting all lines, not just errors, shows that the one error is the whole report.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(HasPart(errors[0], file.string())) << errors[0];
    EXPECT_TRUE(HasPart(errors[0], c.reason)) << errors[0];
    EXPECT_TRUE(HasPart(errors[0], aside.string())) << errors[0];
    EXPECT_TRUE(store.Keys().empty());
    // Starting empty after damage is not a change to be saved.
    EXPECT_FALSE(store.IsDirty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadRaw(aside), c.text);
    // Frees the plain ".corrupt" name; otherwise the next case would be moved to a numbered one
    // and the check on the path would fail.
    fs::remove(aside);
  }
}

TEST_F(PrefStoreTest, SetAsideNeverOverwritesAnEarlierCorruptFile) {
  const fs::path file = dir_ / "prefs.json";
  engine::LogCapture log;
  for (const char* text : {"first", "second", "third"}) {
    WriteRaw(file, text);
    // Opening the store is enough to move the damaged file aside, so each round finds one more
    // name taken: ".corrupt", then "-1", then "-2".
    engine::PrefStore store(file);
  }
  EXPECT_EQ(ReadRaw(dir_ / "prefs.json.corrupt"), "first");
  EXPECT_EQ(ReadRaw(dir_ / "prefs.json.corrupt-1"), "second");
  EXPECT_EQ(ReadRaw(dir_ / "prefs.json.corrupt-2"), "third");
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(PrefStoreTest, FailedSaveLogsTheFileAndReasonAndStaysDirty) {
  struct Case {
    const char* what;
    fs::path file;
    int reason;
  };
  // Both places refuse writes even to root: a regular file where a folder should be, and a
  // folder where the file should be.
  WriteRaw(dir_ / "blocker", "keep me");
  // The inner folder gives the blocking folder content, whose survival is checked at the end.
  fs::create_directories(dir_ / "taken" / "prefs.json" / "inside");
  const Case cases[] = {
      {"parent is a file", dir_ / "blocker" / "prefs.json", ENOTDIR},
      {"file is a folder", dir_ / "taken" / "prefs.json", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    engine::PrefStore store(c.file);
    store.SetString("k", "v");
    log.Clear();  // the folder-as-file case already complained while loading
    EXPECT_FALSE(store.Save());
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(HasPart(errors[0], c.file.string())) << errors[0];
    // The expected wording comes from the system for the given error number, so the test does not
    // depend on one platform's text.
    EXPECT_TRUE(HasPart(errors[0], std::strerror(c.reason))) << errors[0];
    EXPECT_TRUE(store.IsDirty());
    // The value stays readable in memory after the failed save, so a later save can still write
    // it.
    EXPECT_EQ(store.GetString("k"), "v");
  }
  EXPECT_EQ(ReadRaw(dir_ / "blocker"), "keep me");
  EXPECT_EQ(Names(dir_ / "taken"), std::vector<std::string>{"prefs.json"});  // temporary removed
  EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "prefs.json" / "inside"));
}

TEST_F(PrefStoreTest, TemporariesOfDeadWritersAreIgnoredAndRemoved) {
  const fs::path file = dir_ / "prefs.json";
  {
    engine::PrefStore store(file);
    store.SetString("kept", "yes");
    ASSERT_TRUE(store.Save());
  }
  const std::string dead = "prefs.json.tmp-999999999-0";  // beyond any pid the system hands out
  // Carries this process's own id, so its writer counts as alive and the file must stay.
  const std::string live = "prefs.json.tmp-" + std::to_string(::getpid()) + "-99";
  WriteRaw(dir_ / dead, "{\"format\":\"beatskate-pr");
  WriteRaw(dir_ / live, "half written");
  engine::LogCapture log;
  engine::PrefStore store(file);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"kept"});
  // Opening alone removes the dead writer's file; no save is needed.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"prefs.json", live}));
}

// A file that exists but could not be read at start (here: no descriptor left) holds the
// player's progress: it is never written over; once it can be read, its values are kept
// under the changes made since.
TEST_F(PrefStoreTest, AFileThatCouldNotBeReadIsNeverWrittenOverAndIsMergedOnceReadable) {
  const fs::path file = dir_ / "prefs.json";
  const std::string stored =
      "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":"
      "{\"progress\":\"level 9\",\"name\":\"old\",\"lang\":\"en\"}}";
  struct Case {
    const char* what;
    void (*change)(engine::PrefStore&);
    std::vector<std::string> keys;  // after the merge
  };
  // Expected keys follow from replaying the changes over the stored progress, name and lang.
  // Deleting name and adding volume leaves lang, progress and volume. DeleteAll also covers stored
  // values that had not been read yet, so only the volume set after it remains.
  const Case cases[] = {
      {"set and delete",
       [](engine::PrefStore& s) {
         s.SetString("volume", "0.5");
         s.SetString("lang", "fr");
         s.DeleteKey("name");
       },
       {"lang", "progress", "volume"}},
      {"delete all then set",
       [](engine::PrefStore& s) {
         s.DeleteAll();
         s.SetString("volume", "0.5");
       },
       {"volume"}},
  };
  // The undefined-behaviour sanitizer checks the first call through each storage type with a
  // pipe; with no descriptor left that check fails on its own, so one store is made first.
  engine::PrefStore(dir_ / "warm.json").Save();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(file, stored);
    engine::LogCapture log;
    // Optional because the store has to be made inside the block without descriptors and still be
    // in use after it.
    std::optional<engine::PrefStore> store;
    {
      // Lasts to the end of the block. The raw reads and the merging save below need descriptors
      // again, so they must stay outside it.
      testlimits::DescriptorsUsedUp full;
      store.emplace(file);
      ASSERT_TRUE(store->IsWaitingToRead());
      c.change(*store);
      EXPECT_FALSE(store->Save());
      EXPECT_FALSE(store->Save());
    }
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);  // the failed read, then one refusal for both saves
    EXPECT_TRUE(HasPart(errors[0], file.string()) && HasPart(errors[0], std::strerror(EMFILE))) << errors[0];
    EXPECT_TRUE(HasPart(errors[1], "not saved")) << errors[1];
    EXPECT_EQ(ReadRaw(file), stored);
    // Being unreadable is not being damaged, so the file is not set aside.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt"));

    // The first save after descriptors return reads the file, puts the pending changes over its
    // values and writes the result.
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->IsWaitingToRead());
    EXPECT_EQ(store->Keys(), c.keys);
    // A second store shows that the merge reached the disk and not just the first store's memory.
    engine::PrefStore reread(file);
    EXPECT_EQ(reread.Keys(), c.keys);
    EXPECT_EQ(reread.GetString("volume"), "0.5");
  }
}

// A write that stops part-way (the file-size limit) keeps the old file and leaves no
// temporary; the same failure again is not logged again; the next good save says so.
TEST_F(PrefStoreTest, AWriteFailingPartWayKeepsTheOldFileAndLogsARepeatOnce) {
  const fs::path file = dir_ / "prefs.json";
  {
    engine::PrefStore store(file);
    store.SetString("progress", "level 3");
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadRaw(file);
  engine::LogCapture log;
  engine::PrefStore store(file);
  // 20000 characters are well over the 4096 byte limit below, so the write can start but not
  // finish.
  store.SetString("big", std::string(20000, 'x'));
  {
    testlimits::FileSizeLimit limit(4096);
    // Five failures for the same reason must leave just one error in the log.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.Save());
  }
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(HasPart(errors[0], "cannot write")) << errors[0];
  EXPECT_TRUE(HasPart(errors[0], std::strerror(EFBIG))) << errors[0];
  EXPECT_EQ(ReadRaw(file), before);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(store.IsDirty());

  // With the limit lifted, the same store still holds the change and writes it in full.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Lines().size(), 2u);  // the failure and the note that saving works again
  EXPECT_EQ(engine::PrefStore(file).GetString("big").size(), 20000u);
}

// A temporary of the same name that someone else is writing is left alone.
TEST_F(PrefStoreTest, ASaveNeverTouchesATemporaryItDidNotCreate) {
  const fs::path file = dir_ / "prefs.json";
  const std::string pid = std::to_string(::getpid());
  const std::vector<std::string> others = {"prefs.json.tmp-" + pid + "-0", "prefs.json.tmp-" + pid + "-1"};
  engine::PrefStore store(file);
  // Placed after the store was opened, so they turn up between loading and saving, under names in
  // the form this process's own temporaries take.
  for (const auto& name : others) WriteRaw(dir_ / name, "another writer's half");
  store.SetString("k", "v");
  ASSERT_TRUE(store.Save());
  for (const auto& name : others) EXPECT_EQ(ReadRaw(dir_ / name), "another writer's half") << name;
  EXPECT_EQ(engine::PrefStore(file).GetString("k"), "v");
  // The save's own temporary is gone, while both foreign ones remain.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"prefs.json", others[0], others[1]}));
}

}  // namespace
