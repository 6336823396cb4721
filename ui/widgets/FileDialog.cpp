/*
 * Routes the save and open questions through replaceable handlers. Each handler lives in a
 * function-local static that starts as the real Qt dialog; the Ask functions call whatever it
 * holds and the Set functions swap it. The two are independent, so replacing one leaves the other
 * in place.
 */
#include "ui/widgets/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include <utility>

namespace {

std::string RealDialog(const std::string& caption, const std::string& suggested, const std::string& filter) {
  // Cancelling yields a null QString, which converts to an empty std::string.
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(caption),
                                      QString::fromStdString(suggested), QString::fromStdString(filter))
      .toStdString();
}

// Returns a reference, so that SetSaveFileNameHandler can assign to the one stored handler.
TSaveFileNameHandler& Handler() {
  static TSaveFileNameHandler handler = RealDialog;
  return handler;
}

}  // namespace

std::string AskSaveFileName(const std::string& caption, const std::string& suggested, const std::string& filter) {
  return Handler()(caption, suggested, filter);
}

TSaveFileNameHandler SetSaveFileNameHandler(TSaveFileNameHandler handler) {
  TSaveFileNameHandler previous = std::move(Handler());
  // The old handler was moved out above, so the slot must be refilled before the next call.
  Handler() = handler ? std::move(handler) : TSaveFileNameHandler(RealDialog);
  return previous;
}

namespace {

std::string RealOpenDialog(const std::string& caption, const std::string& filter) {
  // The active window becomes the parent, so the dialog is modal over the window in use.
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(caption), QString(),
                                      QString::fromStdString(filter))
      .toStdString();
}

TOpenFileNameHandler& OpenHandler() {
  static TOpenFileNameHandler handler = RealOpenDialog;
  return handler;
}

}  // namespace

std::string AskOpenFileName(const std::string& caption, const std::string& filter) {
  return OpenHandler()(caption, filter);
}

TOpenFileNameHandler SetOpenFileNameHandler(TOpenFileNameHandler handler) {
  TOpenFileNameHandler previous = std::move(OpenHandler());
  OpenHandler() = handler ? std::move(handler) : TOpenFileNameHandler(RealOpenDialog);
  return previous;
}
