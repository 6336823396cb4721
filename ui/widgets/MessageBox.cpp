#include "ui/widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#ifdef Q_OS_WASM
#include <iostream>
#endif

#include <utility>

namespace {

void RealMessageBox(const std::string& text, const std::string& caption) {
#ifdef Q_OS_WASM
  // A page cannot wait in a nested event loop: the box opens over the window
  // and closes itself. The text also goes to the browser's console, where a
  // page test reads it.
  auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                              QMessageBox::Ok, QApplication::activeWindow());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
  std::cerr << "Message: " << text << std::endl;
#else
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.exec();
#endif
}

TMessageHandler& Handler() {
  static TMessageHandler handler = RealMessageBox;
  return handler;
}

}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) { Handler()(text, caption); }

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
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
#endif
}

TQuestionHandler& QuestionHandler() {
  static TQuestionHandler handler = RealQuestionBox;
  return handler;
}

}  // namespace

bool AskQuestion(const std::string& text, const std::string& caption) { return QuestionHandler()(text, caption); }

TQuestionHandler SetQuestionHandler(TQuestionHandler handler) {
  TQuestionHandler previous = std::move(QuestionHandler());
  QuestionHandler() = handler ? std::move(handler) : TQuestionHandler(RealQuestionBox);
  return previous;
}
