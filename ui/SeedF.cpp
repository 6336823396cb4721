/*
 * Lets the user type a seed and reports it by signal once it is valid. ShowWith fills the field
 * and opens the dialog without waiting. OK runs the text through ParseSeed and either closes and
 * emits SeedChosen or returns the user to the field. Cancel rejects the dialog without emitting
 * SeedChosen.
 */
#include "ui/SeedF.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/MessageBox.h"

const char* const TSeedForm::SeedErrorText = "Seed must be a whole number between 0 and 4294967295.";

TSeedForm::TSeedForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Set Seed"));
  PromptLabel = new QLabel(QStringLiteral("The next &Reset starts the random stream from:"), this);
  SeedValue = new QLineEdit(this);
  SeedValue->setAccessibleName(QStringLiteral("Seed"));
  SeedValue->setAccessibleDescription(QStringLiteral("A whole number between 0 and 4294967295"));
  PromptLabel->setBuddy(SeedValue);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PromptLabel);
  layout->addWidget(SeedValue);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &TSeedForm::OkClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TSeedForm::ShowWith(uint32_t seed) {
  SeedValue->setText(QString::number(seed));
  // Selected text is replaced by the first key typed.
  SeedValue->selectAll();
  SeedValue->setFocus();
  show();
  raise();
  activateWindow();
}

bool TSeedForm::ParseSeed(const QString& text, uint32_t* seed) {
  // Accepts surrounding spaces, a plus sign and leading zeros, but no minus sign. 0* gives back
  // one zero when needed, so "000" still captures "0". At most ten digits are captured, which
  // cannot overflow the 64-bit conversion.
  static const QRegularExpression digits(QStringLiteral("^\\s*\\+?0*([0-9]{1,10})\\s*$"));
  const QRegularExpressionMatch match = digits.match(text);
  if (!match.hasMatch()) return false;
  const qulonglong value = match.captured(1).toULongLong();
  // Ten digits can still be too large: 4294967296 matches the pattern and is refused here.
  if (value > 4294967295ull) return false;
  *seed = static_cast<uint32_t>(value);
  return true;
}

void TSeedForm::OkClick() {
  uint32_t seed = 0;
  if (!ParseSeed(SeedValue->text(), &seed)) {
    ShowMessage(SeedErrorText, "Parameter Error");
    SeedValue->setFocus();
    SeedValue->selectAll();
    return;
  }
  // Closing comes first, so receivers of SeedChosen run with the dialog already hidden.
  accept();
  emit SeedChosen(seed);
}
