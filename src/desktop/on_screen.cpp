/*
 * Runs a callback only once a newly shown window is really visible on the X11 screen. Without an
 * X11 display or a compositing manager it just waits one event-loop turn. Otherwise a timer owned
 * by the window compares a strip of the window, as Qt paints it, with the pixels read back from
 * the root window. The check repeats until they match or a second has passed, and the callback
 * then runs from a separate zero-delay shot.
 */
#include "desktop/on_screen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "desktop/placement_frame.h"
#include "desktop/placement_x11.h"
#include "desktop/screen_zoom.h"

// Xlib's macros (None, Bool, Status, ...) clash with Qt names, so it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quibbix::desktop {

namespace {

constexpr int kPollMs = 10;
// Milliseconds; after this the callback runs even if no match was seen.
constexpr qint64 kLongestWait = 1000;

bool compositing(Display* d) {
  // An owner of the EWMH _NET_WM_CM_Sn selection for this screen means a compositing manager is
  // running.
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
  const Atom selection = XInternAtom(d, name.c_str(), False);
  return XGetSelectionOwner(d, selection) != 0;
}

// Whether the screen shows `probe` of the window as the window draws it now.
bool probeOnScreen(Display* d, QWidget& window, const QRect& probe) {
  const int zoom = currentZoom();
  const QImage drawn = window.grab(probe).toImage().convertToFormat(QImage::Format_RGB32);
  const auto w = static_cast<Window>(window.winId());
  int x = 0, y = 0;
  Window child = 0;
  // The probe is in logical pixels, so it is scaled to screen pixels: at zoom 2, a probe at y=10
  // starts 20 pixels below the window's origin.
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), probe.x() * zoom, probe.y() * zoom, &x, &y,
                             &child))
    return false;
  XWindowAttributes root;
  if (!XGetWindowAttributes(d, DefaultRootWindow(d), &root)) return false;
  // Only the part inside the screen can be read.
  const QRect wanted(x, y, drawn.width(), drawn.height());
  const QRect readable = wanted.intersected(QRect(0, 0, root.width, root.height));
  // With none of the strip on screen there is nothing to compare, so it counts as shown.
  if (readable.isEmpty()) return true;
  XImage* shown = XGetImage(d, DefaultRootWindow(d), readable.x(), readable.y(),
                            static_cast<unsigned>(readable.width()),
                            static_cast<unsigned>(readable.height()), AllPlanes, ZPixmap);
  if (shown == nullptr) return false;
  bool same = true;
  for (int row = 0; row < readable.height() && same; ++row)
    for (int col = 0; col < readable.width() && same; ++col) {
      // At wanted.x = -5 the readable area starts at 0, so its column 0 is column 5 of the grab.
      const QPoint inDrawn = QPoint(col, row) + readable.topLeft() - wanted.topLeft();
      // Only the RGB bits are compared; alpha and padding bits are masked off.
      same = (XGetPixel(shown, col, row) & 0xffffffu) == (drawn.pixel(inDrawn) & 0xffffffu);
    }
  XDestroyImage(shown);
  return same;
}

}  // namespace

void whenOnScreen(QWidget& window, QRect probe, std::function<void()> then) {
  Display* d = x11Display();
  if (d == nullptr || !compositing(d)) {
    QTimer::singleShot(0, &window, std::move(then));
    return;
  }
  auto* poll = new QTimer(&window);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  QObject::connect(poll, &QTimer::timeout, &window,
                   [poll, since, d, &window, probe, then = std::move(then)] {
                     const bool shown = probeOnScreen(d, window, probe);
                     if (!shown && since->elapsed() < kLongestWait) return;
                     qCDebug(lcPlacement, "%lld ms: %s %s after %lld ms", placementClock(),
                             qPrintable(window.objectName()),
                             shown ? "on the screen" : "not seen whole", since->elapsed());
                     poll->stop();
                     // Deferred, because this code is running inside the timer's own timeout
                     // signal.
                     poll->deleteLater();
                     // Out of this slot: `then` may run a modal dialog.
                     QTimer::singleShot(0, &window, then);
                   });
  poll->start(kPollMs);
}

}  // namespace quibbix::desktop
