// Song analysis: finds the tempo, the beats, the note onsets and the loud and quiet sections of
// a recording, from its mono samples. It runs once, when a song is imported (never per frame),
// and knows nothing of levels: the level writer turns what it finds into road and cubes.
// It refuses a recording that is silent or has no steady beat, saying why in one sentence.
#pragma once

#include <cstddef>     // work per step
#include <functional>  // progress
#include <memory>      // the analyser's state
#include <span>        // samples
#include <string>      // refusal
#include <vector>      // beats, onsets, sections

// A note or hit starting: when, how strong (0..1, relative to the song's strongest) and how
// high it sounds (0..1, the brightness of its spectrum: low for bass and kick, high for
// cymbals and high melody), which the level writer uses to move the lanes.
struct SongOnset {
  double time = 0;
  float strength = 0;
  float pitch = 0;
};

// A stretch of the song with one character: its loudness and onset density, 0..1 relative to
// the song's loudest and busiest stretches.
struct SongSection {
  double start = 0;
  double end = 0;
  float loudness = 0;
  float density = 0;
};

struct SongAnalysis {
  double duration = 0;  // seconds
  double tempoBpm = 0;  // the beat the beats follow
  std::vector<double> beats;          // seconds, ascending
  std::vector<SongOnset> onsets;      // ascending by time
  std::vector<SongSection> sections;  // ascending, covering 0..duration without gaps
  std::string refusal;  // non-empty: why the song cannot be used (silent, no steady beat)
};

// Called now and then with the stage in progress ("onsets", "tempo", "beats", "sections")
// and how far the whole analysis is, 0..1.
using AnalysisProgress = std::function<void(const char* stage, float fraction)>;

// Analyses `mono` samples at `sampleRate` Hz.
SongAnalysis AnalyseSong(std::span<const float> mono, int sampleRate,
                         const AnalysisProgress& progress = {});

struct AnalysisConstants;

// The analysis a step at a time, for a caller that spreads it over its own frames (the browser
// page, whose frames must stay short): each Advance does one step, at most `frames` frames of
// the spectral pass (about 100 a second of song) or one of the steps after it. What Take
// answers is AnalyseSong's, bit for bit, however the work was cut. Reads the caller's
// samples, which must outlive the analyser.
class SongAnalyser {
public:
  SongAnalyser(std::span<const float> mono, int sampleRate);
  SongAnalyser(std::span<const float> mono, int sampleRate, const AnalysisConstants& constants);
  ~SongAnalyser();
  SongAnalyser(const SongAnalyser&) = delete;
  SongAnalyser& operator=(const SongAnalyser&) = delete;

  // Does the next step; true when the analysis is done.
  bool Advance(std::size_t frames);
  bool Done() const;
  // The step in progress ("onsets", "tempo", "beats", "sections") and how far the whole
  // analysis is, 0..1.
  const char* Stage() const;
  float Fraction() const;
  // The analysis, once Done; the analyser is spent.
  SongAnalysis Take();

private:
  struct State;
  std::unique_ptr<State> s_;
};
