#pragma once

#include <atomic>
#include <cstdint>

// A cap on the integrand evaluations of theory's numerical integrals
// (TQuadrature). While a budget is in scope each evaluation on its thread
// takes one from it; once it is spent the integrands give 0 unevaluated, so
// that every integral still running ends within a few of its rules, and the
// one who set the budget discards what came of them. The count does not
// depend on the machine: the same parameters spend it the same way
// everywhere. Budgets nest, and every one in scope counts: an outer one
// bounds all the work inside it, the inner ones each their part.
class TWorkBudget {
 public:
  explicit TWorkBudget(int64_t evaluations) : left_(evaluations), outer_(current_) { current_ = this; }
  // A budget that is spent, too, once `stop` is set (by another thread: a
  // cancel), so that the work inside ends soon after.
  TWorkBudget(int64_t evaluations, const std::atomic<bool>& stop) : TWorkBudget(evaluations) { stop_ = &stop; }
  ~TWorkBudget() { current_ = outer_; }
  TWorkBudget(const TWorkBudget&) = delete;
  TWorkBudget& operator=(const TWorkBudget&) = delete;

  // True once more evaluations were asked for than the budget held, or its
  // stop was seen.
  bool Spent() const { return left_ < 0; }
  // True when a budget in scope on this thread is spent: what was worked out
  // within it is of no use.
  static bool AnySpent() {
    for (const TWorkBudget* budget = current_; budget != nullptr; budget = budget->outer_)
      if (budget->Spent()) return true;
    return false;
  }

  // Takes one evaluation from each of this thread's budgets: false when one
  // of them is spent, true where no budget is in scope.
  static bool Take() {
    bool left = true;
    for (TWorkBudget* budget = current_; budget != nullptr; budget = budget->outer_) {
      if (budget->stop_ != nullptr && budget->stop_->load(std::memory_order_relaxed)) budget->left_ = 0;
      if (--budget->left_ < 0) left = false;
    }
    return left;
  }

 private:
  int64_t left_;
  TWorkBudget* const outer_;
  const std::atomic<bool>* stop_ = nullptr;
  static inline thread_local TWorkBudget* current_ = nullptr;
};
