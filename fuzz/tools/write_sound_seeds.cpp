// write_sound_seeds: writes the seed files of the sound decoders' fuzz targets, made by the
// tests' own sound fixtures: a short WAV file of every sample format (plain and extensible)
// and short Ogg Vorbis files, mono and stereo.
//
// Usage: write_sound_seeds CORPUS_FOLDER   (writes CORPUS_FOLDER/fuzz_wav and .../fuzz_ogg)
#include <cstdio>      // fopen, fwrite
#include <filesystem>  // folders
#include <string>      // file names and bytes

#include "engine/support/sound_fixtures.h"  // WAV and Ogg bytes

namespace {

bool Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sound_seeds CORPUS_FOLDER\n");
    return 2;
  }
  using testing_support::WavSamples;
  const std::filesystem::path corpus = argv[1];
  const auto mono = testing_support::Tone(440, 8000, 64, 1, 0.5f);
  const auto stereo = testing_support::Tone(440, 8000, 64, 2, 0.5f);
  const struct {
    const char* name;
    WavSamples kind;
  } kinds[] = {{"u8", WavSamples::U8}, {"s16", WavSamples::S16}, {"s24", WavSamples::S24},
               {"s32", WavSamples::S32}, {"f32", WavSamples::F32}};
  bool ok = true;
  for (const auto& k : kinds) {
    ok &= Write(corpus / "fuzz_wav" / (std::string(k.name) + "_mono.wav"), testing_support::WavBytes(mono, 1, 8000, k.kind));
    ok &= Write(corpus / "fuzz_wav" / (std::string(k.name) + "_stereo_extensible.wav"),
                testing_support::WavBytes(stereo, 2, 8000, k.kind, true));
  }
  ok &= Write(corpus / "fuzz_ogg" / "mono.ogg", testing_support::OggBytes(testing_support::Tone(440, 8000, 400, 1, 0.5f), 1, 8000));
  ok &= Write(corpus / "fuzz_ogg" / "stereo.ogg", testing_support::OggBytes(testing_support::Tone(440, 8000, 400, 2, 0.5f), 2, 8000));
  if (!ok) std::fprintf(stderr, "write_sound_seeds: could not write under %s\n", corpus.c_str());
  return ok ? 0 : 1;
}
