#include "ui/widgets/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include <utility>

namespace {

std::string RealDialog(const std::string& caption, const std::string& suggested, const std::string& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(caption),
                                      QString::fromStdString(suggested), QString::fromStdString(filter))
      .toStdString();
}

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
  Handler() = handler ? std::move(handler) : TSaveFileNameHandler(RealDialog);
  return previous;
}
