#include "ui/PopulationMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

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
  TPopulationRead read = ReadPopulationFile(path.toStdString(), DecimalSeparator());
  if (!read.Ok()) {
    ShowMessage(read.Problem, AppTitle);
    return;
  }
  HandOn(std::move(read.Values), QFileInfo(path).fileName());
}

void TPopulationMenu::Paste() {
  PasteText(
      [this](const QString& text) {
        TPopulationRead read = ReadPopulationText(text.toStdString(), DecimalSeparator());
        if (!read.Ok()) {
          ShowMessage("Could not paste the population: " + read.Problem, AppTitle);
          return;
        }
        HandOn(std::move(read.Values), QString::fromLatin1(PastedSource));
      },
      [](const std::string& reason) {
        ShowMessage("Could not paste the population: the browser did not give the clipboard (" + reason + ").",
                    AppTitle);
      });
}

void TPopulationMenu::HandOn(std::vector<double> values, const QString& source) {
  std::shared_ptr<const TPopulation> population;
  try {
    population = std::make_shared<const TPopulation>(std::move(values));
  } catch (const std::exception& e) {
    ShowMessage(e.what(), AppTitle);
    return;
  }
  opened_(std::move(population), source);
}
