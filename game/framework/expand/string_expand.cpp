/*
 * Parses number text through the engine's parser; the pointer overloads first turn a null into
 * ArgumentNullError, then share the path of the view overloads.
 */
#include "game/framework/expand/string_expand.h"

#include "engine/core/errors.h"        // ArgumentNullError for absent text
#include "engine/core/number_parse.h"  // ParseFloat, ParseInt32

namespace Expand {
namespace {
// Returns a reference to the caller's own string, so the view built from it copies no text.
const std::string& Present(const std::string* str) {
  if (str == nullptr) throw engine::ArgumentNullError("str is null");
  return *str;
}
}  // namespace

float StringExpand::ToFloat(std::string_view str) { return engine::ParseFloat(str); }

float StringExpand::ToFloat(const std::string* str) { return ToFloat(std::string_view(Present(str))); }

float StringExpand::ToInt(std::string_view str) { return static_cast<float>(engine::ParseInt32(str)); }

float StringExpand::ToInt(const std::string* str) { return ToInt(std::string_view(Present(str))); }

}  // namespace Expand
