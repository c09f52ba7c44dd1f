/*
 * Fills two registries: one gets the interface classes with their fields, the other the loaders
 * that turn file bytes into fonts and sprites. UiRect and Graphic are described here, the other
 * classes by their own static Register.
 */
#include "engine/ui/ui_types.h"

#include <memory>  // loaded assets

#include "engine/reflect/class_builder.h"  // registration
#include "engine/resources/asset_kinds.h"  // loaders
#include "engine/ui/button.h"              // registered classes
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/scroll_area.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_widget.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/vertical_list.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  // The strings are the names templates use for the class and its fields, so renaming one breaks
  // the templates that name it.
  RegisterClass<UiRect>(registry, "UiRect", "Engine.UI")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("size", &UiRect::size);
  RegisterClass<Graphic>(registry, "Graphic", "Engine.UI").Field("colour", &Graphic::colour);
  ImageWidget::Register(registry);
  TextWidget::Register(registry);
  Button::Register(registry);
  VerticalList::Register(registry);
  ScrollArea::Register(registry);
  Canvas::Register(registry);
}

void RegisterUiAssetKinds(AssetKinds& kinds) {
  // Font is built straight from the bytes, while Sprite goes through its PNG reader.
  kinds.Register<Font>("font", {".ttf"}, [](const AssetSource& s) { return std::make_shared<Font>(s.bytes); });
  kinds.Register<Sprite>("sprite", {".png"}, [](const AssetSource& s) { return Sprite::FromPng(s.bytes); });
}

}  // namespace engine
