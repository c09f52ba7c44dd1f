// Finding where a JSON pointer's value sits in a file's text, for error lines.
//
// Does: walk the text of a document that parsed, following the pointer's keys and indexes,
// and answer the byte offset of the value it names, or of its deepest part that exists (a
// missing key points at the object that lacks it). Used only once a fault is reported.
// Does not: check the text; on text that is not JSON the answer is some offset within it.
#pragma once

#include <cstddef>      // offsets
#include <string>       // pointers
#include <string_view>  // file text

namespace engine {

std::size_t JsonValueOffset(std::string_view text, const std::string& pointer);

}  // namespace engine
