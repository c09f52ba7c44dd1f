// A setting asset the game reads on every run (camera poses, track themes and cubes, hit
// effects, sounds) that is missing, malformed or names content that is not there stops the
// load with its name, as a missing template does, instead of crashing at the first camera move
// or pickup. The debug switches stay optional.
#include <gtest/gtest.h>

#include <filesystem>  // a copy of the content
#include <fstream>     // the damaged setting
#include <string>      // texts
#include <unistd.h>    // getpid

#include "engine/core/log.h"
#include "game/support/shipped_game.h"

namespace setting_faults_test {

namespace fs = std::filesystem;

struct Damage {
  const char* setting;
  const char* text;  // written over the setting's file; null removes the file
};

// A copy of the shipped content with one setting file damaged; removed afterwards.
class DamagedContent {
public:
  explicit DamagedContent(const Damage& d) {
    fs::remove_all(root_);
    fs::copy(BEATSKATE_SOURCE_ASSETS, root_, fs::copy_options::recursive);
    const fs::path file = root_ / "Setting" / (std::string(d.setting) + ".json");
    if (d.text)
      std::ofstream(file, std::ios::trunc) << d.text;
    else
      fs::remove(file);
  }
  ~DamagedContent() { fs::remove_all(root_); }
  const fs::path& Root() const { return root_; }

private:
  fs::path root_ = fs::temp_directory_path() / ("beatskate-setting-faults-" + std::to_string(::getpid()));
};

TEST(SettingFaults, ASettingThatDoesNotLoadStopsTheLoadNamingIt) {
  const Damage cases[] = {
      {"GameSetting", "{"},
      {"RoadSetting", nullptr},
      {"ParticleSetting",
       R"({"type": "ParticleSetting", "fields": {"cubeEffect": {"asset": "Prefabs/Effects/Gone"},
           "diamondEffect": {"asset": "Prefabs/Effects/DiamondBurst"}}})"},
      // A sound the build did not render (or a player's install lost).
      {"MusicSetting",
       R"({"type": "MusicSetting", "fields": {"musicMes": [{"type": "Get", "music": {"asset": "Music/SFX/Gone"}}]}})"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.setting);
    DamagedContent content(d);
    engine::LogCapture capture;
    testing_support::ShippedGame game(nullptr, content.Root());
    EXPECT_NE(game.Load().find(std::string("Setting/") + d.setting + ".json does not load"), std::string::npos);
  }
}

TEST(SettingFaults, TheDebugSwitchesMayBeMissing) {
  DamagedContent content({"DebugSetting", nullptr});
  engine::LogCapture capture;
  testing_support::ShippedGame game(nullptr, content.Root());
  EXPECT_EQ(game.Load(), "");
}

}  // namespace setting_faults_test
