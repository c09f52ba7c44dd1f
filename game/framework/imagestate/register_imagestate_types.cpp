/*
 * Describes two separate image switchers to the type registry: one driven by an enumeration inside
 * Vantro::ImageState, the other by key text in the global namespace. Both have a type called
 * ImageState, so each gets its own function, where local aliases keep the names apart.
 * RegisterImageStateTypes runs the two in turn on the same registry.
 */
#include "game/framework/imagestate/register_imagestate_types.h"

#include <string>  // key texts

#include "engine/reflect/class_builder.h"                       // registration
#include "engine/reflect/enum_registry.h"                       // enumeration names
#include "game/framework/imagestate/change_state.h"             // text-keyed switcher
#include "game/framework/imagestate/image_component.h"          // state-enumeration framework
#include "game/framework/imagestate/image_component_manager.h"
#include "game/framework/imagestate/image_state_enums.h"
#include "game/framework/imagestate/image_state_record.h"
#include "game/framework/imagestate/state_image_manager.h"

namespace {
using engine::RegisterClass;
// The same prefix appears in the EnumInfo names of the two enumerations, so classes and
// enumerations share one namespace text.
const char* const kImageState = "Vantro.ImageState";

void RegisterStateEnumeration(engine::TypeRegistry& r) {
  using Vantro::ImageState::ImageComponent;
  using Vantro::ImageState::ImageComponentManager;
  using Vantro::ImageState::Size;
  using Vantro::ImageState::StateSprite;
  using State = Vantro::ImageState::ImageState;  // the enumeration, not the record
  engine::RegisterEnum<State>();
  engine::RegisterEnum<Size>();
  RegisterClass<StateSprite>(r, "StateSprite", kImageState).Field("Key", &StateSprite::Key).Field("Value", &StateSprite::Value);
  // ChangeState has two overloads, so its bare address is ambiguous; each cast picks one
  // signature. Both are registered under the same name and differ only in their parameters.
  RegisterClass<ImageComponent>(r, "ImageComponent", kImageState)
      .Field("Image", &ImageComponent::Image)
      .Field("StateDic", &ImageComponent::StateDic)
      .Field("ImageSize", &ImageComponent::ImageSize)
      .Field("IsConstant", &ImageComponent::IsConstant)
      .Method("ChangeState", static_cast<void (ImageComponent::*)(State)>(&ImageComponent::ChangeState))
      .Method("ChangeState", static_cast<void (ImageComponent::*)(State, Size)>(&ImageComponent::ChangeState))
      .Method("CheckState", &ImageComponent::CheckState);
  // Of the data members only State is registered; ImageList and ChangeAllState are reachable from
  // C++ alone.
  RegisterClass<ImageComponentManager>(r, "ImageComponentManager", kImageState)
      .Field("State", &ImageComponentManager::State)
      .Method("AddList", &ImageComponentManager::AddList)
      .Method("ChangeComponent", &ImageComponentManager::ChangeComponent);
}

// Here the unqualified ImageState is the global record with an image and its candidate sprites,
// not the enumeration, and these classes are registered without a namespace text.
void RegisterTextKeyed(engine::TypeRegistry& r) {
  RegisterClass<ImageItem>(r, "ImageItem").Field("Sprites", &ImageItem::Sprites).Field("Type", &ImageItem::Type);
  RegisterClass<ImageState>(r, "ImageState")
      .Field("Image", &ImageState::Image)
      .Field("Size", &ImageState::Size)
      .Field("Sprites", &ImageState::Sprites);
  RegisterClass<ChangeState>(r, "ChangeState")
      .Method("Changestate", static_cast<void (ChangeState::*)()>(&ChangeState::Changestate))
      .Method("Changestate", static_cast<void (ChangeState::*)(const std::string&)>(&ChangeState::Changestate));
  // Changestate is not registered again for this class. The base entry's member pointer calls it
  // virtually, so the text form still reaches the override here and ends in SwitchImage.
  RegisterClass<StateImageManager>(r, "StateImageManager")
      .Base<ChangeState>()
      .Field("imageStates", &StateImageManager::imageStates)
      .Method("SwitchImage", &StateImageManager::SwitchImage);
}
}  // namespace

void RegisterImageStateTypes(engine::TypeRegistry& registry) {
  RegisterStateEnumeration(registry);
  RegisterTextKeyed(registry);
}
