#include <QLocale>

#include "platform/TextConv.h"

// The separator of the default QLocale (builds with Qt).
char DecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}
