/*
 * Takes the run shown out of the window, to the clipboard or to a file, as data text, picture or
 * summary. The menu actions trigger the slots, whose bodies run inside Guarded and return early
 * while the session has no run ready. The two data slots compare an upper bound of the text's size
 * with a limit; a data save is then handed to the session, which may go on with it in the
 * background. A refused picture copy is remembered, so that ShowRun cannot turn its entry on
 * again.
 */
#include "ui/ExportMenu.h"

#include <QAction>
#include <QBuffer>
#include <QImage>

#include <exception>
#include <string>
#include <utility>

#include "picture/TRunSummary.h"
#include "platform/AtomicFile.h"
#include "platform/TextConv.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRunExport.h"
#include "sim/TSession.h"
#include "ui/MainMenus.h"
#include "ui/widgets/Clipboard.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Copy Data leaves the observations out beyond this size: a clipboard of
// hundreds of megabytes helps no spreadsheet.
constexpr size_t MaxClipboardDataBytes = 50u * 1024 * 1024;

// Runs a handler so that no exception of it reaches Qt's event loop; what one
// says is shown instead.
template <class THandler>
void Guarded(THandler&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowMessage(e.what(), AppTitle);
  }
}

}  // namespace

// `actions` and `session` are kept by reference, so both must outlive this object.
TExportMenu::TExportMenu(const TMainActions& actions, TSession& session, std::function<QImage()> picture,
                         std::function<void()> saving, QObject* parent)
    : QObject(parent), actions_(actions), session_(session), picture_(std::move(picture)), saving_(std::move(saving)) {
  connect(actions.SaveData, &QAction::triggered, this, &TExportMenu::SaveData);
  connect(actions.SavePicture, &QAction::triggered, this, &TExportMenu::SavePicture);
  connect(actions.CopyData, &QAction::triggered, this, &TExportMenu::CopyData);
  connect(actions.CopyPicture, &QAction::triggered, this, &TExportMenu::CopyPicture);
  connect(actions.CopySummary, &QAction::triggered, this, &TExportMenu::CopySummary);
  if (!CanCopyImage()) RefuseCopyPicture();
}

void TExportMenu::ShowRun(bool shown) {
  for (QAction* action :
       {actions_.CopyData, actions_.SaveData, actions_.CopyPicture, actions_.SavePicture, actions_.CopySummary})
    action->setEnabled(shown);
  // Has to follow the loop, which has just switched Copy Picture on with the others.
  if (copyPictureRefused_) actions_.CopyPicture->setEnabled(false);
}

void TExportMenu::CopyData() {
  Guarded([this] {
    if (!session_.Ready()) return;
    // The limit passed here is also the one that decides on the message below. Its figure is
    // rounded up to stay an upper bound: exactly 60 MB shifts to 60, and the text says up to 61
    // MB.
    CopyText(QString::fromStdString(session_.DataText(DecimalSeparator(), MaxClipboardDataBytes)));
    // The note in the text is seen only once pasted: say it now.
    if (const size_t bound = RunDataSizeBound(session_.Run(), session_.Run().CurrentIter());
        bound > MaxClipboardDataBytes)
      ShowMessage(tr("Copy Data copied the %1 only: with the observations the data of these samples would "
                     "take up to %2 MB. Save Data writes them all.")
                      .arg(QString::fromUtf8(StatisticRow(session_.Run().Shape().Statistic).Plural))
                      .arg((bound >> 20) + 1)
                      .toStdString(),
                  AppTitle);
  });
}

void TExportMenu::CopySummary() {
  Guarded([this] {
    // Before the first sample there are no numbers to summarise.
    if (!session_.Ready() || session_.Run().CurrentIter() < 1) return;
    CopyText(QString::fromStdString(TRunSummary(session_.Run()).Text(DecimalSeparator())));
  });
}

void TExportMenu::SaveData() {
  Guarded([this] {
    // A second save is ignored while one is still going on.
    if (!session_.Ready() || session_.Saving()) return;
    // Checked before a name is asked for, so nobody picks a file that is then refused. The limit
    // applies only where files do not persist.
    if (const size_t bound = RunDataSizeBound(session_.Run(), session_.Run().CurrentIter());
        !FilesPersist && bound > MaxPageFileBytes) {
      ShowMessage("In the browser Save Data writes at most " + std::to_string(MaxPageFileBytes >> 20) +
                      " MB; the data up to this sample may take " + std::to_string((bound >> 20) + 1) +
                      " MB. Save from an earlier sample, or Copy Data for the means alone.",
                  AppTitle);
      return;
    }
    const std::string path = AskSaveFileName("Save Data", "samplora-data.tsv", "Tab-separated text (*.tsv *.txt)");
    if (path.empty()) return;
    // The order of the three outcomes matters: an error is shown; a save still going on is
    // announced through saving_ and not delivered here, since its file is unfinished; one already
    // complete is delivered at once.
    if (const std::string error = session_.Save(path, DecimalSeparator()); !error.empty())
      ShowMessage(error, AppTitle);
    else if (session_.Saving())
      saving_();
    else
      DeliverSavedFile(path);
  });
}

void TExportMenu::CopyPicture() {
  Guarded([this] {
    if (!session_.Ready()) return;
    // The callback carries the reason for a refusal, so the entry is turned off and the user is
    // pointed to Save Picture.
    CopyImage(picture_(), [this](const std::string& reason) {
      RefuseCopyPicture();
      ShowMessage("The browser did not copy the picture (" + reason +
                      "). Save Picture puts it among your downloads instead.",
                  AppTitle);
    });
  });
}

void TExportMenu::RefuseCopyPicture() {
  copyPictureRefused_ = true;
  actions_.CopyPicture->setText(QStringLiteral("Copy Picture (the browser refuses: use Save Picture)"));
  actions_.CopyPicture->setEnabled(false);
}

void TExportMenu::SavePicture() {
  Guarded([this] {
    if (!session_.Ready()) return;
    const std::string path = AskSaveFileName("Save Picture", "samplora.png", "PNG image (*.png)");
    if (path.empty()) return;
    // Encoded in memory first, so a picture that fails to encode leaves a file already at the path
    // untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const std::string error = picture_().save(&buffer, "PNG")
                                  ? WriteFileAtomically(path, std::string_view(png.constData(), size_t(png.size())))
                                  : std::string("The picture could not be encoded as PNG.");
    if (!error.empty())
      ShowMessage(SaveErrorText(path, error), AppTitle);
    else
      DeliverSavedFile(path);
  });
}
