#pragma once
// Real window managers from Debian for the end-to-end tests, started by name on
// a private X server. Each gets its settings, cache and runtime files in a
// scratch folder and, where it wants one, a session bus of its own; all of it
// is stopped by PID when the manager goes.
//
// QUIBBIX_TEST_WM=<name> chooses the manager every desktop test runs under
// (scripts/desktops.sh runs the set once per manager); without it, Openbox.

#include <memory>
#include <string>
#include <vector>

#include "x_harness.h"

namespace quibbix::e2e {

// The manager the desktop tests run under: QUIBBIX_TEST_WM, or "openbox".
std::string testWindowManager();

// The names this table knows.
std::vector<std::string> knownWindowManagers();

// Whether the manager of that name tells a window's frame before the window
// is shown (it answers _NET_REQUEST_FRAME_EXTENTS). KWin and fluxbox tell it
// only once the window is framed, and the game then takes a likely frame.
bool tellsFrameBeforeShowing(const std::string& name);

// Whether a move asked for by a client puts the window's frame there by its
// gravity (ICCCM); i3 puts the client area there whatever the gravity.
bool honoursGravity(const std::string& name);

// Whether a new window goes to the place it asks for on any monitor; i3 puts
// it on the monitor that has the focus.
bool honoursStoredPlaceAcrossMonitors(const std::string& name);

// Whether a test can move a window onto another monitor; xfwm4 stops it at
// the edge of the one it is on, by request and by an XTest drag alike.
bool movesAcrossMonitors(const std::string& name);

class WindowManager {
 public:
  // Starts `name` on `display` and waits until it manages the screen; throws
  // when the name is unknown or the manager does not come up. A panel of
  // `panel` pixels along the top is kept free by the manager, as a desktop's
  // panel is. `dpy` is the test's own connection to the server.
  // "fake-kwin" and "fake-fluxbox" are the small stand-ins of tests/support/fake_wm.cpp,
  // which keep `bottomPanel` pixels free along the bottom too.
  WindowManager(const std::string& name, const std::string& display, const std::string& dir,
                int panel, Display* dpy, int bottomPanel = 0);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  const std::string& name() const { return name_; }
  bool running() { return wm_ && wm_->running(); }
  // The manager's own top-level windows (a task bar, a check window): none
  // of them is the game's.
  bool isOwn(unsigned long window) const;
  // i3 has no minimising: a window is only ever on some workspace.
  bool minimises() const { return name_ != "i3"; }
  // The command that shows another workspace than the one `window` is on
  // (`away`), or that window's workspace again.
  std::vector<std::string> workspaceCommand(unsigned long window, bool away) const;
  // What the manager wrote to its log, for a failing test.
  std::string logFile() const { return dir_ + "/wm.log"; }

 private:
  std::string name_;
  std::string dir_;
  std::unique_ptr<Child> bus_;
  std::unique_ptr<Child> wm_;
  std::vector<unsigned long> own_;
  unsigned long panel_ = 0;
  Display* dpy_ = nullptr;
};

}  // namespace quibbix::e2e
