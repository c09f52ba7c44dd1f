// The game's own songs and effect sounds, as the build renders them into the generated asset
// folder, load by resource path through the running engine: the songs are long enough to be
// streamed and their readers decode, the effects are short and decoded at load.
#include <filesystem>  // listing the rendered files
#include <string>      // resource paths
#include <unistd.h>    // getpid
#include <vector>      // samples

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"               // the store with both asset roots
#include "engine/audio/audio_clip.h"          // under test
#include "engine/core/log.h"                  // no error lines
#include "engine/resources/resource_store.h"  // loading by path

namespace {

std::vector<std::string> ClipPaths(const std::string& folder) {
  std::vector<std::string> out;
  const auto dir = std::filesystem::path(BEATSKATE_GENERATED_ASSETS) / folder;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".ogg") out.push_back(folder + "/" + e.path().stem().string());
  return out;
}

TEST(GameSounds, SongsStreamAndEffectsAreDecoded) {
  engine::RuntimeConfig c;
  c.paths.persistentData = std::filesystem::temp_directory_path() / ("beatskate-sounds-" + std::to_string(::getpid()));
  engine::Runtime rt(c);
  engine::LogCapture log;
  const auto songs = ClipPaths("Music/BGM");
  const auto effects = ClipPaths("Music/SFX");
  ASSERT_FALSE(songs.empty());
  ASSERT_FALSE(effects.empty());
  for (const std::string& path : songs) {
    SCOPED_TRACE(path);
    auto song = rt.Resources().LoadAsset<engine::AudioClip>(path);
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->Encoded());
    EXPECT_GE(song->Length(), 30.0);
    auto reader = song->OpenReader();
    std::vector<std::int16_t> start(std::size_t(song->SampleRate() * song->Channels()));
    EXPECT_EQ(reader->Read(start.data(), song->SampleRate()), song->SampleRate());  // the first second
  }
  for (const std::string& path : effects) {
    SCOPED_TRACE(path);
    auto effect = rt.Resources().LoadAsset<engine::AudioClip>(path);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->Encoded());
    EXPECT_GT(effect->Length(), 0.0);
    EXPECT_LT(effect->Length(), engine::AudioClip::StreamSeconds);
  }
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
