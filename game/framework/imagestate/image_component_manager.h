// ImageComponentManager: the single manager of every ImageComponent. Keeps each component
// created so far against its node, holds the state all of them are switched to, and switches
// the enabled ones at once — on request or when the keyboard keys A (Lock) and B (UnLock) go
// down. Those two keys are the framework's own: while any component is placed, the game's
// keys leave A to them (game/input/key_actions.h), so it does not also steer.
//
// Does: reject a second component for a node already listed; keep entries of destroyed nodes
// (they never match a live node). Does not: change a component's held state when broadcasting,
// or reach disabled components.
#pragma once

#include <utility>  // list entries
#include <vector>   // the list

#include "engine/core/object.h"                            // liveness of nodes and components
#include "engine/scene/node.h"                             // list keys
#include "game/framework/imagestate/image_component.h"     // the listed components
#include "game/framework/imagestate/image_state_enums.h"   // states
#include "game/framework/imagestate/state_broadcast.h"     // the switch-all callback list
#include "game/framework/singleton/mono_singleton.h"       // single instance

namespace Vantro::ImageState {

class ImageComponentManager : public Singleton::MonoSingleton<ImageComponentManager> {
public:
  using Entry = std::pair<engine::Ref<engine::Node>, engine::Ref<ImageComponent>>;

  std::vector<Entry> ImageList;
  StateBroadcast ChangeAllState;
  ImageState State = ImageState::None;

  // Lists the pair, then sets the component's NowState to State. Raises std::invalid_argument
  // (nothing changed) when the node is already listed or either is missing.
  void AddList(ImageComponent* component, engine::Node* node);
  // Sets the NowState of the component listed for `node` to the manager's own State; `state`
  // takes no part. Raises std::invalid_argument for a node that is not listed.
  void ChangeComponent(engine::Node* node, ImageState state);
  // The component listed for a live node, else null.
  ImageComponent* Find(const engine::Node* node) const;
  // Whether a listed component still lives on its node (A and B switch something).
  bool Placed() const;

protected:
  void OnFrame() override;
};

}  // namespace Vantro::ImageState
