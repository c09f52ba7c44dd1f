// Failures raised by the engine and the game's frameworks.
//
// Does: name each kind of failure the frameworks raise (a C# exception type becomes one class
// here), give each a type name for log text, and describe a failure with its inner failures
// as one "full text" line.
// Does not: catch anything. Whoever starts the work decides where a failure stops.
#pragma once

#include <exception>  // std::exception_ptr for inner failures
#include <stdexcept>  // std::runtime_error base
#include <string>     // messages

namespace engine {

// Base of every failure the engine or the game raises on purpose.
class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  virtual const char* TypeName() const { return "Error"; }
};

#define ENGINE_ERROR_KIND(Kind)                                              \
  class Kind : public Error {                                                \
  public:                                                                    \
    explicit Kind(const std::string& message) : Error(message) {}            \
    const char* TypeName() const override { return #Kind; }                  \
  };

ENGINE_ERROR_KIND(ArgumentError)          // an argument of the wrong kind or value
ENGINE_ERROR_KIND(ArgumentNullError)      // a required value is missing
ENGINE_ERROR_KIND(DuplicateKeyError)      // adding a key that a map already holds
ENGINE_ERROR_KIND(KeyNotFoundError)       // reading a key that a map does not hold
ENGINE_ERROR_KIND(IndexOutOfRangeError)   // an index or count beyond a list
ENGINE_ERROR_KIND(FormatError)            // text that is not a number
ENGINE_ERROR_KIND(OverflowError)          // a number out of its type's range
ENGINE_ERROR_KIND(InvalidOperationError)  // e.g. a list changed while it was walked
ENGINE_ERROR_KIND(ParameterCountError)    // invoke with the wrong number of arguments
ENGINE_ERROR_KIND(TargetError)            // invoke on a missing target or one of another class
ENGINE_ERROR_KIND(AmbiguousMatchError)    // one attribute asked for, several found
ENGINE_ERROR_KIND(SerializationError)     // a stream that cannot be written or read
ENGINE_ERROR_KIND(IOError)                // a file that exists but cannot be read

#undef ENGINE_ERROR_KIND

// A failure raised inside a method called through the type registry, carrying the inner one.
class InvocationError : public Error {
public:
  explicit InvocationError(std::exception_ptr inner);
  const char* TypeName() const override { return "InvocationError"; }
  std::exception_ptr Inner() const { return inner_; }

private:
  std::exception_ptr inner_;
};

// "TypeName: message", followed by " ---> " and the inner failure's text for an invocation
// failure. Works for any exception; a non-std one reads "unknown failure".
std::string FailureText(std::exception_ptr failure);
std::string FailureText(const std::exception& failure);

}  // namespace engine
