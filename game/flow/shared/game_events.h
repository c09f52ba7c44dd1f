// GameEvent: the names of the events the game sends and hears on its event bus
// (framework/event): the runner sends them, the in-game screen and the headless runs' watch
// hear them. Every sender and every handler's registration names its event by one of these
// constants, and nothing else can make a GameEvent, so a misspelt event does not compile; the
// texts are the names the bus carries.
//
// Does not: send or subscribe (GameBase::Dispatch and the handlers' registration do).
#pragma once

#include <string>       // the bus takes its own copy
#include <string_view>  // the names

#include "engine/core/value.h"  // the bus's event name

class GameEvent {
public:
  static const GameEvent GameEnd;     // the run is over (won or failed)
  static const GameEvent GetPrefect;  // a foot took a cube or a diamond: the "perfect" cue
  static const GameEvent AddScore;    // ... and its points
  static const GameEvent Crash;       // a foot met an obstacle: the screen's flash

  constexpr std::string_view Name() const { return name_; }
  // The name as the bus takes it.
  engine::Value ToValue() const { return engine::Value(std::string(name_)); }

private:
  constexpr explicit GameEvent(std::string_view name) : name_(name) {}
  std::string_view name_;
};

inline constexpr GameEvent GameEvent::GameEnd{"GameEnd"};
inline constexpr GameEvent GameEvent::GetPrefect{"GetPrefect"};
inline constexpr GameEvent GameEvent::AddScore{"AddScore"};
inline constexpr GameEvent GameEvent::Crash{"Crash"};
