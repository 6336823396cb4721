#include "ui/AboutF.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "app/SamploraVersion.h"
#include "ui/widgets/WindowFont.h"

TAboutForm* AboutForm = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top, int width, int height,
                  Qt::Alignment align, bool wrap) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setGeometry(left, top, width, height);
  label->setAlignment(align | Qt::AlignTop);
  label->setWordWrap(wrap);
  return label;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("About"));
  setFont(WindowFont(11));
  setModal(false);
  move(190, 108);
  setFixedSize(242, 263);

  // The texts are wider in the fallback fonts than in the original one, so the
  // centred single lines get the dialog's inner width to stay whole.
  Label1 = MakeLabel(this, "Samplora Demo", 30, 16, 183, 58, Qt::AlignHCenter, true);
  QFont title = WindowFont(24);
  title.setBold(true);
  Label1->setFont(title);
  VersionLabel = MakeLabel(this, "", 24, 72, 195, 13, Qt::AlignHCenter, false);
  VersionLabel->setText(QStringLiteral("Version %1").arg(QLatin1String(SamploraVersion)));
  Label3 = MakeLabel(this, "Samplora Project", 24, 88, 195, 13, Qt::AlignHCenter, false);
  QFont maker = WindowFont(11);
  maker.setBold(true);
  Label3->setFont(maker);
  Label5 = MakeLabel(this, "Statistics teaching materials", 24, 104, 195, 26,
                     Qt::AlignHCenter, true);
  Label4 = MakeLabel(this, "Open courseware", 24, 136, 195, 13, Qt::AlignHCenter, false);
  Label6 = MakeLabel(this, "Available everywhere", 24, 152, 195, 13, Qt::AlignHCenter, false);
  Label7 = MakeLabel(this, "samplora@example.org", 24, 168, 195, 13, Qt::AlignHCenter, false);
  Label2 = MakeLabel(this, "\u00A9 2026 Samplora Project", 24, 192, 195, 13, Qt::AlignHCenter, false);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setGeometry(84, 224, 75, 25);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);
}

void TAboutForm::Button1Click() { hide(); }
