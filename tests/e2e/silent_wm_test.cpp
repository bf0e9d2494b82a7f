// A window manager that says it answers frame requests (_NET_REQUEST_FRAME_EXTENTS
// in _NET_SUPPORTED) and never does: played here by this test's own X connection
// on a bare Xvfb. The game asks it once per run, and every later window shows
// without asking; a window placed with its frame unknown goes where it was asked
// to be (the frame's corner, here where nobody frames it: the client's). How long
// that one question costs a start is a figure of bench/frame_wait_probe.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/placement_frame.h"
#include "desktop/placement_window.h"
#include "desktop/placement_x11.h"
#include "store/settings_store.h"
#include "x_harness.h"

// Xlib's macros clash with Qt names, so it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quibbix::e2e {
namespace {

// Claims the screen as a manager that answers frame requests, and answers none.
class SilentManager {
 public:
  explicit SilentManager(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    if (d_ == nullptr) return;
    const Window root = DefaultRootWindow(d_);
    check_ = XCreateSimpleWindow(d_, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom wmCheck = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(d_, "_NET_SUPPORTED", False);
    const Atom request = XInternAtom(d_, "_NET_REQUEST_FRAME_EXTENTS", False);
    for (Window w : {check_, root})
      XChangeProperty(d_, w, wmCheck, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&check_), 1);
    XChangeProperty(d_, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&request), 1);
    // Frame requests are sent to the root for whoever watches its children.
    XSelectInput(d_, root, SubstructureNotifyMask);
    request_ = request;
    XSync(d_, False);
  }
  ~SilentManager() {
    if (d_ != nullptr) XCloseDisplay(d_);
  }
  SilentManager(const SilentManager&) = delete;
  SilentManager& operator=(const SilentManager&) = delete;
  bool ok() const { return d_ != nullptr; }

  // The frame requests sent since the last call. Whoever asked has had its question
  // handled by the server by then (it waits for that), and the round trip here
  // brings every event the server made before it.
  int questions() {
    XSync(d_, False);
    int n = 0;
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      n += e.type == ClientMessage && e.xclient.message_type == request_;
    }
    return n;
  }

  // What the manager would set once it has made up its mind about a frame:
  // left, right, top, bottom.
  void tellFrame(unsigned long window, std::array<long, 4> extents) {
    const Atom frame = XInternAtom(d_, "_NET_FRAME_EXTENTS", False);
    XChangeProperty(d_, window, frame, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents.data()), 4);
    XSync(d_, False);
  }

 private:
  Display* d_;
  Window check_ = 0;
  Atom request_ = 0;
};

bool waitQt(const std::function<bool()>& done) {
  return waitFor([&] {
    QApplication::processEvents();
    return done();
  });
}

TEST(SilentWindowManager, IsAskedOncePerRunAndPlacedWithout) {
  TempDir home;
  XServer x(home.path(), false);
  SilentManager manager(x.display());
  ASSERT_TRUE(manager.ok());
  qputenv("DISPLAY", QByteArray::fromStdString(x.display()));
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.path()));
  int argc = 1;
  char name[] = "silent_wm_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  // The main window and four dialogs of other kinds, each asking for its outer size
  // before its first showing, as placement does. The first asks the manager, which
  // lets the question pass unanswered; none of the others asks, or waits, again,
  // though a manager that answers would be asked about each kind.
  //
  // Nobody redirects requests here, so the server has handled the question by the
  // time it answers the game's next request: the game stops waiting at its first look,
  // a handful of requests in all. One that went on looking for an answer until its
  // time limit would send thousands; how long the wait takes, under real managers, is
  // a figure of bench/frame_wait_probe.
  const Qt::WindowFlags kinds[] = {Qt::Window, Qt::Dialog, Qt::Tool,
                                   Qt::Dialog | Qt::WindowStaysOnTopHint,
                                   Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint};
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const Qt::WindowFlags kind : kinds) {
    SCOPED_TRACE("window " + std::to_string(windows.size() + 1) + " of kind " +
                 std::to_string(kind.toInt()));
    windows.push_back(std::make_unique<QWidget>(nullptr, kind));
    windows.back()->resize(200, 100);
    const unsigned long before = XNextRequest(desktop::x11Display());
    desktop::outerScreenSize(*windows.back());
    EXPECT_LT(XNextRequest(desktop::x11Display()) - before, 200u);
    EXPECT_EQ(manager.questions(), windows.size() == 1 ? 1 : 0);
    windows.back()->show();
  }

  // A stored corner, the frame unknown: the window shows where it was put and
  // stays there once the manager tells a frame.
  store::IniStore store;
  ASSERT_TRUE(store.WriteString(QStringLiteral("common"), QStringLiteral("MainForm"),
                                QStringLiteral("200,0,1,100,80,302,202")));
  QWidget window;
  window.resize(200, 100);
  desktop::restoreWindowPosition(window, store);
  window.show();
  EXPECT_TRUE(waitQt([&] { return window.windowHandle()->isExposed(); }));
  manager.tellFrame(window.winId(), {1, 1, 20, 1});
  EXPECT_TRUE(waitQt([&] { return desktop::knownScreenFrame(window).has_value(); }));
  QApplication::processEvents();
  EXPECT_EQ(window.geometry().topLeft(), QPoint(100, 80));
}

}  // namespace
}  // namespace quibbix::e2e
