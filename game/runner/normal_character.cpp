#include "game/runner/normal_character.h"

#include <cmath>  // a practice start's heading

#include "engine/anim/anim_controller.h"             // sway and layers
#include "engine/app/runtime.h"                      // the frame, its time
#include "engine/physics/collider.h"                 // contacts
#include "engine/render/trail_renderer.h"            // foot trails
#include "engine/scene/node.h"                       // poses
#include "game/audio/music_manager.h"                // pickup sounds, the song as heard
#include "game/audio/song_offset.h"                  // the player's offset
#include "game/flow/game_manager.h"                  // win and fail
#include "game/flow/shared/game_events.h"             // what the screens hear
#include "game/framework/singleton/debug_setting.h"  // invincibility
#include "game/input/input_actions.h"                // steering
#include "game/data/player_settings.h"              // reduced motion
#include "game/platform/vibration.h"                 // vibration, if the player wants it
#include "game/runner/camera_manager.h"              // the crash's shake
#include "game/runner/collider_event.h"              // feet
#include "game/runner/particle_manager.h"            // bursts
#include "game/runner/runner_shadow.h"               // the shadow and the landing mark
#include "game/track/game_object_manager.h"          // pieces
#include "game/track/road_base.h"                    // pieces
#include "game/track/track_math.h"                   // a practice start's heading in degrees

namespace {
GameObjectManager* World() { return GameObjectManager::ins(); }
const glm::vec3 kBurstLift{0.0f, 0.125f, 0.0f};
constexpr float kConfettiHeight = 1.4f, kConfettiAhead = 0.4f;
}  // namespace

void NormalCharacter::Init(int32_t i) {
  CharacterBase::Init(i);
  // Init adds one subscription per foot, so a second call on the same runner would handle each
  // contact twice.
  auto forward = [this](engine::Collider& other) { ColliderOther(other); };
  if (Root_L) Root_L->action.push_back(forward);
  if (Root_R) Root_R->action.push_back(forward);
  StateInit();
}

void NormalCharacter::StateInit() {
  index = 0;
  addTime = 0.0f;
  aniStep = 0.0f;
  GetNode()->SetPosition({0, 0, 0});
  GetNode()->SetEulerAngles({0, 0, 0});
  if (PlayerObj) {
    PlayerObj->SetPosition({0, 0, 0});
    PlayerObj->SetEulerAngles({0, 0, 0});
  }
  MoveType = CharacterMoveType::Stay;
  SenseWithFeet(true);
  crash.Reset();
  GetScene().SetHeld(false);  // a run left while held holds nothing after it
  AniInit();
  // The feet jumped back to the start: their next contact sweep starts where they are then,
  // not at the fail point, so nothing between the two is collected.
  for (ColliderEvent* foot : {Root_L, Root_R})
    if (foot) foot->RestartSweep();
}

void NormalCharacter::AniInit() {
  if (!Ani()) return;
  Ani()->Play("null", 1);
  Ani()->Play("null", 3);
}

void NormalCharacter::StartMove() { Start(0.0); }

void NormalCharacter::StartMoveFrom(int32_t piece, double songSeconds) {
  StandOn(piece);
  Start(songSeconds);
}

void NormalCharacter::StandOn(int32_t piece) {
  RoadBase* road = World()->Road(static_cast<std::size_t>(piece));
  if (road && road->RoadStart) {
    index = piece;
    addTime = 0.0f;
    // Facing along the piece: its start node's forward direction, turned about the vertical.
    const glm::vec3 ahead = road->RoadStart->Forward();
    const float yaw = std::atan2(ahead.x, ahead.z) / TrackMath::DegToRad;
    GetNode()->SetPosition(road->RoadStart->Position());
    GetNode()->SetEulerAngles({0.0f, yaw, 0.0f});
    for (ColliderEvent* foot : {Root_L, Root_R})
      if (foot) foot->RestartSweep();
    // Standing on a pickup before the run collects nothing: the feet sense again at the run's
    // start, and take what they stand on then.
    if (MoveType != CharacterMoveType::Move) SenseWithFeet(false);
  }
}

void NormalCharacter::SenseWithFeet(bool on) {
  for (ColliderEvent* foot : {Root_L, Root_R})
    if (foot)
      if (auto* c = foot->GetNode()->GetBehaviour<engine::Collider>()) c->SetEnabled(on);
}

void NormalCharacter::Start(double songSeconds) {
  MoveType = CharacterMoveType::Move;
  SenseWithFeet(true);
  // A finger already down steers only by what it moves from now on: not by this frame's drag.
  steerFrom_ = engine::Runtime::Current().Clock().frameCount + 1;
  songClock.Reset(SongOffset::LoadMs(engine::Runtime::Current().Prefs()) / 1000.0, songSeconds);
  goOn_ = false;
  ++runCount_;
  if (RoadBase* road = World()->Road(static_cast<std::size_t>(index))) road->Enter();
  SetTrailEnable(true);
}

void NormalCharacter::SetTrailEnable(bool enabled) {
  for (engine::TrailRenderer* trail : {Trail_L, Trail_R})
    if (trail) trail->SetEnabled(enabled);
  for (engine::TrailRenderer* trail : {Trail_L, Trail_R})
    if (trail) trail->Clear();
}

void NormalCharacter::OnFirstFrame() { engine::Runtime::Current().GetInput().multiTouchEnabled = false; }

