#include "ui/widgets/MessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QStringList>
#include <QLabel>
#include <QMessageBox>
#include <QString>

#ifdef Q_OS_WASM
#include <iostream>
#endif

#include <utility>

namespace {

// A message repeats outside words (a lesson's values, a file's name, the
// page's address) that Qt would otherwise take for markup when they look like
// it: a heading, or a link that opens in the browser.
std::unique_ptr<QMessageBox> NewBox(QMessageBox::Icon icon, const std::string& text, const std::string& caption,
                                    QMessageBox::StandardButtons buttons, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(icon, QString::fromStdString(caption), QString(), buttons, parent);
  box->setTextFormat(Qt::PlainText);
  box->setText(QString::fromStdString(text));
  for (QLabel* label : box->findChildren<QLabel*>()) label->setOpenExternalLinks(false);
  return box;
}

void RealMessageBox(const std::string& text, const std::string& caption) {
#ifdef Q_OS_WASM
  // A page cannot wait in a nested event loop: the box opens over the window
  // and closes itself. The text also goes to the browser's console, where a
  // page test reads it.
  QMessageBox* box = NewMessageBox(text, caption, QApplication::activeWindow()).release();
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
  std::cerr << "Message: " << text << std::endl;
#else
  NewMessageBox(text, caption)->exec();
#endif
}

TMessageHandler& Handler() {
  static TMessageHandler handler = RealMessageBox;
  return handler;
}

}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) { Handler()(text, caption); }

std::unique_ptr<QMessageBox> NewMessageBox(const std::string& text, const std::string& caption, QWidget* parent) {
  return NewBox(QMessageBox::NoIcon, text, caption, QMessageBox::Ok, parent);
}

TMessageHandler SetMessageHandler(TMessageHandler handler) {
  TMessageHandler previous = std::move(Handler());
  Handler() = handler ? std::move(handler) : TMessageHandler(RealMessageBox);
  return previous;
}

namespace {

bool RealQuestionBox(const std::string& text, const std::string& caption) {
#ifdef Q_OS_WASM
  // No nested event loop to wait for the answer in; the page asks only when
  // closing, which a browser tab does without asking the program.
  (void)text, (void)caption;
  return true;
#else
  return NewQuestionBox(text, caption)->exec() == QMessageBox::Ok;
#endif
}

TQuestionHandler& QuestionHandler() {
  static TQuestionHandler handler = RealQuestionBox;
  return handler;
}

}  // namespace

bool AskQuestion(const std::string& text, const std::string& caption) { return QuestionHandler()(text, caption); }

std::unique_ptr<QMessageBox> NewQuestionBox(const std::string& text, const std::string& caption, QWidget* parent) {
  std::unique_ptr<QMessageBox> box =
      NewBox(QMessageBox::Question, text, caption, QMessageBox::Ok | QMessageBox::Cancel, parent);
  box->setDefaultButton(QMessageBox::Cancel);
  return box;
}

TQuestionHandler SetQuestionHandler(TQuestionHandler handler) {
  TQuestionHandler previous = std::move(QuestionHandler());
  QuestionHandler() = handler ? std::move(handler) : TQuestionHandler(RealQuestionBox);
  return previous;
}

namespace {

void RealChoiceDialog(const std::string& text, const std::string& caption, const std::vector<std::string>& items,
                      TChosen chosen) {
  QStringList names;
  for (const std::string& item : items) names << QString::fromStdString(item);
  const auto setUp = [&](QInputDialog& dialog) {
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.setLabelText(QString::fromStdString(text));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
  };
#ifdef Q_OS_WASM
  // No nested event loop: the answer comes with the dialog's signal.
  auto* dialog = new QInputDialog(QApplication::activeWindow());
  setUp(*dialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QInputDialog::textValueSelected, dialog, [names, chosen](const QString& value) {
    if (const auto index = names.indexOf(value); index >= 0) chosen(static_cast<int>(index));
  });
  dialog->open();
#else
  QInputDialog dialog(QApplication::activeWindow());
  setUp(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  if (const auto index = names.indexOf(dialog.textValue()); index >= 0) chosen(static_cast<int>(index));
#endif
}

TChoiceHandler& ChoiceHandler() {
  static TChoiceHandler handler = RealChoiceDialog;
  return handler;
}

}  // namespace

void AskChoice(const std::string& text, const std::string& caption, const std::vector<std::string>& items,
               TChosen chosen) {
  ChoiceHandler()(text, caption, items, std::move(chosen));
}

TChoiceHandler SetChoiceHandler(TChoiceHandler handler) {
  TChoiceHandler previous = std::move(ChoiceHandler());
  ChoiceHandler() = handler ? std::move(handler) : TChoiceHandler(RealChoiceDialog);
  return previous;
}
