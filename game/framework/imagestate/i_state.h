// IState: what a state-switched image answers to — take a state (with a size setting that is
// ignored), and a check that does nothing.
#pragma once

#include "game/framework/imagestate/image_state_enums.h"  // states, sizes

namespace Vantro::ImageState {

class IState {
public:
  virtual ~IState() = default;
  virtual void ChangeState(ImageState state, Size size) = 0;
  virtual void CheckState() = 0;
};

}  // namespace Vantro::ImageState