void NormalCharacter::OnFrame() {
  const float dt = engine::Runtime::Current().Clock().deltaTime;
  PlaySkating(0.0f);
  switch (MoveType) {
    case CharacterMoveType::Move:
      if (goOn_) {
        goOn_ = false;
        songClock.Hold(false);
        GetScene().SetHeld(false);
        MusicManager::ins()->ResumeAll();
      }
      Move(songClock.Step(dt, MusicManager::ins()->Song()));
      ControlAni(!songClock.Held());
      break;
    case CharacterMoveType::Fail: CharacterFail(dt); break;
    case CharacterMoveType::Win: CharacterWin(); break;
    case CharacterMoveType::Stay: break;
  }
  if (Shadow) Shadow->Place(MoveType, static_cast<std::size_t>(index), aniStep, *GetNode());
}

void NormalCharacter::Move(float dt) {
  GameObjectManager* world = World();
  const std::size_t count = world->RoadList->size();
  RoadBase* road = world->Road(static_cast<std::size_t>(index));
  if (!road) return;
  addTime += dt;
  road->Move(dt);
  while (addTime >= road->Duration()) {
    const float carry = addTime - road->Duration();
    road->Exit();
    ++index;
    addTime = carry;
    if (static_cast<std::size_t>(index) + 1 < count) {
      road = world->Road(static_cast<std::size_t>(index));
      road->Enter();
      if (carry > 0.0f) road->Move(carry);
    } else {
      SetState(CharacterMoveType::Win);
      Dispatch(GameEvent::GameEnd.ToValue());
      return;
    }
  }
}

void NormalCharacter::ControlAni(bool steering) {
  engine::Runtime& runtime = engine::Runtime::Current();
  const SteerAction steer = ReadActions(runtime).steer;
  PlaySkating(aniStep);
  if (steer.began) PlaySkating(aniStep);
  if (steer.held) {
    if (steering && runtime.Clock().frameCount >= steerFrom_) aniStep += SwayChange(steer, runtime.Clock().deltaTime, aniStep);
    if (aniStep >= 1.0f) aniStep = 1.0f;
    else if (aniStep <= 0.0f) aniStep = 0.0f;
    PlaySkating(aniStep);
  }
}

void NormalCharacter::HoldRun() {
  // Drops a resume still waiting for the next step, which would otherwise undo this hold.
  goOn_ = false;
  songClock.Hold(true);
  GetScene().SetHeld(true);
  MusicManager::ins()->PauseAll();
}

void NormalCharacter::GoOn() { goOn_ = true; }

void NormalCharacter::SetState(CharacterMoveType type) {
  MoveType = type;
  if (type == CharacterMoveType::Win) {
    GameManager::ins()->GameWin();
    if (Ani()) Ani()->Play("gameEnd", 3);
    // Confetti over the arms-up pose, a little ahead of it.
    engine::Node* root = GetNode();
    ParticleManager::ins()->SpawnWinEffect(root->Position() + root->Up() * kConfettiHeight + root->Forward() * kConfettiAhead);
  }
}

// Runs every frame while the state lasts, so it must stay harmless to repeat.
void NormalCharacter::CharacterWin() {
  PlaySkating(aniStep);
  SetTrailEnable(false);
  if (SpeedUpEffect) SpeedUpEffect->SetShown(false);
}

void NormalCharacter::CharacterFail(float dt) {
  CharacterWin();
  if (!crash.Running()) return;
  const bool panelWasDue = crash.PanelDue();
  crash.Step(dt);
  // Knocked back along the track and tipped over backwards about the feet.
  if (PlayerObj) {
    PlayerObj->SetLocalPosition({0.0f, 0.0f, -crash.KnockBack()});
    const glm::vec3 turn = PlayerObj->LocalEulerAngles();
    PlayerObj->SetLocalEulerAngles({-crash.Fall(), turn.y, turn.z});
  }
  CameraManager::ins()->SetShake(crash.Shake());
  if (crash.PanelDue() && !panelWasDue) GameManager::ins()->GameFail();
}

void NormalCharacter::ColliderOther(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (node->CompareTag("short") || node->CompareTag("diamond")) {
    // A crashed run collects nothing: the knock-back sweeps the feet back over the track.
    if (MoveType == CharacterMoveType::Fail) return;
    const bool diamond = node->CompareTag("diamond");
    node->SetShown(false);
    if (diamond) ParticleManager::ins()->SpawnDiamondEffect(node->Position() + kBurstLift);
    else ParticleManager::ins()->SpawnCubeEffect(node->Position() + kBurstLift);
    MusicManager::ins()->MusicPlay(diamond ? MusicType::GetDiamond : MusicType::Get, false);
    VibrateIfWanted();
    Dispatch(GameEvent::GetPrefect.ToValue());
    Dispatch(GameEvent::AddScore.ToValue());
  } else if (node->CompareTag("dead")) {
    auto debug = DebugSetting::ins();
    if (debug && debug->IsOpenDebug && debug->IsInvincible) return;
    // A run already ended (failed, or won: the feet can still meet one on the last piece)
    // takes no obstacle.
    if (MoveType == CharacterMoveType::Fail || MoveType == CharacterMoveType::Win) return;
    // The fail screen waits for the crash's reaction (CharacterFail); the song stops now.
    MusicManager::ins()->MusicStop(MusicManager::ins()->BGM);
    VibrateIfWanted();
    SetState(CharacterMoveType::Fail);
    crash.Start(PlayerSettings::Current().reducedMotion);
    Dispatch(GameEvent::GameEnd.ToValue());
    Dispatch(GameEvent::Crash.ToValue());
  }
}

void NormalCharacter::PlaySkating(float normalizedTime) {
  if (Ani()) Ani()->Play("skating", 0, normalizedTime);
}
