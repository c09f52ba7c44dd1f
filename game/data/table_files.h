// Where the level tables' text comes from: a copy in the persistent data folder replaces the
// shipped table; otherwise a phone build fetches the shipped file from the application
// package and the desktop (and the browser) reads it from the shipped streaming folder.
//
// Does: find and read one table file by name (the folders come from the running engine).
// A missing shipped file fails on the desktop with IOError naming it; a failed fetch on a phone
// gives empty text (an empty table). Does not: cut or convert (csv_rules.h).
#pragma once

#include <string>  // file names, texts

namespace TableFiles {

std::string ReadTable(const std::string& fileName);
// The shipped table alone, the persistent copy passed over (the level listing falls back on it
// when the data folder's copy cannot be read).
std::string ReadShippedTable(const std::string& fileName);

}  // namespace TableFiles
