/*
 * Swaps the sprite of the image on the same node when a state arrives, through SetNowState, a
 * direct ChangeState or the manager's broadcast. OnCreate finds the image and registers with the
 * manager. OnEnable joins the broadcast only after that, and OnDisable leaves it.
 */
#include "game/framework/imagestate/image_component.h"

#include <algorithm>  // table lookup

#include "engine/scene/node.h"                                   // the image on the node
#include "game/framework/imagestate/image_component_manager.h"  // registration, broadcast

namespace Vantro::ImageState {

// Records the state as well as applying it; ChangeState, which the broadcast calls, leaves
// _nowState alone.
void ImageComponent::SetNowState(ImageState value) {
  if (value == _nowState) return;
  ChangeState(value);
  _nowState = value;
}

void ImageComponent::ChangeState(ImageState state) {
  if (IsConstant || !Image) return;
  const auto row = std::find_if(StateDic.begin(), StateDic.end(), [&](const StateSprite& s) { return s.Key == state; });
  // A state without a row keeps the current sprite.
  if (row != StateDic.end()) Image->sprite = row->Value;
}

void ImageComponent::ChangeState(ImageState state, Size /*size*/) { ChangeState(state); }

void ImageComponent::OnCreate() {
  Image = GetNode()->GetBehaviour<engine::ImageWidget>();
  ImageComponentManager::ins()->AddList(this, GetNode());  // raises for a node listed already
  // Reached only if AddList did not raise; OnEnable subscribes nothing until this is set.
  registered_ = true;
}

void ImageComponent::OnEnable() {
  if (!registered_ || listening_) return;
  ImageComponentManager::ins()->ChangeAllState.Add(this, [this](ImageState s) { ChangeState(s); });
  listening_ = true;
}

void ImageComponent::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  // `this` is the key given to Add in OnEnable; without a manager there is nothing to leave.
  if (auto* manager = ImageComponentManager::ins()) manager->ChangeAllState.Remove(this);
}

}  // namespace Vantro::ImageState
