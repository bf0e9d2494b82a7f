// End-to-end: the program's first second on a desktop with a window manager,
// watched frame by frame in the X server's framebuffer, and where its windows
// land on their first showing.

#include <gtest/gtest.h>

#include <QSettings>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "desktop/placement_frame.h"
#include "dialogs/dialog_placement.h"
#include "game_driver.h"
#include "store/settings_store.h"
#include "store_reports.h"
#include "window_managers.h"

namespace quibbix::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class Opening : public testing::Test {
 protected:
  explicit Opening(bool windowManager = true) : windowManager_(windowManager) {}
  void SetUp() override {
    x_ = std::make_unique<XServer>(tmp_.path(), windowManager_);
    home_ = tmp_.path() + "/home";
    ASSERT_EQ(x_->hasWindowManager(), windowManager_);
  }
  void TearDown() override {
    if (HasFailure()) {
      const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
      x_->screen().save(QString::fromStdString("e2e-" + name + ".png"));
    }
  }

  bool windowManager_;
  TempDir tmp_;
  std::unique_ptr<XServer> x_;
  std::string home_;
  std::unique_ptr<GameRun> run_;
};

// The slots of the chutes, where crates blink and arrive: the only part of
// the board that may change by itself in the first second.
bool inSlots(QPoint client) {
  for (int c = 0; c < 4; ++c)
    for (int s = 1; s <= 15; ++s)
      if (slotRect(c, s).translated(0, kFieldTop).contains(client)) return true;
  return false;
}

struct Sample {
  double ms;  // since the program was started
  QImage image;
};

