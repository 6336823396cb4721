#include "ui/WholeNumberF.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <utility>

#include "ui/widgets/MessageBox.h"

TWholeNumberForm::TWholeNumberForm(QWidget* parent, const QString& title, const QString& prompt, uint64_t min,
                                   uint64_t max, std::string errorText)
    : QDialog(parent), ErrorText(std::move(errorText)), min_(min), max_(max) {
  setWindowTitle(title);
  PromptLabel = new QLabel(prompt, this);
  Value = new QLineEdit(this);
  Value->setAccessibleName(title);
  Value->setAccessibleDescription(QStringLiteral("A whole number between %1 and %2").arg(min).arg(max));
  PromptLabel->setBuddy(Value);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PromptLabel);
  layout->addWidget(Value);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &TWholeNumberForm::OkClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TWholeNumberForm::ShowWith(uint64_t value) {
  Value->setText(QString::number(value));
  Value->selectAll();
  Value->setFocus();
  show();
  raise();
  activateWindow();
}

bool TWholeNumberForm::ParseWhole(const QString& text, uint64_t min, uint64_t max, uint64_t* value) {
  // Leading zeros aside, 20 digits cover every 64-bit number.
  static const QRegularExpression digits(QStringLiteral("^\\s*\\+?0*([0-9]{1,19})\\s*$"));
  const QRegularExpressionMatch match = digits.match(text);
  if (!match.hasMatch()) return false;
  bool ok = false;
  const qulonglong parsed = match.captured(1).toULongLong(&ok);
  if (!ok || parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}

void TWholeNumberForm::OkClick() {
  uint64_t value = 0;
  if (!ParseWhole(Value->text(), min_, max_, &value)) {
    ShowMessage(ErrorText, "Parameter Error");
    Value->setFocus();
    Value->selectAll();
    return;
  }
  accept();
  emit NumberChosen(value);
}
