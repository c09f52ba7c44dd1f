/*
 * Turns a song score's JSON into a Score and does the beat and pitch arithmetic on it. LoadScore
 * parses the file, then reads the top-level fields, the palette, the motifs and finally the
 * sections. That order matters, because a section's theme is checked against the palette's size
 * and its lead against the motif names. Field access goes through a small reader that stops the
 * load at the first fault, so a Score is returned only when the whole file has passed the checks.
 */
#include "tools/content/score.h"

#include <algorithm>   // sort
#include <fstream>     // score files
#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

// Holds the file's name so that every message can begin with it. The getters share one rule: an
// absent optional key gives the fallback, but a key that is present with the wrong type, null
// included, is an error and never falls back.
struct Reader {
  std::string file;

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw ScoreError(file + ": " + where + ": " + what);
  }
  // Tests for an object first, since at() on another kind of JSON value would throw the library's
  // own exception instead of a ScoreError. The returned reference points into the parsed document
  // and lives no longer than it does.
  const json& Need(const json& o, const char* key, const std::string& where) const {
    if (!o.is_object() || !o.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    return o.at(key);
  }
  // On a value that isn't an object, contains() is false, so a required key is reported as missing
  // and an optional one quietly gives the fallback.
  double Number(const json& o, const char* key, const std::string& where, double fallback,
                bool required = false) const {
    if (!o.contains(key)) {
      if (required) Fail(where, std::string("missing \"") + key + "\"");
      return fallback;
    }
    if (!o.at(key).is_number()) Fail(where + "." + key, "a number is expected");
    return o.at(key).get<double>();
  }
  std::string Text(const json& o, const char* key, const std::string& where, std::string fallback,
                   bool required = false) const {
    if (!o.contains(key)) {
      if (required) Fail(where, std::string("missing \"") + key + "\"");
      return fallback;
    }
    if (!o.at(key).is_string()) Fail(where + "." + key, "a text is expected");
    return o.at(key).get<std::string>();
  }
  bool Flag(const json& o, const char* key, const std::string& where) const {
    if (!o.contains(key)) return false;
    if (!o.at(key).is_boolean()) Fail(where + "." + key, "true or false is expected");
    return o.at(key).get<bool>();
  }
};

const std::vector<std::string> kDrums = {"none", "pulse", "four", "break", "drive"};
const std::vector<std::string> kBass = {"none", "roots", "octaves", "sync"};
const std::vector<std::string> kPickups = {"none", "melody", "beats"};

void OneOf(const Reader& r, const std::string& value, const std::vector<std::string>& allowed,
           const std::string& where) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
    r.Fail(where, "unknown value \"" + value + "\"");
}

}  // namespace

double Score::LengthBeats() const {
  double beats = 0;
  for (const Section& s : sections) beats += s.bars * BeatsPerBar;
  return beats;
}

// An index at or past the end gives the whole length of the song. With sections of 4 and 8 bars,
// section 1 starts at beat 16 and section 2 gives 48.
double Score::SectionStartBeat(std::size_t section) const {
  double beats = 0;
  for (std::size_t i = 0; i < section && i < sections.size(); ++i)
    beats += sections[i].bars * BeatsPerBar;
  return beats;
}

// With root 57 in minor, degree 9 is octave 1, index 2, so 57 + 12 + 3 = 72. Degree -1 is octave
// -1, index 6, so 57 - 12 + 10 = 55.
int Score::Midi(int degree) const {
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
  const int* steps = scale == "major" ? major : scale == "dorian" ? dorian : minor;
  // Integer division rounds toward zero, so negative degrees are rounded down by hand to keep the
  // index within 0 to 6. Degree -7 gives -(13 / 7) = -1 and index 0, exactly an octave below the
  // root; -8 gives octave -2 and index 6.
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int index = degree - octave * 7;
  return root + 12 * octave + steps[index];
}