TEST_F(Opening, TheMainWindowAppearsOnlyPaintedAndTheSplashFollows) {
  // Wide enough for the centred main window with its frame, where the effect
  // is drawn too: it grows from the pointer, which starts in the middle.
  const QRect watched(232, 164, 560, 440);
  // The screen before the program starts: no window of it yet.
  std::vector<Sample> samples{{0, x_->grab(watched)}};
  const auto t0 = Clock::now();
  run_ = std::make_unique<GameRun>(*x_, home_, 1);
  auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };

  // Every distinct picture, until the splash has been up for a while.
  std::optional<double> splashSeen;
  for (int n = 0; since() < 20000; ++n) {
    QImage now = x_->grab(watched);
    if (samples.empty() || now != samples.back().image)
      samples.push_back({since(), std::move(now)});
    if (n % 20 == 0 && !splashSeen && x_->find(kSplashTitle, kSplashSize)) splashSeen = since();
    if (splashSeen && since() > *splashSeen + 300) break;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_TRUE(splashSeen) << "no splash";
  const auto main = x_->find(kMainTitle, kMainSize);
  const auto splash = x_->find(kSplashTitle, kSplashSize);
  ASSERT_TRUE(main && splash);
  ASSERT_TRUE(watched.contains(main->frame));
  ASSERT_NE(main->frame, main->rect) << "the main window has no frame";

  // Watched-area coordinates.
  const QRect client = main->rect.translated(-watched.topLeft());
  const QRect frame = main->frame.translated(-watched.topLeft());
  const QRect title(frame.left(), frame.top(), frame.width(), client.top() - frame.top());
  const QRect splashArea = splash->rect.translated(-watched.topLeft());
  const QImage& last = samples.back().image;

  // The desktop as it was before the program started (a compositing manager
  // draws its own background), and that picture inverted by the show effect.
  const QImage& before = samples.front().image;
  const auto desktopAt = [&](const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y) & 0xffffffu, d = before.pixel(x, y) & 0xffffffu;
    return p == d || p == (~d & 0xffffffu);
  };
  // A compositing manager may fade or zoom the window in and puts a shadow
  // around it, which changes with the focus: its frames before the window is
  // whole are its own, and the splash must not stand alone meanwhile.
  const bool composited = x_->compositing();
  int effectFrames = 0;
  int fadeFrames = 0;
  int firstShown = -1;
  int firstWhole = -1;
  int firstWithSplash = -1;
  int bad = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const QImage& img = samples[i].image;
    int effect = 0;       // desktop pixels the effect has inverted
    int aroundFrame = 0;  // anything but the desktop outside the frame (no shadow counted)
    int titlePixels = 0;
    bool clientTouched = false;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y) & 0xffffffu;
        const bool desktop = desktopAt(img, x, y);
        if (desktop && p != (before.pixel(x, y) & 0xffffffu)) ++effect;
        if (!composited && !frame.contains(x, y) && p != (before.pixel(x, y) & 0xffffffu))
          ++aroundFrame;
        if (title.contains(x, y) && !desktop) ++titlePixels;
        if (client.contains(x, y) && !desktop) clientTouched = true;
      }
    const bool shown = clientTouched || titlePixels > title.width() * title.height() / 2;
    if (!shown) {
      if (effect > 0) ++effectFrames;
      continue;
    }
    if (firstShown < 0) firstShown = static_cast<int>(i);
    // Once the window is there, it is the finished board (crates aside), and
    // nothing of the effect is left around it.
    int differ = 0;
    for (int y = client.top(); y <= client.bottom(); ++y)
      for (int x = client.left(); x <= client.right(); ++x) {
        const QPoint inClient = QPoint(x, y) - client.topLeft();
        if (splashArea.contains(x, y) || inSlots(inClient)) continue;
        if (img.pixel(x, y) != last.pixel(x, y)) ++differ;
      }
    const bool splashUp = img.copy(splashArea) == last.copy(splashArea);
    if (composited && firstWhole < 0) {
      // Whole is when the tool bar, which nothing animates, is as it stays:
      // crates arrive and blink meanwhile, and Mutter's shadow shrinks when
      // the focus moves to the splash.
      const QRect toolBar(client.left(), client.top(), client.width(), kFieldTop);
      if (img.copy(toolBar) == last.copy(toolBar)) {
        firstWhole = static_cast<int>(i);
      } else {
        ++fadeFrames;
        if (splashUp) {
          ADD_FAILURE() << "at " << samples[i].ms
                        << " ms the splash is up and the main window not yet whole";
          img.save(QString::fromStdString("e2e-opening-" + std::to_string(i) + ".png"));
          if (++bad > 5) break;
        }
        continue;
      }
    }
    // Under a compositing manager what the window shows once whole is the
    // manager's drawing of it; the order is what the game answers for.
    if (!composited && (differ > 0 || aroundFrame > 0)) {
      ++bad;
      ADD_FAILURE() << "at " << samples[i].ms << " ms the main window shows " << differ
                    << " pixels not yet painted, with " << aroundFrame
                    << " pixels of something else around it";
      img.save(QString::fromStdString("e2e-opening-" + std::to_string(i) + ".png"));
      if (bad > 5) break;
    }
    if (firstWithSplash < 0 && splashUp) firstWithSplash = static_cast<int>(i);
  }
  RecordProperty("manager_fade_frames", fadeFrames);
  ASSERT_GE(firstShown, 0) << "the main window never showed";
  ASSERT_GE(firstWithSplash, 0);
  // The effect is over in a few milliseconds: how many of its pictures were
  // caught depends on the machine, so it is reported, not required.
  RecordProperty("effect_frames_seen", effectFrames);
  RecordProperty("first_board_ms", static_cast<int>(samples[firstShown].ms));
  RecordProperty("splash_after_board_ms",
                 static_cast<int>(samples[firstWithSplash].ms - samples[firstShown].ms));
  RecordProperty("frames_sampled", static_cast<int>(samples.size()));
}

// The stored settings of a run, written the way the game reads them.
void storePlacement(const std::string& home, const QString& text) {
  store::IniStore store(quibbix::storetest::failOnReport(),
                        quibbix::storetest::storeFileIn(QString::fromStdString(home + "/config")));
  store.WriteString(QStringLiteral("common"), QStringLiteral("MainForm"), text);
}

