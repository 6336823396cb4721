#include "ui/PopulationMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "sim/PopulationText.h"
#include "ui/RegularFile.h"
#include "ui/widgets/Clipboard.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

// The endings of the files the window reads as a population; the open
// dialog's filter lists the same.
const char* const PopulationExtensions[] = {"csv", "tsv", "txt"};
const char* const PopulationFilter = "Data (*.csv *.tsv *.txt);;All files (*)";

}  // namespace

const char* const TPopulationMenu::PastedSource = "pasted";

TPopulationMenu::TPopulationMenu(QMenu* file, QAction* before, QMenu* edit, TOpened opened, QObject* parent)
    : QObject(parent), opened_(std::move(opened)) {
  OpenAction = new QAction(QStringLiteral("Open Pop&ulation..."), file);
  file->insertAction(before, OpenAction);
  edit->addSeparator();
  PasteAction = edit->addAction(QStringLiteral("P&aste Population"));
  connect(OpenAction, &QAction::triggered, this, &TPopulationMenu::OpenClick);
  connect(PasteAction, &QAction::triggered, this, &TPopulationMenu::Paste);
}

bool TPopulationMenu::IsPopulationFile(const QString& path) {
  // suffix() is the part after the last dot, without the dot: "run.old.CSV" gives "CSV", which
  // matches "csv".
  const QString suffix = QFileInfo(path).suffix();
  for (const char* extension : PopulationExtensions)
    if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TPopulationMenu::OpenClick() {
  ChooseFileToOpen("Open Population", PopulationFilter,
                   [this](const std::string& path) { Open(QString::fromStdString(path)); });
}

void TPopulationMenu::Open(const QString& path) {
  // Checked before the reader opens it: the window must not wait on a pipe.
  if (const std::string refused = NotRegularFileText(path.toStdString()); !refused.empty()) {
    ShowMessage(refused, AppTitle);
    return;
  }
  const std::string file = path.toStdString();
  Take([file](const std::string& column) { return ReadPopulationFile(file, DecimalSeparator(), column); },
       QFileInfo(path).fileName(), {});
}

void TPopulationMenu::Paste() {
  PasteText(
      [this](const QString& text) {
        const std::string pasted = text.toStdString();
        Take([pasted](const std::string& column) { return ReadPopulationText(pasted, DecimalSeparator(), column); },
             QString::fromLatin1(PastedSource), "Could not paste the population: ");
      },
      [](const std::string& reason) {
        ShowMessage("Could not paste the population: the browser did not give the clipboard (" + reason + ").",
                    AppTitle);
      });
}

namespace {

// What picks column `number` (from 1) of `columns` when read again: its name
// where it is the first of that name, else its number.
std::string ColumnChoice(const std::vector<std::string>& columns, size_t number) {
  const std::string& name = columns[number - 1];
  if (!name.empty() && std::find(columns.begin(), columns.end(), name) == columns.begin() + long(number - 1))
    return name;
  return std::to_string(number);
}

}  // namespace

void TPopulationMenu::Take(const TReader& read, const QString& source, const std::string& problemHead) {
  // The column set applies to tables only: a file of one column reads as ever.
  TPopulationRead first = read({});
  if (!first.ColumnNeeded || !column_.empty()) {
    Finish(first.ColumnNeeded ? read(column_) : std::move(first), source, problemHead);
    return;
  }
  std::vector<std::string> items;
  for (size_t number = 1; number <= first.Columns.size(); ++number) items.push_back(ColumnText(first.Columns, number));
  // A file by its name; pasted text has none.
  const QString subject = source == QLatin1String(PastedSource) ? tr("The pasted text") : source;
  const std::string question = tr("%1 is a table of %2 columns. Which column holds the population?")
                                   .arg(subject)
                                   .arg(first.Columns.size())
                                   .toStdString();
  AskChoice(question, AppTitle, items, [this, read, source, problemHead, columns = first.Columns](int index) {
    Finish(read(ColumnChoice(columns, static_cast<size_t>(index) + 1)), source, problemHead);
  });
}

void TPopulationMenu::Finish(TPopulationRead read, const QString& source, const std::string& problemHead) {
  if (!read.Ok()) {
    ShowMessage(problemHead + read.Problem, AppTitle);
    return;
  }
  QString shown = source;
  // On a line of its own, so that a long file name does not hide it.
  if (read.Column > 0) shown += QLatin1Char('\n') + QString::fromStdString(ColumnText(read.Columns, read.Column));
  HandOn(std::move(read.Values), shown);
}

void TPopulationMenu::HandOn(std::vector<double> values, const QString& source) {
  std::shared_ptr<const TPopulation> population;
  // The constructor throws on values it refuses. Only the construction is inside the try, so an
  // exception from the callback is not shown as a problem with the data.
  try {
    population = std::make_shared<const TPopulation>(std::move(values));
  } catch (const std::exception& e) {
    ShowMessage(e.what(), AppTitle);
    return;
  }
  // Called without a test for an empty function, so the constructor must be given a callable one.
  opened_(std::move(population), source);
}
