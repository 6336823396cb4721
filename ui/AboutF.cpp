#include "ui/AboutF.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/SamploraVersion.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/WindowFont.h"

TAboutForm* AboutForm = nullptr;

namespace {

const char* const Purpose =
    "Watch sample means take the normal shape: a classroom demonstration of the central limit theorem.";
// The licence of packaging/copyright (Expat, which Debian calls MIT).
const char* const Licence = "MIT licence";
const char* const Copyright = "Copyright \u00A9 2026 the Samplora Demo authors";

constexpr int TextPixels = 11;
constexpr int TitlePixels = 24;
// The purpose sentence wraps at this many average characters: two lines.
constexpr int PurposeChars = 52;
constexpr int Margin = 16;
constexpr int GroupGap = 10;  // between the title block, the purpose and the legal lines

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("About"));
  const QFont text = WindowFont(TextPixels);
  setFont(text);
  setModal(false);
  move(190, 108);

  QFont title = WindowFont(TitlePixels);
  title.setBold(true);
  TitleLabel = MakeLabel(this, QString::fromUtf8(AppTitle), title);
  VersionLabel = MakeLabel(this, QStringLiteral("Version %1").arg(QLatin1String(SamploraVersion)), text);
  PurposeLabel = MakeLabel(this, QString::fromUtf8(Purpose), text);
  PurposeLabel->setWordWrap(true);
  // A wrapped label has no width of its own; a fixed one makes the dialog's
  // fixed height follow from it.
  PurposeLabel->setFixedWidth(QFontMetrics(text).averageCharWidth() * PurposeChars);
  LicenceLabel = MakeLabel(this, QString::fromUtf8(Licence), text);
  CopyrightLabel = MakeLabel(this, QString::fromUtf8(Copyright), text);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Margin, Margin, Margin, Margin);
  layout->setSpacing(2);
  layout->addWidget(TitleLabel);
  layout->addWidget(VersionLabel);
  layout->addSpacing(GroupGap);
  layout->addWidget(PurposeLabel, 0, Qt::AlignHCenter);
  layout->addSpacing(GroupGap);
  layout->addWidget(LicenceLabel);
  layout->addWidget(CopyrightLabel);
  layout->addSpacing(GroupGap);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addStretch();
  layout->addLayout(buttons);
  // The dialog takes the size its texts need in the font in use, and keeps it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->activate();
}

void TAboutForm::Button1Click() { hide(); }
