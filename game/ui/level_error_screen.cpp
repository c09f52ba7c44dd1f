#include "game/ui/level_error_screen.h"

#include <utility>  // moving the call

#include "engine/scene/node.h"      // the canvas node
#include "engine/ui/error_screen.h" // the screen
#include "game/platform/platform_util.h" // whether to name the key
#include "game/ui/ui_manager.h"     // the interface canvas

namespace LevelErrorScreen {

engine::Node* Show(const std::string& why, int32_t backTo, std::function<void()> back) {
  UIManager* ui = UIManager::ins();
  engine::ErrorScreenButton button;
  button.label = "Back";
  button.hint = PlatformUtil::getInstance()->hasKeyboard() ? "Esc goes back too." : "";
  button.colour = engine::Colour(0.2f, 0.55f, 0.85f, 1.0f);
  button.press = std::move(back);
  return engine::ShowErrorScreen(ui->GetScene(), Title, why + "\n\nBack goes to level " + std::to_string(backTo) + ".",
                                 std::move(button), ui->GetNode());
}

}  // namespace LevelErrorScreen
