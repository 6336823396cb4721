/*
 * Builds a one-field dialog and checks its text only when OK is clicked. ShowWith opens it without
 * waiting for an answer; OkClick later either emits the parsed number or leaves the form open for
 * another try. Cancel closes it without emitting NumberChosen.
 */
#include "ui/WholeNumberF.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "platform/TextConv.h"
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
  // Enter in the field then acts as a click on OK.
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
  // show() does not bring forward a form that is already open behind another window, so that is
  // done explicitly.
  raise();
  activateWindow();
}

void TWholeNumberForm::OkClick() {
  const std::optional<uint64_t> value = ParseWholeNumber(Value->text().toStdString(), min_, max_);
  if (!value) {
    ShowMessage(ErrorText, "Parameter Error");
    Value->setFocus();
    Value->selectAll();
    return;
  }
  // Closing comes first, so a message box opened by a NumberChosen handler does not appear over
  // the open form.
  accept();
  emit NumberChosen(*value);
}
