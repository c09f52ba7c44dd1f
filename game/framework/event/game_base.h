// GameBase: the base behaviour of track pieces, cubes, the runner, the screens and the song
// card. When created it subscribes its class's marked handlers; Dispatch sends an event by name
// to every subscriber of that name, whatever the sender's class.
#pragma once

#include <vector>  // arguments

#include "engine/core/value.h"                     // event names
#include "engine/scene/behaviour.h"                // base
#include "game/framework/event/event_listener.h"   // subscription walk

class GameBase : public engine::Behaviour {
protected:
  // The subscription; no derived class replaces it.
  void OnCreate() final;
  void Dispatch(const engine::Value& name, const std::vector<engine::Value>& args = {});

private:
  Vantro::Event::EventListener _eventListener;
};
