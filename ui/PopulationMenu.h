#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TPopulation;

// The population entries: File > Open Population... and Edit > Paste
// Population, for the From Data kind. A file or clipboard text that holds no
// population is reported in a message box saying why (naming the line at
// fault); nothing else changes then.
class TPopulationMenu : public QObject {
  Q_OBJECT

 public:
  using TOpened = std::function<void(std::shared_ptr<const TPopulation> population, const QString& source)>;

  // `opened` receives every population read and where it came from: the
  // file's name, or PastedSource. Inserts Open Population before `before` in
  // `file` and appends Paste Population to `edit`.
  TPopulationMenu(QMenu* file, QAction* before, QMenu* edit, TOpened opened, QObject* parent);

  // True when `path` names a file the window opens as a population (.csv,
  // .tsv or .txt, in any letter case).
  static bool IsPopulationFile(const QString& path);

  // Reads the population in the file at `path` (UTF-8) and hands it on, or says why not.
  void Open(const QString& path);
  // Reads the population in the clipboard's text and hands it on, or says why not.
  void Paste();

  // The source a pasted population is handed on with.
  static const char* const PastedSource;

  QAction* OpenAction = nullptr;
  QAction* PasteAction = nullptr;

 private:
  void OpenClick();
  // Hands on the population `values` make, from `source`, or says why they make none.
  void HandOn(std::vector<double> values, const QString& source);

  TOpened opened_;
};
