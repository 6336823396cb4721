/*
 * Gets file names from the user for saving and opening, and in the browser moves file contents
 * between the page's memory and the user's files. AskSaveFileName and AskOpenFileName call through
 * replaceable handlers that start as the real dialogs. A browser save takes three steps: a bare
 * name from AskSaveFileName, the caller's writing of that file, then DeliverSavedFile, which hands
 * it over and removes the copy. On the desktop the chosen path is final and DeliverSavedFile does
 * nothing.
 */
#include "ui/widgets/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

#include "platform/AtomicFile.h"
#include "ui/widgets/MessageBox.h"

#ifdef Q_OS_WASM
const bool FilesPersist = false;
#else
const bool FilesPersist = true;
#endif

namespace {

#ifdef Q_OS_WASM
// The page's files live in memory, in a folder that is the working folder,
// so that messages name a file as the user knows it: by its name alone.
void EnterPageFolder() {
  // The static's initialiser runs once, so later calls leave the working folder alone. mkpath
  // comes first because setCurrent fails on a folder that does not exist.
  static const bool entered = [] {
    const QString folder = QStringLiteral("/samplora");
    QDir().mkpath(folder);
    return QDir::setCurrent(folder);
  }();
  (void)entered;
}
#endif

std::string RealDialog(const std::string& caption, const std::string& suggested, const std::string& filter) {
#ifdef Q_OS_WASM
  // The browser asks where to keep the file, if at all, when it arrives.
  (void)caption, (void)filter;
  EnterPageFolder();
  return QFileInfo(QString::fromStdString(suggested)).fileName().toStdString();
#else
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(caption), QString::fromStdString(suggested),
                     QString::fromStdString(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog adds it to a name typed without one before it asks whether
  // to replace a file of that name.
  dialog.setDefaultSuffix(QString::fromStdString(DefaultSuffix(filter)));
  // The suffix follows the filter picked in the dialog: with "PNG (*.png);;All (*)", switching to
  // the second clears it, and a typed name then stays as it is.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
    dialog.setDefaultSuffix(QString::fromStdString(DefaultSuffix(chosen.toStdString())));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst().toStdString();
#endif
}

}  // namespace

// Takes what lies between the first "*." and the next space, ";" or ")". In "PNG image (*.png)"
// these are at 11 and 16, so 16 - 11 - 2 = 3 characters are kept: "png".
std::string DefaultSuffix(const std::string& filter) {
  const size_t star = filter.find("*.");
  if (star == std::string::npos) return {};
  const size_t end = filter.find_first_of(" );", star + 2);
  const std::string suffix = filter.substr(star + 2, end == std::string::npos ? std::string::npos : end - star - 2);
  // A pattern such as "*.*" yields "*", which is no extension, so wildcards give an empty result.
  return suffix.find_first_of("*?[") == std::string::npos ? suffix : std::string();
}

namespace {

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
  // The slot's content is unspecified after the move above, so it is assigned in either case.
  Handler() = handler ? std::move(handler) : TSaveFileNameHandler(RealDialog);
  return previous;
}

void DeliverSavedFile(const std::string& path) {
#ifdef Q_OS_WASM
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMessage(SaveErrorText(path, file.errorString().toStdString()), AppTitle);
    return;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  // The bytes are already read and the QFileInfo below needs just the name, so the copy can go
  // first.
  file.remove();
  QFileDialog::saveFileContent(bytes, QFileInfo(file).fileName());
#else
  (void)path;
#endif
}

void ChooseFileToOpen(const std::string& caption, const std::string& filter,
                      std::function<void(const std::string& path)> chosen) {
#ifdef Q_OS_WASM
  (void)caption;
  EnterPageFolder();
  QFileDialog::getOpenFileContent(QString::fromStdString(filter),
                                  [chosen = std::move(chosen)](const QString& name, const QByteArray& bytes) {
                                    if (name.isEmpty()) return;  // cancelled
                                    const QString copy = QFileInfo(name).fileName();
                                    QFile file(copy);
                                    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
                                    file.close();
                                    // The copy exists just for this call: `chosen` must finish
                                    // reading it before returning.
                                    chosen(copy.toStdString());
                                    QFile::remove(copy);
                                  });
#else
  const std::string path = AskOpenFileName(caption, filter);
  if (!path.empty()) chosen(path);
#endif
}

namespace {

std::string RealOpenDialog(const std::string& caption, const std::string& filter) {
  // Cancelling gives a null QString, which toStdString turns into the empty string that
  // ChooseFileToOpen tests for.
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
