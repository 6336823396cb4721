#include "ui/HowToF.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <vector>

#include "tests/FirstKinds.h"
#include "tests/ui/MainFormParts.h"
#include "ui/MainF.h"
#include "ui/SettingsPanel.h"
#include "ui/widgets/TComboBox.h"

namespace {

// The guide as the reader sees it, without markup.
QString GuideText() {
  THowToForm guide;
  return guide.Text->toPlainText();
}

// A control's or entry's name as the guide writes it: no mnemonic marks, no
// trailing dots or colon.
QString ShownName(QString text) {
  text.remove(QLatin1Char('&'));
  text.remove(QStringLiteral("..."));
  if (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

// The key exactly, not the start of a longer one (Ctrl+S in Ctrl+Shift+S).
QString KeyPattern(const QString& key) {
  return QRegularExpression::escape(key) + QStringLiteral("(?=[\\s,;.)])");
}

// Every menu entry with a shortcut appears in the guide as "Name (..., Key)",
// with each of its keys, so a changed or new shortcut cannot go unexplained.
TEST(HowToFormTest, GuideGivesEveryMenuShortcutBesideItsEntry) {
  const QString guide = GuideText();
  TMainForm form;
  int checked = 0;
  for (const QAction* action : form.findChildren<QAction*>()) {
    if (action->shortcuts().isEmpty() || action->menu()) continue;
    const QString name = ShownName(action->text());
    for (const QKeySequence& key : action->shortcuts()) {
      const QString keyText = key.toString(QKeySequence::PortableText);
      const QRegularExpression beside(QRegularExpression::escape(name) + QStringLiteral("\\s*\\([^)]*") +
                                      KeyPattern(keyText));
      EXPECT_TRUE(beside.match(guide).hasMatch()) << name.toStdString() << " with " << keyText.toStdString();
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// Every Alt letter of the main window (field labels, buttons, menus) appears
// as "Alt+X ... Name" within one item of the guide's list.
TEST(HowToFormTest, GuideGivesEveryAltLetterWithItsControl) {
  const QString guide = GuideText();
  TMainForm form;
  QList<QString> texts;
  for (const QLabel* label : form.findChildren<QLabel*>())
    if (label->buddy() && label->window() == &form) texts.append(label->text());
  for (const QPushButton* button : form.findChildren<QPushButton*>())
    if (button->window() == &form) texts.append(button->text());
  for (const QMenuBar* bar : form.findChildren<QMenuBar*>())
    for (const QAction* menu : bar->actions()) texts.append(menu->text());
  int checked = 0;
  for (const QString& text : texts) {
    const int mark = text.indexOf(QLatin1Char('&'));
    if (mark < 0 || mark + 1 >= text.size()) continue;
    const QString letter = text.mid(mark + 1, 1).toUpper();
    const QRegularExpression item(QStringLiteral("Alt\\+") + QRegularExpression::escape(letter) +
                                  QStringLiteral("\\s[^,;]*") + QRegularExpression::escape(ShownName(text)));
    EXPECT_TRUE(item.match(guide).hasMatch()) << text.toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The guide lists the kinds below Uniform, and the kinds of whole numbers,
// in the words it always used for the first kinds; a kind added later joins
// its list before From Data.
TEST(HowToFormTest, GuideListsTheKindsInItsWords) {
  std::vector<TKindRow> more(std::begin(FirstKinds), std::end(FirstKinds));
  TKindRow weibull = GammaKind;
  weibull.ListText = "Weibull (k, lambda)";
  weibull.Words = "Weibull";
  more.insert(more.end() - 1, weibull);
  TKindRow counts = PoissonKind;
  counts.Words = "negative binomial";
  more.insert(more.end() - 1, counts);
  const struct {
    std::vector<TKindRow> kinds;
    QString later, counts;
  } cases[] = {
      {{std::begin(FirstKinds), std::end(FirstKinds)},
       "Poisson, discrete uniform (a die), gamma, beta, Student t, Cauchy, a normal mixture (two humps) and "
       "<b>From Data</b>",
       "Bernoulli, binomial, geometric, Poisson, discrete uniform"},
      {more,
       "Poisson, discrete uniform (a die), gamma, beta, Student t, Cauchy, a normal mixture (two humps), Weibull, "
       "negative binomial and <b>From Data</b>",
       "Bernoulli, binomial, geometric, Poisson, discrete uniform, negative binomial"},
  };
  for (const auto& c : cases) {
    const QString guide = THowToForm::GuideHtml(c.kinds);
    EXPECT_TRUE(guide.contains(QStringLiteral("<p>Below Uniform the list goes on: ") + c.later + QStringLiteral(".\n")))
        << c.later.toStdString();
    EXPECT_TRUE(guide.contains(QStringLiteral("for counts (") + c.counts + QStringLiteral(") every bin holds")))
        << c.counts.toStdString();
  }
}

// The guide the window opens names every kind below Uniform.
TEST(HowToFormTest, GuideNamesEveryLaterKind) {
  const QString guide = GuideText();
  for (int kind = dtUniform + 1; kind < DistKindCount; ++kind) {
    const TKindRow& row = KindTable[kind];
    const QString words = QString::fromUtf8(row.Introduction ? row.Introduction : row.Words);
    EXPECT_TRUE(guide.contains(words)) << row.ListText;
  }
}

// The geometric counts the failures before the first success (mean 1 at
// p = 0.5), which its name does not say: its entry in the distribution list
// and the guide say it; no other entry has help.
TEST(HowToFormTest, GeometricsCountIsSaidInItsListEntryAndTheGuide) {
  const QString guide = GuideText();
  EXPECT_TRUE(guide.contains(QStringLiteral("failures before the first success"))) << guide.toStdString();
  EXPECT_TRUE(guide.contains(QStringLiteral("at p = 0.5 its mean \u03bc is 1")));
  TMainForm form;
  const TMainFormParts parts(form);
  const QComboBox* list = parts.Settings->KindList;
  for (int kind = 0; kind < list->count(); ++kind) {
    const QString help = list->itemData(kind, Qt::ToolTipRole).toString();
    if (kind == dtGeometric)
      EXPECT_EQ(help.toStdString(),
                "The number of failures before the first success, from 0 up: at p = 0.5 its mean \u03bc is 1.");
    else
      EXPECT_TRUE(help.isEmpty()) << list->itemText(kind).toStdString();
  }
}

// The mean's Skewness line came and went with options a teacher would not
// connect with it: the guide names every one of them.
TEST(HowToFormTest, GuideSaysWhichChoicesBringTheMeansSkewness) {
  const QString guide = GuideText();
  const qsizetype at = guide.indexOf(QStringLiteral("Skewness: "));
  ASSERT_GE(at, 0);
  const QString paragraph = guide.mid(at, guide.indexOf(QLatin1Char('\n'), at) - at);
  TMainForm form;
  const TMainFormParts parts(form);
  for (const QAction* option : {parts.Actions.SameAxis, parts.Actions.Compare, parts.Actions.WholeNumberBins})
    EXPECT_TRUE(paragraph.contains(ShownName(option->text()))) << option->text().toStdString();
}

}  // namespace
