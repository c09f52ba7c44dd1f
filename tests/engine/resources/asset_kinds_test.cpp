// Asset kinds through the resource store: the first extension whose file exists is loaded
// once per path and class, and read again once forgotten; a missing file, a failing loader and an unknown class each give
// one error line and none.
#include <cstdint>     // a unique folder name
#include <filesystem>  // a temporary asset root
#include <fstream>     // writing fixture files
#include <memory>      // assets
#include <string>      // texts

#include <unistd.h>  // the process id in the folder's name

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"               // loader failures
#include "engine/core/log.h"                  // captured error lines
#include "engine/resources/asset_kinds.h"     // under test
#include "engine/resources/resource_store.h"  // under test

namespace {

// Each test gets a temporary folder, registers a loader for a small text asset and asks a
// ResourceStore for paths beneath that folder. The loader copies the file's bytes and extension
// into the asset and counts its runs, so a test can tell a fresh read from a remembered one.
// Failing requests are judged by the null they return and the lines a LogCapture holds. The last
// tests add further roots and check which of them answers first.
class WordAsset : public engine::Object {
public:
  std::string text;
  std::string extension;
};
// Not registered by the fixture, so a request for it fails on its class even where the path has a
// file.
class UnknownAsset : public engine::Object {};

class AssetKindsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders;
    // the fixture's address alone could repeat between them.
    root = std::filesystem::temp_directory_path() / ("asset_kinds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // Must come before any Write: an ofstream does not create folders, and a failed open would
    // pass silently.
    std::filesystem::create_directories(root / "Words");
    // The loader captures this fixture, so it may run only while the fixture lives; SetUp
    // registers one for each test.
    engine::AssetKinds::Main().Register<WordAsset>("word", {".word", ".txt"}, [this](const engine::AssetSource& s) {
      // Counted before the check below, so a load that throws counts too.
      ++loads;
      if (s.bytes == "bad") throw engine::FormatError("/0: a word, found bad");
      auto w = std::make_shared<WordAsset>();
      w->text = std::string(s.bytes);
      w->extension = s.file.extension().string();
      return w;
    });
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next load. An existing file is emptied first, which lets a test replace "old" with "new".
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

  std::filesystem::path root;
  int loads = 0;
};

TEST_F(AssetKindsTest, LoadsTheFirstExtensionOncePerPath) {
  Write("Words/a.txt", "later");
  Write("Words/a.word", "first");
  engine::ResourceStore store(root);
  engine::LogCapture log;
  auto a = store.LoadAsset<WordAsset>("Words/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text, "first");
  EXPECT_EQ(a->extension, ".word");
  // Compares pointers, so a second asset with equal text would fail here.
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/a"), a);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AssetKindsTest, AForgottenAssetIsReadAgainAndOnlyItsPathIsForgotten) {
  Write("Words/song.word", "old");
  Write("Words/song2.word", "neighbour");
  engine::ResourceStore store(root);
  auto old = store.LoadAsset<WordAsset>("Words/song");
  auto neighbour = store.LoadAsset<WordAsset>("Words/song2");
  Write("Words/song.word", "new");
  store.ForgetAsset("song");  // the end of a path is not the path
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/song"), old) << "kept until forgotten";
  store.ForgetAsset("Words/song");
  // Forgetting a path that was never loaded must change nothing.
  store.ForgetAsset("Words/never-loaded");
  auto again = store.LoadAsset<WordAsset>("Words/song");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text, "new");
  EXPECT_EQ(old->text, "old") << "a holder keeps the asset it had";
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/song2"), neighbour);
  // Three reads: the old song, its neighbour and the new song. The other requests are answered
  // from what the store kept.
  EXPECT_EQ(loads, 3);
}

TEST_F(AssetKindsTest, FaultsGiveOneLineAndNone) {
  Write("Words/bad.txt", "bad");
  engine::ResourceStore store(root);
  engine::LogCapture log;
  auto missing = store.LoadAsset<WordAsset>("Words/none");
  auto bad = store.LoadAsset<WordAsset>("Words/bad");
  auto unknown = store.LoadAsset<UnknownAsset>("Words/bad");
  // The leading ".." would climb out of the root, so the path itself is refused instead of being
  // reported as not found.
  auto unsafe = store.LoadAsset<WordAsset>("../Words/bad");
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(bad, nullptr);
  EXPECT_EQ(unknown, nullptr);
  EXPECT_EQ(unsafe, nullptr);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 4u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(errors[0].rfind("RES: [Words/none] word not found (", 0), 0u) << errors[0];
  EXPECT_NE(errors[1].find("bad.txt: /0: a word, found bad"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("no asset kind loads class"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("not a resource path"), std::string::npos) << errors[3];
}

}  // namespace

TEST_F(AssetKindsTest, AddedRootsAreSearchedAfterTheMainOne) {
  const auto generated = root / "generated";
  // Although this folder lies inside the main root, "Words/made" does not reach it from there;
  // only the added root can answer.
  std::filesystem::create_directories(generated / "Words");
  Write("Words/both.word", "main");
  std::ofstream(generated / "Words" / "both.word") << "generated";
  std::ofstream(generated / "Words" / "made.word") << "made";
  engine::ResourceStore store(root);
  store.AddAssetRoot(generated);
  engine::LogCapture log;
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/both")->text, "main");
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/made")->text, "made");
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/none"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find((generated / "Words" / "none.word").string()), std::string::npos)
      << "the line names every file tried";
}

TEST_F(AssetKindsTest, AFirstRootIsSearchedBeforeTheMainOneOnlyUnderItsPrefix) {
  const auto player = root / "player";
  std::filesystem::create_directories(player / "Words");
  Write("Words/song.word", "shipped");
  Write("Words/other.word", "shipped");
  std::ofstream(player / "Words" / "song.word") << "player's";
  std::ofstream(player / "Words" / "other.word") << "player's";
  std::ofstream(player / "Words" / "solo.word") << "own";
  engine::ResourceStore store(root);
  store.AddFirstAssetRoot(player / "missing", "Words/");
  // The prefix is compared as text, not as a whole folder name: "Words/s" covers song and solo but
  // not other.
  store.AddFirstAssetRoot(player, "Words/s");
  engine::LogCapture log;
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/song")->text, "player's");
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/other")->text, "shipped") << "outside the prefix";
  EXPECT_EQ(store.LoadAsset<WordAsset>("Words/solo")->text, "own") << "the missing folder is passed over";
  EXPECT_TRUE(log.Errors().empty());
}
