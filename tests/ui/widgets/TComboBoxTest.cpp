#include "ui/widgets/TComboBox.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include "prob/TProbDistDef.h"

namespace {

// The distribution list as narrow as the settings panel makes it: an entry
// that fits is shown whole, a longer one is cut at a character and ends in
// "…" within the box, never mid-glyph at its edge.
TEST(TComboBoxTest, AnEntryTooLongForTheClosedBoxEndsInAnEllipsis) {
  TComboBox box;
  for (const char* text : DistListTexts) box.addItem(QString::fromUtf8(text));
  box.setFixedSize(146, 21);
  const QString ellipsis = QString::fromUtf8("\u2026");
  int cut = 0;
  for (int i = 0; i < box.count(); ++i) {
    box.setCurrentIndex(i);
    const QString full = box.itemText(i), shown = box.ShownText();
    SCOPED_TRACE(full.toStdString());
    if (shown == full) continue;
    ++cut;
    ASSERT_TRUE(shown.endsWith(ellipsis));
    EXPECT_TRUE(full.startsWith(shown.chopped(1)));
    EXPECT_LT(box.fontMetrics().horizontalAdvance(shown), box.width());
  }
  EXPECT_GT(cut, 0) << "no entry was too long: the test shows nothing";
  box.setCurrentIndex(dtUniform);
  EXPECT_EQ(box.ShownText(), "Uniform (a,b)");
}

}  // namespace
