/*
 * Computes a centred first rectangle and applies it to a window, frame included.
 */
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

QRect FirstGeometry(QSize wanted, QSize minimum, QRect available) {
  // The minimum is applied last and wins: wanted 1200x900, available 1000x800 and minimum 1100x700
  // give 1100x800.
  const QSize size = wanted.boundedTo(available.size()).expandedTo(minimum);
  QRect place(QPoint(0, 0), size);
  place.moveCenter(available.center());
  return place;
}

void PlaceFirstWindow(QWidget* window) {
  if (!window->screen()) return;
  // The frame's size beyond the client area, once the window system added one.
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  const QRect place = FirstGeometry(window->size() + frame, window->minimumSize() + frame,
                                    window->screen()->availableGeometry());
  // resize() takes the client size but move() the frame's corner, so only the size loses the
  // frame.
  window->resize(place.size() - frame);
  window->move(place.topLeft());
}
