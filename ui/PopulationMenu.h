#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TPopulationRead;

class QAction;
class QMenu;
class TPopulation;

// The population entries: File > Open Population... and Edit > Paste
// Population, for the From Data kind. A file or clipboard text that holds no
// population is reported in a message box saying why (naming the line at
// fault); nothing else changes then. Of a table of several columns the user
// chooses the column in a dialog listing them (AskChoice), unless SetColumn
// gave one; the source handed on then names it on a line of its own.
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

  // The column read of a table without asking: a header's name or a number
  // from 1 (the page's link); empty: ask. Text of one column ignores it.
  void SetColumn(const QString& column) { column_ = column.toStdString(); }

  // The source a pasted population is handed on with.
  static const char* const PastedSource;

  QAction* OpenAction = nullptr;
  QAction* PasteAction = nullptr;

 private:
  using TReader = std::function<TPopulationRead(const std::string& column)>;

  void OpenClick();
  // Reads with `read` from the column set, or asks for the column of a table
  // and reads again; hands on what it read from `source`, or says why not
  // after `problemHead`.
  void Take(const TReader& read, const QString& source, const std::string& problemHead);
  void Finish(TPopulationRead read, const QString& source, const std::string& problemHead);
  // Hands on the population `values` make, from `source`, or says why they make none.
  void HandOn(std::vector<double> values, const QString& source);

  TOpened opened_;
  std::string column_;
};
