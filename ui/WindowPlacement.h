#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <optional>

class QWidget;

// A window's first place: `wanted` cut to fit `available` (never below
// `minimum`) and centred on it.
QRect FirstGeometry(QSize wanted, QSize minimum, QRect available);

// Where a window saved at `saved` goes back: cut to fit the area of
// `available` it overlaps most (never below `minimum`) and moved inside it;
// nothing when `saved` has no area or lies on none of them.
std::optional<QRect> RestoredGeometry(QRect saved, QSize minimum, const QList<QRect>& available);

// Moves and sizes `window` to its first place on its screen's available area,
// frame included; does nothing without a screen.
void PlaceFirstWindow(QWidget* window);

// Puts `window` back where `geometry` (QWidget::saveGeometry) left it, fitted
// to the screens' available areas; at its first place instead when
// `geometry` is empty, unreadable or off every screen. Call before the first show.
void PlaceRestoredWindow(QWidget* window, const QByteArray& geometry);
