#pragma once

#include <QFont>
#include <QStringList>

// The windows' typeface at `pixelSize` pixels: "MS Sans Serif" where present,
// else the nearest metric match, else a common sans-serif. The list is named
// out to the end: where none is installed (wine without Windows fonts), Qt's
// fallback on Windows may be any font, even a math font whose tall lines push
// the text out of the fields.
QFont WindowFont(int pixelSize);