// Within one pixel, as a frame of odd size may round either way.
bool near(QPoint a, QPoint b) {
  return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

TEST_F(Opening, WindowsSitByTheirOuterSizesFromTheFirstShowing) {
  run_ = std::make_unique<GameRun>(*x_, home_, 1);
  const XWindow main = run_->main();
  ASSERT_NE(main.frame, main.rect) << "the main window has no frame";
  // Centred by the size with the frame the manager tells before the showing;
  // one that tells it only afterwards leaves the game to go by a likely frame.
  const QSize outer = tellsFrameBeforeShowing(testWindowManager())
                          ? main.frame.size()
                          : main.rect.size().grownBy(desktop::likelyFrame());
  EXPECT_EQ(main.frame.topLeft(), QPoint((1024 - outer.width()) / 2, (768 - outer.height()) / 2))
      << "not centred by its outer size " << outer.width() << " x " << outer.height();

  // Each dialog on its very first showing, by the formula with outer sizes.
  auto expectOverMain = [&](const XWindow& dialog, const char* which) {
    const QPoint expected =
        dialogs::dialogPosition(main.frame, main.rect.height(), dialog.frame.size());
    EXPECT_NE(dialog.frame, dialog.rect) << which << " has no frame";
    EXPECT_TRUE(near(dialog.frame.topLeft(), expected))
        << which << " at " << dialog.frame.x() << "," << dialog.frame.y() << ", formula "
        << expected.x() << "," << expected.y();
  };
  run_->closeSplash();
  const auto tongue = x_->waitWindow(kTongueTitle, kTongueSize);
  ASSERT_TRUE(tongue) << "no language dialog";
  expectOverMain(*tongue, "the language dialog");
  run_->chooseLanguage(false);

  x_->click(run_->window(toolButton(kExitBtn)));
  const auto question = x_->waitWindow(kMessageTitle, kMessageSize);
  ASSERT_TRUE(question) << "closing asks no question";
  expectOverMain(*question, "the message dialog");
  x_->key(*question, "Escape");
  ASSERT_TRUE(x_->waitGone(kMessageTitle, kMessageSize));

  x_->click(run_->window(toolButton(kHighScoreBtn)));
  const auto table = x_->waitWindow(kHighscoreTitle, kHighscoreSize);
  ASSERT_TRUE(table) << "no high-score dialog";
  expectOverMain(*table, "the high-score dialog");
  x_->key(*table, "Return");
  ASSERT_TRUE(x_->waitGone(kHighscoreTitle, kHighscoreSize));
}

// A bare X server: windows without frames, placed by their own sizes.
class OpeningWithoutWindowManager : public Opening {
 protected:
  OpeningWithoutWindowManager() : Opening(false) {}
};

TEST_F(OpeningWithoutWindowManager, WindowsSitByTheirOwnSizes) {
  run_ = std::make_unique<GameRun>(*x_, home_, 1);
  const XWindow main = run_->main();
  EXPECT_EQ(main.frame, main.rect);
  EXPECT_EQ(main.rect.topLeft(), QPoint((1024 - 500) / 2, (768 - 366) / 2));
  run_->closeSplash();
  const auto tongue = x_->waitWindow(kTongueTitle, kTongueSize);
  ASSERT_TRUE(tongue) << "no language dialog";
  EXPECT_EQ(tongue->rect.topLeft(), dialogs::dialogPosition(main.rect, 366, kTongueSize));
}

TEST_F(Opening, AStoredPlaceBeyondTheScreenKeepsTheWholeFrameOnIt) {
  // The place as the game stores it, its outer size with this manager's
  // frame, moved off the screen's corner as a larger screen would allow.
  run_ = std::make_unique<GameRun>(*x_, home_, 1);
  const QSize outer = run_->main().frame.size();
  run_->process().terminate(SIGKILL);
  ASSERT_TRUE(run_->process().waitExit(10s));
  storePlacement(
      home_,
      QStringLiteral("200,0,1,900,700,%1,%2").arg(900 + outer.width()).arg(700 + outer.height()));
  run_ = std::make_unique<GameRun>(*x_, home_, 1);
  const XWindow main = run_->main();
  // Inside the free area: fluxbox's and IceWM's task bars keep the bottom.
  EXPECT_EQ(main.frame.bottomRight(), x_->workArea().bottomRight());
}

}  // namespace
}  // namespace quibbix::e2e
