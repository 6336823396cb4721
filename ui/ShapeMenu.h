#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "sim/TRun.h"

class TWholeNumberForm;
class QWidget;
struct TMainActions;

// Wires the entries that choose what the third histogram shows and how:
// Simulation > Statistic, View > Same Axis as the Population, View > Compare
// Sample Size... and View > Whole-Number Bins. Every choice goes to `apply`,
// which shows it or says why not; a refused choice is reported in a message
// box and the entries show the shape in force again.
class TShapeMenu : public QObject {
  Q_OBJECT

 public:
  // Returns the message of a refusal, empty when the shape is now in force.
  using TApply = std::function<std::string(const TRunShape& shape)>;

  // `actions` holds the entries (BuildMainMenus); `dialogParent` owns the
  // Compare Sample Size dialog.
  TShapeMenu(const TMainActions& actions, QWidget* dialogParent, TApply apply, QObject* parent);

  // The shape in force: the next Reset starts with it.
  const TRunShape& Shape() const { return shape_; }
  // Shows `shape` in the entries and takes it as in force, as a lesson does;
  // nothing is applied.
  void Show(const TRunShape& shape);
  // Asks `apply` for `shape`; on a refusal says why and keeps the old shape.
  // True when it was taken.
  bool Choose(const TRunShape& shape);
  // Whole-Number Bins is greyed while `possible` is false: the run shown is of
  // a kind whose values are not whole numbers, where the choice would change
  // nothing. Its tick stays, for the next Reset of a kind of whole numbers.
  void AllowWholeNumberBins(bool possible);

  TWholeNumberForm* CompareForm = nullptr;

 private:
  void CompareClick();

  const TMainActions& actions_;
  TApply apply_;
  TRunShape shape_;
  int lastCompare_ = 5;  // the dialog's start value: the last size compared
};
