// The game test program registers the game's own classes first (priority 0).
#include "game/game_session.h"      // the game's catalogue
#include "support/fixture_types.h"  // registration hook

namespace {
const bool registeredGameTypes = testing_support::AddRegistration(0, GameSession::RegisterGameTypes);
}  // namespace
