// `beatskate --analyse FILE`'s reading: the song file decoded a block at a time, as the import
// reads it and within its length limit, and analysed; nothing is written.
#include "game/game_session.h"

#include <exception>  // failures
#include <string>     // sentences

#include "game/songimport/desktop/song_decode.h"  // the formats
#include "game/songimport/desktop/song_source.h"  // the file
#include "game/songimport/song_analysis.h"        // beats, onsets

SongReading GameSession::AnalyseSongFile(const std::filesystem::path& file) {
  SongReading reading;
  try {
    songimport::SongSource source = songimport::SongSource::OpenFile(file);
    const songimport::DecodedSong song = songimport::DecodeSong(source);
    const SongAnalysis a = AnalyseSong(song.mono, song.sampleRate);
    if (!a.refusal.empty()) {
      reading.failure = file.string() + ": " + a.refusal;
      return reading;
    }
    reading.tempoBpm = a.tempoBpm;
    reading.beats = a.beats;
    for (const SongOnset& o : a.onsets) reading.onsets.push_back(o.time);
  } catch (const songimport::SongImportError& e) {
    reading.failure = e.what();  // the sentence names what is wrong
  } catch (const std::exception& e) {
    reading.failure = "the analysis of " + file.string() + " failed: " + e.what();
  }
  return reading;
}
