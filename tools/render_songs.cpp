// Renders the game's songs and effect sounds into an asset folder:
//   render_songs SCORES_FOLDER ASSET_FOLDER
// writes ASSET_FOLDER/Music/BGM/<musicName>.ogg for every score and
// ASSET_FOLDER/Music/SFX/<effect>.ogg for the five effect sounds.
#include <cstdio>      // messages
#include <exception>   // failures
#include <filesystem>  // output folders

#include "game/songimport/desktop/ogg_writer.h"
#include "tools/content/score.h"
#include "tools/content/synth.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_songs SCORES_FOLDER ASSET_FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out / "Music" / "BGM");
    std::filesystem::create_directories(out / "Music" / "SFX");
    for (const content::Score& s : content::LoadScores(argv[1])) {
      content::Audio a = content::RenderSong(s);
      content::WriteOgg(a, out / "Music" / "BGM" / (s.musicName + ".ogg"));
      std::printf("render_songs: %s, %.1f s\n", s.musicName.c_str(), a.Seconds());
    }
    for (const std::string& name : content::EffectNames())
      content::WriteOgg(content::RenderEffect(name), out / "Music" / "SFX" / (name + ".ogg"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_songs: %s\n", e.what());
    return 1;
  }
  return 0;
}
