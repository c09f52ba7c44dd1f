// Vibration: the game's short vibration of the phone (a pickup caught, an obstacle hit), made
// only while the player has vibration on (game/data/player_settings.h); off, the platform is
// not called at all.
#pragma once

// Vibrates through the platform's bridge unless the player turned vibration off.
void VibrateIfWanted();
