// A song score: the one source from which the song is rendered and the level's tables are
// written, so the track keeps to the music it was made from.
//
// A score has a tempo, a key, reusable melody motifs and a list of sections. Each section says
// which parts play (drum pattern, bass pattern, melody motif, pad chords) and what the track does
// meanwhile (pieces by beats, colour theme, pickups, obstacles, a speed-up). Scores are JSON files
// under tools/scores/; LoadScore raises ScoreError naming the file and the field at fault.
#pragma once

#include <filesystem>  // score files
#include <map>         // motifs by name
#include <stdexcept>   // ScoreError
#include <string>      // names
#include <vector>      // sections, notes

namespace content {

struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One melody note of a motif: when (beats from the motif's start), which scale degree (0 is the
// key's root; 7 the octave above), how long (beats).
struct MotifNote {
  double beat = 0;
  int degree = 0;
  double beats = 1;
};

struct Motif {
  double lengthBeats = 8;  // the motif repeats every this many beats
  std::vector<MotifNote> notes;
};

// One track piece of a section: its kind (a row of the piece-kind table) and how many beats of
// the section's plan it covers.
struct PieceStep {
  std::string kind;
  double beats = 0;
};

struct Section {
  std::string name;
  int bars = 4;
  std::vector<int> chords{0};  // a scale degree per bar, repeated; never empty
  std::string drums = "none";  // none | pulse | four | break | drive
  std::string bass = "none";   // none | roots | octaves | sync
  std::string lead;            // motif name, or empty
  bool pad = false;
  int theme = 0;               // colour theme of the section's pieces, an index into the score's palette
  std::vector<PieceStep> pieces;
  std::string pickups = "none";  // none | melody | beats
  bool obstacles = false;
  bool speedup = false;        // the section's first straight piece is a speed-up piece
};

struct Score {
  int level = 0;
  std::string musicName;  // the song's clip, "Music/BGM/" + musicName
  std::string roadName;   // the road table's file name
  std::string songName;   // the cube table's file name, the song card's title
  double bpm = 120;
  int root = 57;          // MIDI note of the key's root
  std::string scale = "minor";
  double speed = 10;      // ground speed of the level, world units per second
  unsigned seed = 1;
  std::map<std::string, Motif> motifs;
  std::vector<Section> sections;
  // The level's own colour themes: theme numbers of the track settings (tools/content/
  // palettes.h), which a section's `theme` picks from.
  std::vector<int> palette{0, 1, 2, 3};

  static constexpr int BeatsPerBar = 4;
  double BeatSeconds() const { return 60.0 / bpm; }
  double LengthBeats() const;
  double LengthSeconds() const { return LengthBeats() * BeatSeconds(); }
  // Start of a section in beats.
  double SectionStartBeat(std::size_t section) const;
  // The track settings' theme of a section's pieces.
  int ThemeOf(const Section& section) const { return palette.at(static_cast<std::size_t>(section.theme)); }
  // MIDI note of a scale degree (degrees beyond 6 climb octaves, negative ones descend).
  int Midi(int degree) const;
};

Score LoadScore(const std::filesystem::path& file);
// Every *.json under `folder`, loaded and ordered by level.
std::vector<Score> LoadScores(const std::filesystem::path& folder);

}  // namespace content