Score LoadScore(const std::filesystem::path& file) {
  Reader r{file.string()};
  std::ifstream in(file);
  if (!in) throw ScoreError(file.string() + ": cannot be read");
  json doc;
  // Parser errors are rethrown as ScoreError, so a caller has one type to catch for bad syntax and
  // bad fields alike.
  try {
    doc = json::parse(in);
  } catch (const json::exception& e) {
    throw ScoreError(file.string() + ": not JSON: " + e.what());
  }
  Score s;
  s.level = static_cast<int>(r.Number(doc, "level", "score", 0, true));
  s.musicName = r.Text(doc, "musicName", "score", "", true);
  s.roadName = r.Text(doc, "roadName", "score", "", true);
  s.songName = r.Text(doc, "songName", "score", "", true);
  s.bpm = r.Number(doc, "bpm", "score", 120, true);
  // The bounds also keep BeatSeconds finite: a beat lasts from 1.5 seconds at 40 down to 0.25 at
  // 240.
  if (s.bpm < 40 || s.bpm > 240) r.Fail("score.bpm", "a tempo between 40 and 240 is expected");
  s.root = static_cast<int>(r.Number(doc, "root", "score", 57));
  s.scale = r.Text(doc, "scale", "score", "minor");
  OneOf(r, s.scale, {"minor", "major", "dorian"}, "score.scale");
  s.speed = r.Number(doc, "speed", "score", 10);
  if (s.speed <= 0) r.Fail("score.speed", "a positive speed is expected");
  s.seed = static_cast<unsigned>(r.Number(doc, "seed", "score", 1));

  if (doc.contains("palette")) {
    const json& palette = doc.at("palette");
    if (!palette.is_array() || palette.empty()) r.Fail("score.palette", "a list of colour themes is expected");
    // The member starts out holding the default themes, so they are dropped before the file's own
    // are added; without the key they stay.
    s.palette.clear();
    for (const json& t : palette) {
      if (!t.is_number_integer() || t.get<int>() < 0) r.Fail("score.palette", "colour theme numbers are expected");
      s.palette.push_back(t.get<int>());
    }
  }

  if (doc.contains("motifs")) {
    const json& motifs = doc.at("motifs");
    if (!motifs.is_object()) r.Fail("score.motifs", "an object of motifs is expected");
    for (auto it = motifs.begin(); it != motifs.end(); ++it) {
      std::string where = "motifs." + it.key();
      Motif m;
      // A motif that isn't an object gets the fallback length here and is then rejected by Need on
      // the next line.
      m.lengthBeats = r.Number(it.value(), "length", where, 8);
      const json& notes = r.Need(it.value(), "notes", where);
      if (!notes.is_array()) r.Fail(where + ".notes", "a list is expected");
      for (std::size_t i = 0; i < notes.size(); ++i) {
        const json& n = notes[i];
        std::string at = where + ".notes[" + std::to_string(i) + "]";
        // The size is tested before the elements are indexed, and the order of the tests must stay
        // so. The degree has to be written as an integer, so 2.0 is refused while either beat
        // value may be a fraction.
        if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number_integer() ||
            !n[2].is_number())
          r.Fail(at, "[beat, degree, beats] is expected");
        m.notes.push_back({n[0].get<double>(), n[1].get<int>(), n[2].get<double>()});
      }
      s.motifs[it.key()] = std::move(m);
    }
  }

  const json& sections = r.Need(doc, "sections", "score");
  if (!sections.is_array() || sections.empty()) r.Fail("score.sections", "a list is expected");
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const json& o = sections[i];
    std::string where = "sections[" + std::to_string(i) + "]";
    Section sec;
    // An unnamed section takes its place in the list as its name, such as "sections[2]".
    sec.name = r.Text(o, "name", where, where);
    sec.bars = static_cast<int>(r.Number(o, "bars", where, 4, true));
    // The fraction has already been cut off, so 0.5 bars has become 0 and is refused here.
    if (sec.bars <= 0) r.Fail(where + ".bars", "a positive number of bars is expected");
    if (o.contains("chords")) {
      if (!o.at("chords").is_array() || o.at("chords").empty())
        r.Fail(where + ".chords", "a list of scale degrees is expected");
      // Removes the default single chord, which would otherwise come before the listed ones. The
      // empty list was refused above, so chords always holds at least one degree.
      sec.chords.clear();
      for (const json& c : o.at("chords")) {
        if (!c.is_number_integer()) r.Fail(where + ".chords", "scale degrees are expected");
        sec.chords.push_back(c.get<int>());
      }
    }
    sec.drums = r.Text(o, "drums", where, "none");
    OneOf(r, sec.drums, kDrums, where + ".drums");
    sec.bass = r.Text(o, "bass", where, "none");
    OneOf(r, sec.bass, kBass, where + ".bass");
    sec.lead = r.Text(o, "lead", where, "");
    // An empty lead means no melody and skips the lookup.
    if (!sec.lead.empty() && !s.motifs.count(sec.lead))
      r.Fail(where + ".lead", "no motif \"" + sec.lead + "\"");
    sec.pad = r.Flag(o, "pad", where);
    sec.theme = static_cast<int>(r.Number(o, "theme", where, 0));
    // The theme is a position in this score's palette, not a theme number of the track settings.
    // With palette {4, 5, 6, 7}, theme 2 passes and ThemeOf gives 6, while theme 4 is refused.
    // Passing here keeps ThemeOf's at() from throwing.
    if (sec.theme < 0 || static_cast<std::size_t>(sec.theme) >= s.palette.size())
      r.Fail(where + ".theme", "a theme of the score's palette (0 to " + std::to_string(s.palette.size() - 1) + ") is expected");
    sec.pickups = r.Text(o, "pickups", where, "none");
    OneOf(r, sec.pickups, kPickups, where + ".pickups");
    if (sec.pickups == "melody" && sec.lead.empty())
      r.Fail(where + ".pickups", "melody pickups need a lead motif");
    sec.obstacles = r.Flag(o, "obstacles", where);
    sec.speedup = r.Flag(o, "speedup", where);
    const json& pieces = r.Need(o, "pieces", where);
    if (!pieces.is_array() || pieces.empty()) r.Fail(where + ".pieces", "a list is expected");
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const json& p = pieces[k];
      std::string at = where + ".pieces[" + std::to_string(k) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_number())
        r.Fail(at, "[kind, beats] is expected");
      sec.pieces.push_back({p[0].get<std::string>(), p[1].get<double>()});
    }
    s.sections.push_back(std::move(sec));
  }
  return s;
}

// Looks at the folder itself and not at its subfolders. A single bad score ends the whole load,
// since LoadScore's exception isn't caught here.
std::vector<Score> LoadScores(const std::filesystem::path& folder) {
  std::vector<Score> scores;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") scores.push_back(LoadScore(entry.path()));
  // Directory iteration has no specified order, so the sort is what makes the result follow the
  // levels. Scores with equal levels may come out in either order.
  std::sort(scores.begin(), scores.end(),
            [](const Score& a, const Score& b) { return a.level < b.level; });
  return scores;
}

}  // namespace content
