/*
 * Builds a fresh sans-serif font on each call, its families listed in order of preference.
 */
#include "ui/widgets/WindowFont.h"

QFont WindowFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // Qt ignores zero or negative sizes with a warning, leaving the default size.
  font.setPixelSize(pixelSize);
  return font;
}
