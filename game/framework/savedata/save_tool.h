// SaveTool: the player's save looked at and cleared from the command line
// (`beatskate --save show`, `beatskate --save reset`), beside the game, not inside it.
//
// Does: print every stored entry of the preferences file decoded as a save record (key, class,
// library, each field with its stored kind and value, and whether the game reads it back), or
// why the entry could not be read (a record that names its members itself, such as the best
// results, read back and listed in its own words after its members); move the whole file aside so that the next start begins
// with no save. Showing never changes a file.
// Does not: edit values, merge, or run while the game runs (the game's next save would write
// its own store over a reset).
#pragma once

#include <filesystem>  // the preferences file
#include <ostream>     // where the report goes

namespace Vantro::SaveData {

// Both answer the process exit code: 0, or 1 when the file could not be read or moved.
int ShowSave(const std::filesystem::path& prefsFile, std::ostream& out);
int ResetSave(const std::filesystem::path& prefsFile, std::ostream& out);

}  // namespace Vantro::SaveData
