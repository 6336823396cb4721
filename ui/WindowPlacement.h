#pragma once

#include <QRect>

class QWidget;

// A window's first place: `wanted` cut to fit `available` (never below
// `minimum`) and centred on it.
QRect FirstGeometry(QSize wanted, QSize minimum, QRect available);

// Moves and sizes `window` to its first place on its screen's available area,
// frame included; does nothing without a screen.
void PlaceFirstWindow(QWidget* window);
