/*
 * Keeps a list of node and component handles and one shared State. AddList and ChangeComponent
 * apply State to a single component through SetNowState, while OnFrame stores a new State and
 * broadcasts it through ChangeAllState. No method here removes entries, so lookups step over dead
 * handles.
 */
#include "game/framework/imagestate/image_component_manager.h"

#include <stdexcept>  // listing failures
#include <string>     // failure texts

#include "engine/app/runtime.h"  // keyboard
#include "engine/input/input.h"

namespace Vantro::ImageState {

ImageComponent* ImageComponentManager::Find(const engine::Node* node) const {
  // A destroyed node's handle reads null, so without this guard a null argument would match its
  // stale entry.
  if (!node) return nullptr;
  for (const Entry& e : ImageList)
    if (e.first.Get() == node) return e.second.Get();
  return nullptr;
}

bool ImageComponentManager::Placed() const {
  for (const Entry& e : ImageList)
    if (e.first.Get() && e.second.Get()) return true;
  return false;
}

void ImageComponentManager::AddList(ImageComponent* component, engine::Node* node) {
  if (!component || !node) throw std::invalid_argument("ImageComponentManager.AddList: no component or no node");
  for (const Entry& e : ImageList)
    if (e.first.Get() == node)
      throw std::invalid_argument("ImageComponentManager.AddList: node \"" + node->Name() + "\" is listed already");
  ImageList.emplace_back(engine::Ref<engine::Node>(node), engine::Ref<ImageComponent>(component));
  // While State is None, a component still holding None keeps its sprite.
  component->SetNowState(State);
}

void ImageComponentManager::ChangeComponent(engine::Node* node, ImageState /*state*/) {
  ImageComponent* component = Find(node);
  if (!component) {
    const std::string name = node ? node->Name() : std::string("(none)");
    throw std::invalid_argument("ImageComponentManager.ChangeComponent: node \"" + name + "\" is not listed");
  }
  component->SetNowState(State);
}

void ImageComponentManager::OnFrame() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  if (input.KeyPressedThisFrame('A')) {
    // Set before the broadcast, so a component listed during it already takes Lock.
    State = ImageState::Lock;
    ChangeAllState(ImageState::Lock);
  }
  // Not an else: with both keys in one frame, UnLock follows Lock and stays.
  if (input.KeyPressedThisFrame('B')) {
    State = ImageState::UnLock;
    ChangeAllState(ImageState::UnLock);
  }
}

}  // namespace Vantro::ImageState
