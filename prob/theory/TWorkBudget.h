#pragma once

#include <cstdint>

// A cap on the integrand evaluations of theory's numerical integrals
// (TQuadrature). While a budget is in scope each evaluation on its thread
// takes one from it; once it is spent the integrands give 0 unevaluated, so
// that every integral still running ends within a few of its rules, and the
// one who set the budget discards what came of them. The count does not
// depend on the machine: the same parameters spend it the same way
// everywhere. Budgets nest; the innermost one counts.
class TWorkBudget {
 public:
  explicit TWorkBudget(int64_t evaluations) : left_(evaluations), outer_(current_) { current_ = this; }
  ~TWorkBudget() { current_ = outer_; }
  TWorkBudget(const TWorkBudget&) = delete;
  TWorkBudget& operator=(const TWorkBudget&) = delete;

  // True once more evaluations were asked for than the budget held.
  bool Spent() const { return left_ < 0; }

  // Takes one evaluation from this thread's budget: false when it is spent,
  // true where no budget is in scope.
  static bool Take() {
    TWorkBudget* const budget = current_;
    return budget == nullptr || --budget->left_ >= 0;
  }

 private:
  int64_t left_;
  TWorkBudget* const outer_;
  static inline thread_local TWorkBudget* current_ = nullptr;
};
