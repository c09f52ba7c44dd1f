// The difficulty an imported song was laid at (Easy, Normal or Hard), its words, and the small
// file beside the level's tables that keeps it, "NAME difficulty.txt" in the data folder, which
// the song card reads. What each difficulty asks of the player is
// game/songimport/difficulty_tuning.h's.
// Does not: write the file (the song library installs it with the level) or lay anything.
#pragma once

#include <filesystem>   // the data folder
#include <optional>     // a name not known, a file not there
#include <string>       // names
#include <string_view>  // words read

namespace songimport {

enum class SongDifficulty { Easy, Normal, Hard };

// "easy", "normal", "hard": the command line's and the stored file's word.
const char* DifficultyWord(SongDifficulty d);
// "EASY", "NORMAL", "HARD": as the song card shows it.
const char* DifficultyTitle(SongDifficulty d);
// The difficulty a word names (any case, surrounding white space ignored), or none.
std::optional<SongDifficulty> DifficultyFromWord(std::string_view word);

// The file that keeps the difficulty of the imported song `name`, in the data folder.
inline std::string DifficultyFile(const std::string& name) { return name + " difficulty.txt"; }
// The difficulty the imported song `name` was laid at, from its file in `data`; none for a
// shipped level, a song imported before there was a choice, or a file that does not hold one
// of the three words.
std::optional<SongDifficulty> StoredDifficulty(const std::filesystem::path& data, const std::string& name);

}  // namespace songimport
