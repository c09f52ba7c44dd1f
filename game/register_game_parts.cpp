/*
 * Describes the game's classes to the engine's type registry: the text name of each, its base
 * where one is given, and the fields and methods reachable by name. RegisterGameParts hands one
 * registry through a function per area, and each chains its entries onto RegisterClass. Methods
 * that answer a game event carry an attribute built by On. The text names stand apart from the
 * member pointers: renaming a member in C++ forces a change to its pointer here, but the compiler
 * does not compare the text with it, so whatever looks the entry up by text depends on that string
 * staying the same.
 */
#include "game/register_game_parts.h"

#include <memory>  // attribute records

#include "engine/anim/curve.h"                     // field types: curves
#include "engine/audio/audio_clip.h"               // clips
#include "engine/reflect/class_builder.h"          // registration
#include "engine/render/material.h"                // materials
#include "engine/render/trail_renderer.h"          // trails
#include "engine/resources/template.h"             // templates
#include "engine/ui/button.h"                      // widgets
#include "engine/ui/image_widget.h"
#include "engine/ui/text_widget.h"
#include "engine/reflect/enum_registry.h"          // enumeration names
#include "game/audio/music_manager.h"              // audio
#include "game/audio/music_setting.h"
#include "game/autoplay/run_watch.h"               // headless runs
#include "game/decoration/decorations.h"           // scenery
#include "game/decoration/scenery_tiles.h"
#include "game/flow/game_manager.h"                // flow
#include "game/flow/shared/game_enums.h"           // shared enumerations
#include "game/flow/shared/game_events.h"          // the handlers' events
#include "game/framework/event/event_attribute.h"  // handlers
#include "game/framework/event/game_base.h"
#include "game/runner/camera_manager.h"            // runner
#include "game/runner/collider_event.h"
#include "game/runner/game_setting.h"
#include "game/runner/normal_character.h"
#include "game/runner/particle_manager.h"
#include "game/runner/particle_setting.h"
#include "game/runner/player_manager.h"
#include "game/runner/run_pause.h"
#include "game/runner/runner_shadow.h"
#include "game/track/cube_base.h"                  // track
#include "game/track/game_object_manager.h"
#include "game/track/piece_kinds.h"                // the piece classes
#include "game/track/road_base.h"
#include "game/track/road_setting.h"
#include "game/ui/calibration_ui.h"                // screens
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/game_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/safe_area.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace {
using engine::RegisterClass;

// Builds a list of one attribute holding the event's value, to be passed as the third argument of
// Method. The value is taken when the class is registered, and each call makes an attribute of its
// own, so two handlers of the same event carry equal but separate records.
engine::AttributeList On(const GameEvent& event) {
  return {std::make_shared<Vantro::Event::EventAttribute>(event.ToValue())};
}

// RegisterEnum takes no registry, so the enumerations are named by their type alone and do not
// pass through `r`. The methods of GameManager are registered without an event attribute, unlike
// the handlers of GameUI: here they are entries by name only.
void RegisterFlow(engine::TypeRegistry& r) {
  engine::RegisterEnum<CharacterMoveType>();
  engine::RegisterEnum<CameraTrans>();
  engine::RegisterEnum<MusicType>();
  engine::RegisterEnum<CubeType>();
  RegisterClass<GameManager>(r, "GameManager")
      .Method("GameStart", &GameManager::GameStart)
      .Method("GameFail", &GameManager::GameFail)
      .Method("GameWin", &GameManager::GameWin)
      .Method("GameAgain", &GameManager::GameAgain)
      .Method("GameNext", &GameManager::GameNext);
}

// Registers the records CubeMes and RoadMat ahead of RoadSetting, which has fields named for them,
// and CubeBase ahead of the two cube classes that give it as their base. A new cube class follows
// the same pattern: its own text name, then Base with the class it derives from.
void RegisterTrack(engine::TypeRegistry& r) {
  RegisterClass<CubeMes>(r, "CubeMes").Field("type", &CubeMes::type).Field("cubeGameObject", &CubeMes::cubeGameObject);
  RegisterClass<RoadMat>(r, "RoadMat")
      .Field("type", &RoadMat::type)
      .Field("roadMat", &RoadMat::roadMat)
      .Field("SkyMat", &RoadMat::SkyMat)
      .Field("ConeMat", &RoadMat::ConeMat)
      .Field("FogColor", &RoadMat::FogColor);
  // Factory is called for the four setting classes RoadSetting, GameSetting, ParticleSetting and
  // MusicSetting and for no other class in these functions. The small records beside them, such as
  // CubeMes, go without it.
  RegisterClass<RoadSetting>(r, "RoadSetting")
      .Factory()
      .Field("cubeMes", &RoadSetting::cubeMes)
      .Field("roadMat", &RoadSetting::roadMat)
      .Field("InitMat", &RoadSetting::InitMat);
  RegisterClass<GameObjectManager>(r, "GameObjectManager");
  RegisterClass<RoadBase>(r, "RoadBase")
      .Base<GameBase>()
      .Field("RoadStart", &RoadBase::RoadStart)
      .Field("RoadEnd", &RoadBase::RoadEnd);
  RegisterPieceClasses(r);  // each motion's class, from the piece kinds' description
  RegisterClass<CubeBase>(r, "CubeBase").Base<GameBase>();
  RegisterClass<NormalCube>(r, "NormalCube").Base<CubeBase>();
  RegisterClass<SpineCube>(r, "SpineCube").Base<CubeBase>();
}

// CharacterBase comes before NormalCharacter, which names it as its base and lists only the fields
// it adds itself. PlayerObj and SpeedUpEffect are therefore registered once, with the base, and a
// field moved between the two classes has to move here too.
void RegisterRunner(engine::TypeRegistry& r) {
  RegisterClass<CharacterBase>(r, "CharacterBase")
      .Base<GameBase>()
      .Field("PlayerObj", &CharacterBase::PlayerObj)
      .Field("SpeedUpEffect", &CharacterBase::SpeedUpEffect);
  RegisterClass<NormalCharacter>(r, "NormalCharacter")
      .Base<CharacterBase>()
      .Field("Root_L", &NormalCharacter::Root_L)
      .Field("Root_R", &NormalCharacter::Root_R)
      .Field("Trail_L", &NormalCharacter::Trail_L)
      .Field("Trail_R", &NormalCharacter::Trail_R)
      .Field("Shadow", &NormalCharacter::Shadow);
  // A class with no fields or methods listed is still registered, so its text name is known to the
  // registry; ColliderEvent, PlayerManager and RunPause are such entries.
  RegisterClass<ColliderEvent>(r, "ColliderEvent");
  RegisterClass<RunnerShadow>(r, "RunnerShadow").Field("Landing", &RunnerShadow::Landing);
  RegisterClass<PlayerManager>(r, "PlayerManager");
  // The record is registered before GameSetting, whose cameraMesArray field follows.
  RegisterClass<CameraMes>(r, "CameraMes")
      .Field("step", &CameraMes::step)
      .Field("cameraPos", &CameraMes::cameraPos)
      .Field("cameraEuler", &CameraMes::cameraEuler);
  RegisterClass<GameSetting>(r, "GameSetting").Factory().Field("cameraMesArray", &GameSetting::cameraMesArray);
  RegisterClass<CameraManager>(r, "CameraManager");
  RegisterClass<ParticleSetting>(r, "ParticleSetting")
      .Factory()
      .Field("cubeEffect", &ParticleSetting::cubeEffect)
      .Field("diamondEffect", &ParticleSetting::diamondEffect)
      .Field("winEffect", &ParticleSetting::winEffect);
  RegisterClass<ParticleManager>(r, "ParticleManager");
  RegisterClass<RunPause>(r, "RunPause");
}

// Same shape as the other settings: the record MusicMes first, then MusicSetting with its Factory,
// then the manager by name alone.
void RegisterAudio(engine::TypeRegistry& r) {
  RegisterClass<MusicMes>(r, "MusicMes").Field("type", &MusicMes::type).Field("music", &MusicMes::music);
  RegisterClass<MusicSetting>(r, "MusicSetting").Factory().Field("musicMes", &MusicSetting::musicMes);
  RegisterClass<MusicManager>(r, "MusicManager");
}

// UIBase is registered first because the screens after it give it as their base. Not everything
// here is such a screen: UIManager, CalibrationUI and SafeArea name no base, while MusicCard and
// RunWatch go straight to GameBase. The Base given must be a real C++ base of the class, so a
// change of parent in a header has to be followed here.
void RegisterScreens(engine::TypeRegistry& r) {
  RegisterClass<UIBase>(r, "UIBase").Base<GameBase>();
  RegisterClass<UIManager>(r, "UIManager");
  RegisterClass<CalibrationUI>(r, "CalibrationUI");
  RegisterClass<StartUI>(r, "StartUI")
      .Base<UIBase>()
      .Field("level", &StartUI::level)
      .Field("Music", &StartUI::Music)
      .Field("SelectBtn", &StartUI::SelectBtn)
      .Field("hand", &StartUI::hand)
      .Field("startLabel", &StartUI::startLabel)
      .Method("SelectLevel", &StartUI::SelectLevel)
      .Method("GameStart", &StartUI::GameStart);
  // The four methods at the end are event handlers: each is paired with the GameEvent of the same
  // name through On. Dropping the On argument would still leave the method registered by name, but
  // without the event it answers.
  RegisterClass<GameUI>(r, "GameUI")
      .Base<UIBase>()
      .Field("Progress", &GameUI::Progress)
      .Field("MusicIcon1", &GameUI::MusicIcon1)
      .Field("MusicIcon2", &GameUI::MusicIcon2)
      .Field("MusicIcon3", &GameUI::MusicIcon3)
      .Field("Prefect", &GameUI::Prefect)
      .Field("level", &GameUI::level)
      .Field("Score", &GameUI::Score)
      .Field("GameTime", &GameUI::GameTime)
      .Field("Streak", &GameUI::Streak)
      .Field("PauseButton", &GameUI::PauseButton)
      .Field("PauseDim", &GameUI::PauseDim)
      .Field("PauseText", &GameUI::PauseText)
      .Field("Resume", &GameUI::Resume)
      .Field("Restart", &GameUI::Restart)
      .Field("Songs", &GameUI::Songs)
      .Method("GetPrefect", &GameUI::GetPrefect, On(GameEvent::GetPrefect))
      .Method("AddScore", &GameUI::AddScore, On(GameEvent::AddScore))
      .Method("GameEnd", &GameUI::GameEnd, On(GameEvent::GameEnd))
      .Method("Crash", &GameUI::Crash, On(GameEvent::Crash));
  // GameWin is also the name of a GameManager method. Each is registered under its own class, so
  // the two entries stay apart; this one carries no event attribute.
  RegisterClass<GameWinUI>(r, "GameWinUI")
      .Base<UIBase>()
      .Field("Win", &GameWinUI::Win)
      .Field("level", &GameWinUI::level)
      .Field("Score", &GameWinUI::Score)
      .Field("Pickups", &GameWinUI::Pickups)
      .Field("Progress", &GameWinUI::Progress)
      .Method("GameWin", &GameWinUI::GameWin);
  // Lists the same kinds of entry as GameWinUI, with Fail in place of Win. The two are registered
  // separately and share nothing but UIBase, so a field added to both screens needs a line in
  // each.
  RegisterClass<GameFailUI>(r, "GameFailUI")
      .Base<UIBase>()
      .Field("Fail", &GameFailUI::Fail)
      .Field("level", &GameFailUI::level)
      .Field("Score", &GameFailUI::Score)
      .Field("Pickups", &GameFailUI::Pickups)
      .Field("Progress", &GameFailUI::Progress)
      .Method("GameFail", &GameFailUI::GameFail);
  RegisterClass<MusicCard>(r, "MusicCard")
      .Base<GameBase>()
      .Field("MusicName", &MusicCard::MusicName)
      .Field("Select", &MusicCard::Select)
      .Method("OnClickSelectLevel", &MusicCard::OnClickSelectLevel);
  RegisterClass<GameMusicUI>(r, "GameMusicUI")
      .Base<UIBase>()
      .Field("Close", &GameMusicUI::Close)
      .Field("musicCard", &GameMusicUI::musicCard)
      .Field("content", &GameMusicUI::content)
      .Field("more", &GameMusicUI::more)
      .Method("ReturnMain", &GameMusicUI::ReturnMain);
  RegisterClass<SafeArea>(r, "SafeArea");
  // Handles the same GameEnd event as GameUI, so a change to that event concerns both classes.
  RegisterClass<RunWatch>(r, "RunWatch").Base<GameBase>().Method("GameEnd", &RunWatch::GameEnd, On(GameEvent::GameEnd));
}


// The fog enumeration is registered here, next to SetSceneRender, rather than with the shared ones
// in RegisterFlow.
void RegisterDecoration(engine::TypeRegistry& r) {
  engine::RegisterEnum<SceneFogMode>();
  RegisterClass<Rotate>(r, "Rotate").Field("angle", &Rotate::angle);
  RegisterClass<BlockRotation>(r, "BlockRotation");
  RegisterClass<WaterMove>(r, "WaterMove").Field("cam", &WaterMove::cam).Field("water_y", &WaterMove::water_y);
  RegisterClass<SceneryTiles>(r, "SceneryTiles")
      .Field("cam", &SceneryTiles::cam)
      .Field("mesh", &SceneryTiles::mesh)
      .Field("materials", &SceneryTiles::materials)
      .Field("tileSize", &SceneryTiles::tileSize)
      .Field("tilesAcross", &SceneryTiles::tilesAcross)
      .Field("height", &SceneryTiles::height);
  RegisterClass<SetSceneRender>(r, "SetSceneRender")
      .Field("skyMaterial", &SetSceneRender::skyMaterial)
      .Field("isFog", &SetSceneRender::isFog)
      .Field("fogColor", &SetSceneRender::fogColor)
      .Field("sceneFogMode", &SetSceneRender::sceneFogMode)
      .Field("linearSrart", &SetSceneRender::linearSrart)
      .Field("linearEnd", &SetSceneRender::linearEnd)
      .Field("exponential_Density", &SetSceneRender::exponential_Density)
      .Field("exponentialSquared_Density", &SetSceneRender::exponentialSquared_Density);
  RegisterClass<Trail>(r, "Trail").Field("target", &Trail::target);
  RegisterClass<SkinPart>(r, "SkinPart")
      .Field("currentClothes", &SkinPart::currentClothes)
      .Field("defaultClothes", &SkinPart::defaultClothes)
      .Method("ResetClothes", &SkinPart::ResetClothes);
}
}  // namespace

// Fills `r` area by area. A class added to the game goes into the function of its area; a new area
// needs its own call here, since the functions above are local to this file and run only through
// this one.
void RegisterGameParts(engine::TypeRegistry& r) {
  RegisterDecoration(r);
  RegisterFlow(r);
  RegisterTrack(r);
  RegisterRunner(r);
  RegisterAudio(r);
  RegisterScreens(r);
}
