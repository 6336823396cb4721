/*
 * Shows messages and questions through two separate replaceable handlers, each held in a
 * function-local static that starts as the real Qt box. ShowMessage and AskQuestion only forward
 * to the current handler, and the Set functions swap it and hand back the old one for a later
 * restore.
 */
#include "ui/widgets/MessageBox.h"

#include <QMessageBox>
#include <QString>

#include <utility>

namespace {

void RealMessageBox(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok);
  // Blocks until the box is closed, so callers can rely on the user having seen it.
  box.exec();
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
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok | QMessageBox::Cancel);
  // Enter pressed without reading answers Cancel, so nothing is confirmed by accident.
  box.setDefaultButton(QMessageBox::Cancel);
  // Escape counts as Cancel too and gives false.
  return box.exec() == QMessageBox::Ok;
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
