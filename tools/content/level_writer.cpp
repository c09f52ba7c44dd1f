/*
 * Turns a score into a level by filling one LevelLayout: LayPieces lays the road section by
 * section, then LayScoreCubes hands over the pickups, and WriteLevel returns the result. Both
 * steps convert beats to milliseconds with the score's beat length. The table functions stand
 * apart: each joins a header and one line per record, both made by TableLoading from the record
 * type.
 */
#include "tools/content/level_writer.h"

#include <algorithm>  // clamp, sort
#include <cmath>      // lround, floor

#include "game/data/table_records.h"  // the tables' records and columns

namespace content {
namespace {

void LayPieces(LevelLayout& L, const Score& s) {
  const double beatMs = s.BeatSeconds() * 1000.0;
  double nominal = 0;
  for (std::size_t si = 0; si < s.sections.size(); ++si) {
    const Section& sec = s.sections[si];
    bool speedupLaid = false;
    for (std::size_t k = 0; k < sec.pieces.size(); ++k) {
      const PieceStep& step = sec.pieces[k];
      std::string where = "section " + sec.name + ", piece " + std::to_string(k) + " (" +
                          step.kind + ")";
      const PieceKind* kind = FindPieceKind(step.kind);
      // The lines below dereference kind, so they rely on Fail not returning.
      if (!kind) L.Fail(where, "no piece kind of that name");
      if (step.beats <= 0) L.Fail(where, "a positive number of beats is expected");
      nominal += step.beats;
      // Only the first straight piece of a speed-up section carries the marker; a section with no
      // straight piece gets none.
      const bool speedup = sec.speedup && !speedupLaid && kind->motion == PieceMotion::Straight;
      speedupLaid = speedupLaid || speedup;
      // The end time is rounded from the running beat total, so rounding errors do not pile up. At
      // 130 beats a minute, one-beat pieces end at 462, 923 and 1385 ms; adding rounded lengths
      // would give 1386.
      L.AddPiece(*kind, int(std::lround(nominal * beatMs)), s.ThemeOf(sec), speedup, where);
    }
    const int cursor = L.End();
    // Also asked for the index after the last section, which must give the song's end. Both sides
    // are whole milliseconds, so the match has to be exact.
    int sectionEnd = int(std::lround(s.SectionStartBeat(si + 1) * beatMs));
    if (cursor != sectionEnd)
      L.Fail("section " + sec.name,
             "the pieces cover " + std::to_string(cursor) + " ms but the section ends at " +
                 std::to_string(sectionEnd) + " ms (end a section on a stretched piece and " +
                 "let its beats add up to the section's)");
  }
  L.AddLastPiece(s.ThemeOf(s.sections.back()), "the last section");
}

// Candidate pickups of a section, as (beat from the song's start, location).
std::vector<std::pair<double, double>> Candidates(const Score& s, std::size_t si) {
  const Section& sec = s.sections[si];
  const double start = s.SectionStartBeat(si);
  const double beats = sec.bars * Score::BeatsPerBar;
  std::vector<std::pair<double, double>> out;
  // Degree 3 is the middle of the road and each degree moves half a unit: 5 gives 1, while 9 would
  // give 3 and is held at 2.
  auto lane = [](int degree) { return std::clamp((degree - 3) * 0.5, -2.0, 2.0); };
  if (sec.pickups == "melody") {
    const Motif& m = s.motifs.at(sec.lead);
    // Repeats the motif to fill the section, so lengthBeats must be positive or the loop never
    // ends. In a section of 8 beats a 6-beat motif starts again at 6 and keeps only its notes
    // before beat 2.
    for (double off = 0; off < beats; off += m.lengthBeats)
      for (const MotifNote& n : m.notes)
        if (off + n.beat < beats) out.push_back({start + off + n.beat, lane(n.degree)});
  } else if (sec.pickups == "beats") {
    for (int b = 0; b < int(beats); ++b) {
      // One chord a bar, starting over when the bars outnumber the chords; the list must not be
      // empty. Beats then alternate left and right of the chord's lane, so degree 3 gives -0.5,
      // 0.5, -0.5.
      int chord = sec.chords[std::size_t(b / Score::BeatsPerBar) % sec.chords.size()];
      double loc = lane(chord) + (b % 2 ? 0.5 : -0.5);
      out.push_back({start + b, std::clamp(loc, -2.0, 2.0)});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The score's candidate pickups in time order, with the sections that ask for obstacles.
void LayScoreCubes(LevelLayout& L, const Score& s) {
  const double beatMs = s.BeatSeconds() * 1000.0;
  std::vector<PlannedPickup> candidates;
  std::vector<bool> obstacles;
  for (std::size_t si = 0; si < s.sections.size(); ++si) {
    obstacles.push_back(s.sections[si].obstacles);
    // The last field is the bar counted from the song's start; the tiny addition keeps a beat that
    // rounding left just under a bar line in the bar it opens.
    for (auto [beat, location] : Candidates(s, si))
      candidates.push_back({beat * beatMs, location, si, int(std::floor(beat / Score::BeatsPerBar + 1e-9))});
  }
  L.LayCubes(candidates, obstacles, 0);
}

}  // namespace

WrittenLevel WriteLevel(const Score& score) {
  LevelLayout L("level " + std::to_string(score.level) + " (" + score.songName + ")", score.BeatSeconds() * 1000.0,
                score.speed);
  LayPieces(L, score);
  LayScoreCubes(L, score);
  return L.Level();
}

std::string LevelDataCsv(const std::vector<Score>& scores) {
  std::string out = TableLoading::CsvHeader<LevelInfo>();
  for (const Score& s : scores) {
    LevelInfo row;
    row.level = s.level;
    row.roadName = s.roadName;
    row.songName = s.songName;
    row.musicName = s.musicName;
    out += TableLoading::CsvLine(row);
  }
  return out;
}

std::string RoadGameObjectDataCsv() {
  std::string out = TableLoading::CsvHeader<RoadGameObjectInfo>();
  for (const PieceKind& k : PieceKinds()) {
    RoadGameObjectInfo row;
    row.type = k.type;
    row.gameobjectname = k.gameobjectname;
    row.curvetype = k.curvetype;
    row.radius = k.radius;
    row.euler = k.euler;
    out += TableLoading::CsvLine(row);
  }
  return out;
}

std::string CharacterDataCsv() {
  CharacterInfo skater;
  skater.id = 1;
  skater.name = "Skater";
  skater.hp = 3;
  return TableLoading::CsvHeader<CharacterInfo>() + TableLoading::CsvLine(skater);
}

}  // namespace content
