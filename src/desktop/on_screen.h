#pragma once
#include <QRect>
#include <functional>

class QWidget;

namespace quibbix::desktop {

// Calls `then` once `window`, just shown, is on the screen as it painted
// itself. Without a compositing manager that is as soon as the event loop
// turns. A compositing manager (Mutter, or KWin and xfwm4 with compositing)
// may fade or zoom a new window in over a quarter of a second; a window
// opened over it meanwhile (the splash) would stand alone on the desktop.
// There `then` waits until the screen shows `probe` (a strip of the window in
// its own logical pixels that nothing animates, such as the tool bar) as the
// window draws it, and at most a second, for a manager that tints windows for
// good. `then` is not called when the window goes first.
void whenOnScreen(QWidget& window, QRect probe, std::function<void()> then);

}  // namespace quibbix::desktop
