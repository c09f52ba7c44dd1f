#include "engine/resources/json_locate.h"

#include <vector>  // pointer tokens

#include <nlohmann/json.hpp>  // decoding keys with escapes

namespace engine {
namespace {

// The pointer's reference tokens, unescaped ("~1" is "/", "~0" is "~").
std::vector<std::string> Tokens(const std::string& pointer) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < pointer.size(); ++i) {
    if (pointer[i] == '/') {
      out.emplace_back();
    } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
      out.back() += pointer[++i] == '1' ? '/' : '~';
    } else if (!out.empty()) {
      out.back() += pointer[i];
    }
  }
  return out;
}

class Walker {
public:
  explicit Walker(std::string_view text) : t_(text) {}

  std::size_t Find(const std::vector<std::string>& tokens) {
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte order mark, which the parser skips too
    Space();
    std::size_t found = i_;
    for (const std::string& token : tokens) {
      if (!Enter(token)) break;
      found = i_;
    }
    return found;
  }

private:
  // Moves from the start of a container to the start of the member or element `token`. Of
  // two members with one key the last counts, as it does for the parser.
  bool Enter(const std::string& token) {
    if (At('{')) {
      ++i_;
      std::size_t match = std::string_view::npos;
      while (Space(), At('"')) {
        const std::string key = Key();
        Space();
        if (At(':')) ++i_;
        Space();
        if (key == token) match = i_;
        SkipValue();
        Space();
        if (At(',')) ++i_;
      }
      if (match == std::string_view::npos) return false;
      i_ = match;
      return true;
    }
    if (At('[')) {
      std::size_t wanted = 0;
      for (char c : token) {
        if (c < '0' || c > '9') return false;
        wanted = wanted * 10 + static_cast<std::size_t>(c - '0');
      }
      ++i_;
      for (std::size_t n = 0; Space(), i_ < t_.size() && !At(']'); ++n) {
        if (n == wanted) return true;
        SkipValue();
        Space();
        if (At(',')) ++i_;
      }
    }
    return false;
  }

  std::string Key() {
    const std::size_t start = i_;
    SkipString();
    const std::string_view raw = t_.substr(start, i_ - start);
    if (raw.find('\\') == std::string_view::npos) return std::string(raw.substr(1, raw.size() - 2));
    auto decoded = nlohmann::json::parse(raw, nullptr, false);
    return decoded.is_string() ? decoded.get<std::string>() : std::string();
  }

  void SkipString() {
    for (++i_; i_ < t_.size() && t_[i_] != '"'; ++i_)
      if (t_[i_] == '\\') ++i_;
    ++i_;
  }

  void SkipValue() {
    std::size_t depth = 0;
    while (i_ < t_.size()) {
      const char c = t_[i_];
      if (c == '"') {
        SkipString();
        if (depth == 0) return;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      else if (c == '}' || c == ']') {
        if (depth == 0) return;  // the end of the container around a number or literal
        if (--depth == 0) {
          ++i_;
          return;
        }
      } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
        return;
      }
      ++i_;
    }
  }

  void Space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  bool At(char c) const { return i_ < t_.size() && t_[i_] == c; }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

std::size_t JsonValueOffset(std::string_view text, const std::string& pointer) { return Walker(text).Find(Tokens(pointer)); }

}  // namespace engine
