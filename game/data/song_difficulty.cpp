/*
 * Turns difficulties into words and back, and reads a song's stored one through the same parser.
 * DifficultyFromWord compares with what DifficultyWord returns, so both directions share one
 * spelling. StoredDifficulty gives none for an unreadable or unknown text.
 */
#include "game/data/song_difficulty.h"

#include <cctype>  // tolower, isspace

#include "engine/core/errors.h"        // a file that cannot be read
#include "engine/files/file_access.h"  // the file

namespace songimport {

const char* DifficultyWord(SongDifficulty d) {
  switch (d) {
    case SongDifficulty::Easy: return "easy";
    case SongDifficulty::Hard: return "hard";
    default: return "normal";
  }
}

const char* DifficultyTitle(SongDifficulty d) {
  switch (d) {
    case SongDifficulty::Easy: return "EASY";
    case SongDifficulty::Hard: return "HARD";
    default: return "NORMAL";
  }
}

std::optional<SongDifficulty> DifficultyFromWord(std::string_view word) {
  while (!word.empty() && std::isspace(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
  while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
  std::string lower;
  for (char c : word) lower += char(std::tolower(static_cast<unsigned char>(c)));
  // " Hard\n" arrives here as "hard" and matches; white space inside a word stays, so "ha rd" does
  // not.
  for (SongDifficulty d : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard})
    if (lower == DifficultyWord(d)) return d;
  return std::nullopt;
}

std::optional<SongDifficulty> StoredDifficulty(const std::filesystem::path& data, const std::string& name) {
  const std::filesystem::path file = data / DifficultyFile(name);
  std::error_code ec;
  // symlink_status does not follow links, so a link gives none even when it leads to a regular
  // file.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  std::optional<std::string> text;
  try {
    text = engine::ReadWholeFile(file);
  } catch (const engine::IOError&) {
  }
  // A failed read left text empty, and over 64 bytes is refused before any parsing.
  if (!text || text->size() > 64) return std::nullopt;
  return DifficultyFromWord(*text);
}

}  // namespace songimport
