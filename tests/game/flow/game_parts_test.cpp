// The game's parts on the shipped content, one behaviour each: where the sound manager plays,
// which piece a cube lies along, the screens the interface manager makes, the camera's glide
// and the colour themes.
#include <gtest/gtest.h>

#include <algorithm>  // counting log lines

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/node.h"
#include "game/audio/music_manager.h"
#include "game/autoplay/run_watch.h"
#include "game/runner/camera_manager.h"
#include "game/runner/game_setting.h"
#include "game/support/shipped_game.h"
#include "game/track/cube_base.h"
#include "game/track/game_object_manager.h"
#include "game/track/material_manager.h"
#include "game/track/road_base.h"
#include "game/track/road_setting.h"
#include "game/ui/game_ui.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace {
class GameParts : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(game.Load(), ""); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) game.Runtime().Frame(1.0f / 60.0f);
  }
  testing_support::ShippedGame game;
};
}  // namespace

TEST_F(GameParts, SoundsTakeTheLastIdleSourceAndAddOneOnlyWhenAllAreBusy) {
  MusicManager* music = MusicManager::ins();
  auto song = game.Runtime().Resources().LoadAsset<engine::AudioClip>("Music/BGM/Sunrise Glide");
  ASSERT_NE(song, nullptr);
  music->MusicPlay(song, false);
  ASSERT_EQ(music->_audioSourcesList.size(), 1u);
  music->MusicPlay(MusicType::Get, false);  // the song is busy: a second source
  ASSERT_EQ(music->_audioSourcesList.size(), 2u);
  music->MusicPlay(MusicType::GetDiamond, false);  // both busy: a third
  ASSERT_EQ(music->_audioSourcesList.size(), 3u);
  Run(1.0f);  // the effects end, the song plays on
  EXPECT_TRUE(music->_audioSourcesList[0]->IsPlaying());
  EXPECT_FALSE(music->_audioSourcesList[1]->IsPlaying());
  music->MusicPlay(MusicType::Land, false);  // two idle: the later one plays
  EXPECT_EQ(music->_audioSourcesList.size(), 3u);
  EXPECT_FALSE(music->_audioSourcesList[1]->IsPlaying());
  EXPECT_TRUE(music->_audioSourcesList[2]->IsPlaying());
  music->MusicStop(song);
  EXPECT_FALSE(music->_audioSourcesList[0]->IsPlaying());
}

TEST_F(GameParts, ACubeAtAPieceStartLiesAtTheEndOfThePieceBefore) {
  GameObjectManager* world = GameObjectManager::ins();
  int checked = 0;
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* cube = world->Cube(i);
    for (std::size_t k = 1; k < world->RoadList->size(); ++k) {
      if (world->Road(k)->Data()->time != cube->CubeInfo->time) continue;
      EXPECT_EQ(cube->OwnerRoad, world->Road(k - 1)) << "cube " << i;
      ++checked;
    }
    // Every cube floats 0.02 above its piece's path at its time (flat pieces: path height 0).
    EXPECT_NEAR(cube->GetNode()->Position().y, 0.02f, 1e-3f) << "cube " << i;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(GameParts, ScreensAreMadeOnceAndAMissingOneSaysSo) {
  UIManager* ui = UIManager::ins();
  EXPECT_EQ(ui->uiDic.size(), 5u);
  EXPECT_TRUE(ui->GetUI<StartUI>()->GetNode()->ShownSelf());
  EXPECT_FALSE(ui->GetUI<GameUI>()->GetNode()->ShownSelf());
  EXPECT_EQ(ui->GetUI<GameUI>(), ui->GetUI<GameUI>());
  engine::LogCapture log;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ui->GetUI<RunWatch>(), nullptr);  // nothing kept for a miss
  const auto lines = log.Texts();  // the store's "RES:" line for the missing file, then the game's
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "model is none"), 2);
  EXPECT_EQ(ui->uiDic.size(), 5u);
}

TEST_F(GameParts, TheCameraGlidesToAPoseInZeroPointEightSeconds) {
  CameraManager* rig = CameraManager::ins();
  const CameraMes& speedUp = GameSetting::ins()->GetCamera(CameraTrans::SpeedUp);
  rig->SetCamera(CameraTrans::SpeedUp);
  Run(0.4f);
  EXPECT_GT(glm::distance(rig->GetNode()->LocalPosition(), speedUp.cameraPos), 0.01f);
  Run(0.45f);
  EXPECT_LT(glm::distance(rig->GetNode()->LocalPosition(), speedUp.cameraPos), 1e-3f);
}

TEST_F(GameParts, AColourThemeChangesTheLiveMaterialsAndFogByPosition) {
  auto setting = RoadSetting::ins();
  ASSERT_GE(setting->roadMat.size(), 4u);
  for (int theme : {2, 0}) {
    MaterialManager::ins()->SetMaterial(theme);
    const RoadMat& t = setting->roadMat[std::size_t(theme)];
    EXPECT_EQ(setting->InitMat.roadMat->GetColour("_Color").Vec4(), t.roadMat->GetColour("_Color").Vec4());
    EXPECT_EQ(setting->InitMat.SkyMat->GetColour("_SkyColor").Vec4(), t.SkyMat->GetColour("_SkyColor").Vec4());
    EXPECT_EQ(game.Runtime().GetRenderSettings().fog.colour.Vec4(), t.FogColor.Vec4());
  }
  engine::LogCapture log;
  // The first number past the last theme: one line, nothing changes.
  MaterialManager::ins()->SetMaterial(static_cast<int>(setting->roadMat.size()));
  EXPECT_EQ(log.Errors().size(), 1u);
}
