// HashCode: one hash for any key the expand containers meet, the way each kind of key wants
// to be hashed.
//
// Does: hash raw pointers and shared_ptr by the address they hold (identity); a type with a
// member Hash() (engine::Value, game keys) by that member; anything else by std::hash<T>.
// Does not: combine hashes or hash containers; a type with none of these does not compile.
#pragma once

#include <concepts>    // std::convertible_to in the hash checks
#include <cstddef>     // size_t
#include <functional>  // std::hash
#include <memory>      // std::shared_ptr identity
#include <type_traits> // std::is_pointer_v

namespace Expand {

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept HasHashMember = requires(const T& value) {
  { value.Hash() } -> std::convertible_to<std::size_t>;
};

template <class T>
concept StdHashable = requires(const T& value) {
  { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};
}  // namespace detail

template <class T>
std::size_t HashCode(const T& value) {
  if constexpr (std::is_pointer_v<T>) {
    return std::hash<T>{}(value);  // the address, not the pointee
  } else if constexpr (detail::IsSharedPtr<T>::value) {
    return std::hash<typename T::element_type*>{}(value.get());
  } else if constexpr (detail::HasHashMember<T>) {
    return static_cast<std::size_t>(value.Hash());
  } else {
    static_assert(detail::StdHashable<T>, "HashCode needs a pointer, a member Hash() or std::hash<T>");
    return std::hash<T>{}(value);
  }
}

// Hasher for unordered containers keyed by anything HashCode takes.
struct HashCodeHasher {
  template <class T>
  std::size_t operator()(const T& value) const {
    return HashCode(value);
  }
};

}  // namespace Expand
