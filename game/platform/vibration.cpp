#include "game/platform/vibration.h"

#include "game/data/player_settings.h"     // whether vibration is on
#include "game/platform/platform_util.h"   // the phone

void VibrateIfWanted() {
  if (PlayerSettings::Current().vibration) PlatformUtil::getInstance()->vibrate();
}
