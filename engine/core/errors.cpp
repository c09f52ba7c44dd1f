/*
 * Builds log text for failures. An InvocationError takes its inner failure's text into its message
 * at construction, giving "InvocationError: the called method failed: FormatError: bad".
 */
#include "engine/core/errors.h"

namespace engine {
namespace {
std::string InnerMessage(std::exception_ptr inner) {
  return "the called method failed: " + FailureText(inner);
}
}  // namespace

InvocationError::InvocationError(std::exception_ptr inner)
    : Error(InnerMessage(inner)), inner_(inner) {}

std::string FailureText(const std::exception& failure) {
  if (auto* e = dynamic_cast<const Error*>(&failure)) {
    return std::string(e->TypeName()) + ": " + e->what();
  }
  return std::string("std::exception: ") + failure.what();
}

std::string FailureText(std::exception_ptr failure) {
  if (!failure) return "no failure";
  try {
    // Rethrowing is how the type behind an exception_ptr is learnt; nothing escapes the handlers
    // below.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return FailureText(e);
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace engine
