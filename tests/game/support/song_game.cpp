/*
 * Computes a song's analysis by arithmetic, with no audio involved, starts a session on given
 * folders, and reads card titles back from the live song list.
 */
#include "game/support/song_game.h"

#include "engine/scene/node.h"        // the list's cards
#include "game/ui/game_music_ui.h"    // the song list
#include "game/ui/music_card.h"       // its cards
#include "game/ui/ui_manager.h"       // finding it
#include "game/support/song_files.h"  // the game's folders

namespace testing_support {

SongAnalysis KnownAnalysis(double bpm, double seconds, double firstBeat) {
  SongAnalysis a;
  a.duration = seconds;
  a.tempoBpm = bpm;
  const int notes[8] = {0, 3, 7, 5, 10, 7, 3, 5};
  int n = 0;
  // `seconds` is exclusive, and `bpm` must be positive or `t` would never reach it.
  for (double t = firstBeat; t < seconds; t += 60.0 / bpm, ++n) {
    a.beats.push_back(t);
    // Even beats are strong and step through `notes`, repeating every 16 beats: n = 8 takes
    // notes[4] = 10, giving 0.3 + 0.5 = 0.8.
    a.onsets.push_back({t, n % 2 ? 0.5f : 1.0f, n % 2 ? 0.2f : 0.3f + notes[(n / 2) % 8] / 20.0f});
  }
  a.sections.push_back({0, seconds / 2, 0.4f, 0.5f});
  a.sections.push_back({seconds / 2, seconds, 0.9f, 0.7f});
  return a;
}

GameOn::GameOn(const std::filesystem::path& data) {
  SessionConfig c;
  c.runtime.paths = GamePaths(data);
  session_ = std::make_unique<GameSession>(c);
}

GameOn::~GameOn() = default;

std::vector<std::string> SongListTitles() {
  std::vector<std::string> out;
  // Destroyed children can still be listed, so they are skipped; a card without info yields "?"
  // and keeps its place.
  for (const auto& child : UIManager::ins()->GetUI<GameMusicUI>()->content->Children())
    if (MusicCard* card = child->IsDestroyed() ? nullptr : child->GetBehaviour<MusicCard>())
      out.push_back(card->_info ? card->_info->songName : "?");
  return out;
}

}  // namespace testing_support
