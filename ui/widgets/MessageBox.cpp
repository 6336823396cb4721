#include "ui/widgets/MessageBox.h"

#include <QApplication>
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
