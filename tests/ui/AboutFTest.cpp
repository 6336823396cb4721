/*
 * Checks the About window's texts, its fixed layout and the two ways of dismissing it. Each test
 * builds its own form on the stack, so nothing carries over from one to the next. The text tests
 * read the labels of a form that was never shown, while the layout and closing tests call show()
 * first, because they depend on real sizes and on visibility.
 */
#include "ui/AboutF.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/SamploraVersion.h"

namespace {

TEST(AboutFormTest, StartsHiddenWithTheTrueCredits) {
  TAboutForm form;
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.windowTitle(), "About");
  EXPECT_EQ(form.TitleLabel->text(), "Samplora Demo");
  // The version comes from the build: a filled-in number, not the template's placeholder.
  EXPECT_EQ(form.VersionLabel->text(), QStringLiteral("Version ") + SamploraVersion);
  // At least two groups of digits are needed: "1.2" and "1.2.10" match, while "3", "1.2-rc" or an
  // unfilled template mark does not.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(SamploraVersion).hasMatch())
      << SamploraVersion;
  EXPECT_TRUE(form.PurposeLabel->text().contains("central limit theorem")) << form.PurposeLabel->text().toStdString();
  // packaging/copyright licenses the program under Expat, which Debian calls MIT.
  EXPECT_EQ(form.LicenceLabel->text(), "MIT licence");
  EXPECT_EQ(form.CopyrightLabel->text(), QString::fromUtf8("Copyright \u00A9 2026 the Samplora Demo authors"));
  EXPECT_EQ(form.Button1->text(), "OK");
  EXPECT_TRUE(form.Button1->isDefault());
}

TEST(AboutFormTest, NoPlaceholderTextInAnyLabel) {
  TAboutForm form;
  const QList<QLabel*> labels = form.findChildren<QLabel*>();
  // Without a label the loop below would pass having checked nothing.
  ASSERT_FALSE(labels.isEmpty());
  for (const QLabel* label : labels)
    for (const char* placeholder :
         {"example.org", "Available everywhere", "Open courseware", "Samplora Project", "@"})
      EXPECT_FALSE(label->text().contains(QLatin1String(placeholder), Qt::CaseInsensitive))
          << label->text().toStdString();
}

TEST(AboutFormTest, FixedSizeShowsEveryTextWhole) {
  TAboutForm form;
  form.show();
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.size(), form.minimumSize());
  const QRect inside = form.rect();
  QList<QWidget*> parts;
  for (QLabel* label : form.findChildren<QLabel*>()) {
    parts.append(label);
    // A wrapped label needs the height its width gives; a single line its whole width.
    const QSize needed = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
    EXPECT_GE(label->width(), needed.width()) << label->text().toStdString();
    EXPECT_GE(label->height(), needed.height()) << label->text().toStdString();
  }
  EXPECT_GE(parts.size(), 5);
  parts.append(form.Button1);
  for (int i = 0; i < parts.size(); ++i) {
    // geometry() is in the parent's coordinates, so comparing it with the form's own rectangle
    // relies on the parts being direct children of the form.
    EXPECT_TRUE(inside.contains(parts[i]->geometry())) << i;
    // Starting at i + 1 compares each pair once and no part with itself.
    for (int j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()));
  }
}

TEST(AboutFormTest, OkAndTheCloseBoxOnlyHide) {
  TAboutForm form;
  form.show();
  form.Button1->click();
  EXPECT_FALSE(form.isVisible());

  form.show();
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  // With this attribute close() would delete the form, which lives on the stack here and is shown
  // again below.
  EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
  form.show();  // shown again, not re-created
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
