#include "ui/AboutF.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/SamploraVersion.h"

namespace {

TEST(AboutFormTest, StartsHiddenWithTheCreditsAndFixedSize) {
  TAboutForm form;
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.windowTitle(), "About");
  EXPECT_EQ(form.size(), QSize(242, 263));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.Label1->text(), "Samplora Demo");
  EXPECT_EQ(form.Label3->text(), "Samplora Project");
  EXPECT_TRUE(form.Label7->text().endsWith("@example.org"));
  EXPECT_TRUE(form.Label2->text().contains("Samplora Project"));
  // The version comes from the build: a filled-in number, not the template's placeholder.
  EXPECT_EQ(form.VersionLabel->text(), QStringLiteral("Version ") + SamploraVersion);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(SamploraVersion).hasMatch())
      << SamploraVersion;
  EXPECT_EQ(form.Button1->text(), "OK");
  EXPECT_TRUE(form.Button1->isDefault());
  EXPECT_EQ(form.Button1->geometry(), QRect(84, 224, 75, 25));
}

TEST(AboutFormTest, OkAndTheCloseBoxOnlyHide) {
  TAboutForm form;
  form.show();
  form.Button1->click();
  EXPECT_FALSE(form.isVisible());

  form.show();
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
  form.show();  // shown again, not re-created
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
