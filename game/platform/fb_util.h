// FBUtil: starts the social-network SDK on its first frame and logs when it has finished.
// Nothing waits for it and nothing reads its outcome; the log shows it.
#pragma once

#include "engine/scene/behaviour.h"  // base

class FBUtil : public engine::Behaviour {
protected:
  void OnFirstFrame() override;

private:
  void OnInitComplete();
};
