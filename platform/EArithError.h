#pragma once

#include <stdexcept>

// A floating-point failure the program reports instead of computing on: an
// invalid operation, a division by zero or an overflow. Thrown by the checked
// arithmetic of FloatMath.h (long double) and SoftExtended.h (the software type).
class EArithError : public std::runtime_error {
 public:
  enum class TKind { InvalidOp, ZeroDivide, Overflow };

  // An error of the given kind; what() gives its message for the user.
  EArithError(TKind kind);

  TKind Kind() const { return kind_; }

 private:
  TKind kind_;
};
