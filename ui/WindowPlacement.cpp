#include "ui/WindowPlacement.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The window's outer rectangle and the frame around its client area, as
// QWidget::saveGeometry wrote them.
struct TSavedPlace {
  QRect Frame;
  QMargins Margins;
};

// The first fields of QWidget::saveGeometry's bytes (a layout Qt keeps from
// version to version), read here because restoreGeometry moves a window that
// was off every screen by itself, and that one should start afresh instead.
std::optional<TSavedPlace> ReadSavedPlace(const QByteArray& geometry) {
  QDataStream stream(geometry);
  stream.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major = 0;
  quint16 minor = 0;
  QRect frame;
  QRect normal;
  qint32 screenNumber = 0;
  quint8 maximized = 0;
  quint8 fullScreen = 0;
  qint32 screenWidth = 0;
  QRect client;
  stream >> magic >> major >> minor >> frame >> normal >> screenNumber >> maximized >> fullScreen;
  if (major > 1) stream >> screenWidth;
  if (major > 2) stream >> client;
  if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1) return std::nullopt;
  if (major <= 2) client = normal;
  // A frame wider than a title bar and a border is junk: no frame then.
  const auto side = [](int edge) { return edge >= 0 && edge <= 200 ? edge : 0; };
  return TSavedPlace{frame, {side(client.left() - frame.left()), side(client.top() - frame.top()),
                             side(frame.right() - client.right()), side(frame.bottom() - client.bottom())}};
}

}  // namespace

QRect FirstGeometry(QSize wanted, QSize minimum, QRect available) {
  // The minimum is applied last and wins: wanted 1200x900, available 1000x800 and minimum 1100x700
  // give 1100x800.
  const QSize size = wanted.boundedTo(available.size()).expandedTo(minimum);
  QRect place(QPoint(0, 0), size);
  place.moveCenter(available.center());
  return place;
}

std::optional<QRect> RestoredGeometry(QRect saved, QSize minimum, const QList<QRect>& available) {
  if (saved.width() <= 0 || saved.height() <= 0) return std::nullopt;
  const QRect* best = nullptr;
  long long bestArea = 0;
  for (const QRect& area : available) {
    const QRect common = saved.intersected(area);
    // In 64 bits: a corrupt size times another overflows an int.
    const long long overlap = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (overlap > bestArea) {
      bestArea = overlap;
      best = &area;
    }
  }
  if (!best) return std::nullopt;
  QRect place(saved.topLeft(), saved.size().boundedTo(best->size()).expandedTo(minimum));
  // Left and top win where the minimum is wider than the screen: the title bar
  // and the menus stay reachable.
  place.moveLeft(std::max(best->left(), std::min(place.left(), best->right() + 1 - place.width())));
  place.moveTop(std::max(best->top(), std::min(place.top(), best->bottom() + 1 - place.height())));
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

void PlaceRestoredWindow(QWidget* window, const QByteArray& geometry) {
  const QRect start = window->geometry();
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  const std::optional<TSavedPlace> saved = ReadSavedPlace(geometry);
  if (saved) {
    const QMargins& margins = saved->Margins;
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const std::optional<QRect> place = RestoredGeometry(saved->Frame, window->minimumSize() + frame, areas);
    // restoreGeometry for the maximised or full-screen state and the screen;
    // the place is ours, as the window is still hidden and nothing is drawn at
    // the size the bytes said.
    if (place && window->restoreGeometry(geometry)) {
      window->setGeometry(place->marginsRemoved(margins));
      return;
    }
  }
  // Nothing of a refused geometry stays: neither its size nor a maximised state.
  window->setWindowState(Qt::WindowNoState);
  window->setGeometry(start);
  PlaceFirstWindow(window);
}
