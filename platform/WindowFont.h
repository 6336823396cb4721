#pragma once

#include <QFont>
#include <QStringList>

// The windows' typeface at `pixelSize` pixels: "MS Sans Serif" where present,
// else the nearest metric match, else the system's sans-serif.
QFont WindowFont(int pixelSize);
