/*
 * Builds the exception, giving the base class a fixed message chosen by the kind.
 */
#include "platform/EArithError.h"

namespace {

const char* KindText(EArithError::TKind kind) {
  switch (kind) {
    case EArithError::TKind::InvalidOp:
      return "Invalid floating point operation";
    case EArithError::TKind::ZeroDivide:
      return "Floating point division by zero";
    case EArithError::TKind::Overflow:
      return "Floating point overflow";
  }
  // Reached only by a value that matches no enumerator.
  return "Floating point error";
}

}  // namespace

EArithError::EArithError(TKind kind) : std::runtime_error(KindText(kind)), kind_(kind) {}
