#include "app/analyse_command.h"

#include <cstdio>     // the lines
#include <exception>  // failures
#include <string>     // arguments

#include "game/songimport/song_analysis.h"
#include "game/songimport/desktop/song_decode.h"
#include "game/songimport/desktop/song_source.h"

bool IsAnalyseCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--analyse") return true;
  return false;
}

int AnalyseCommand(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--analyse") {
    std::fprintf(stderr, "usage: beatskate --analyse FILE\n");
    return 2;
  }
  const std::string file = argv[2];
  try {
    // Read a block at a time, as the import does, within the import's length limit.
    songimport::SongSource source = songimport::SongSource::OpenFile(file);
    const songimport::DecodedSong song = songimport::DecodeSong(source);
    const SongAnalysis a = AnalyseSong(song.mono, song.sampleRate);
    if (!a.refusal.empty()) {
      std::fprintf(stderr, "beatskate: %s: %s\n", file.c_str(), a.refusal.c_str());
      return 1;
    }
    std::printf("tempo %.2f\n", a.tempoBpm);
    for (double b : a.beats) std::printf("beat %.4f\n", b);
    for (const SongOnset& o : a.onsets) std::printf("onset %.4f\n", o.time);
    return 0;
  } catch (const songimport::SongImportError& e) {
    std::fprintf(stderr, "beatskate: %s\n", e.what());  // the sentence names what is wrong
  } catch (const std::exception& e) {
    std::fprintf(stderr, "beatskate: the analysis of %s failed: %s\n", file.c_str(), e.what());
  }
  return 1;
}
