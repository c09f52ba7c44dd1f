// ImageComponent: swaps the sprite of the image widget on its node according to a named state,
// from a table of state to sprite edited in the interface template.
//
// Does: find its image and register with ImageComponentManager when created (taking the
// manager's current state at once); join the manager's broadcast while enabled; keep the state
// last applied through NowState. Does not: resize the image (ImageSize is only carried), or
// leave the manager's list when destroyed.
#pragma once

#include <memory>  // sprites
#include <vector>  // the state table

#include "engine/scene/behaviour.h"                       // base class
#include "engine/ui/image_widget.h"                       // the switched image
#include "engine/ui/sprite.h"                             // table values
#include "game/framework/imagestate/i_state.h"            // the interface it answers to
#include "game/framework/imagestate/image_state_enums.h"  // states

namespace Vantro::ImageState {

// One row of an image's state table.
struct StateSprite {
  ImageState Key = ImageState::None;
  std::shared_ptr<engine::Sprite> Value;
};

class ImageComponent : public engine::Behaviour, public IState {
public:
  engine::ImageWidget* Image = nullptr;
  // States without a row leave the sprite unchanged; of two rows for one state the first counts.
  std::vector<StateSprite> StateDic;
  Size ImageSize = Size::None;
  bool IsConstant = false;

  ImageState NowState() const { return _nowState; }
  // Applies a state that differs from the held one, then holds it; the same state does nothing.
  void SetNowState(ImageState value);

  // Shows the table's sprite for `state` unless constant or the state has no row. The held state
  // is not changed.
  void ChangeState(ImageState state);
  void ChangeState(ImageState state, Size size) override;
  void CheckState() override {}

  // True once the manager took this component into its list.
  bool Registered() const { return registered_; }

protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  ImageState _nowState = ImageState::None;
  bool registered_ = false;
  bool listening_ = false;
};

}  // namespace Vantro::ImageState
