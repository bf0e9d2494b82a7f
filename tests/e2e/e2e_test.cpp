// End-to-end: the real program on a private X server, played with real pointer
// and key events and checked on the screen and in the stored settings.

#include <gtest/gtest.h>

#include <QSettings>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dialogs/score_table.h"
#include "game_driver.h"
#include "store/settings_store.h"
#include "store_reports.h"
#include "view/field_canvas.h"
#include "view/sheets.h"
#include "window_managers.h"

namespace quibbix::e2e {
namespace {

bool sameRgb(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xffffffu) != (b.pixel(x, y) & 0xffffffu)) return false;
  return true;
}

// The scoreboard as the game's own drawing code paints it.
QImage expectedScoreboard(int level, int score, bool german) {
  view::FieldCanvas canvas(view::Sheets::load());
  canvas.drawBackground();
  if (german) canvas.setCaptions(QStringLiteral("Stufe:"), QStringLiteral("Punkte:"));
  canvas.drawScoreboard(level, score);
  return canvas.image().copy(kScoreboardRect);
}

// Which 15 x 15 tiles of the picture differ.
int changedTiles(const QImage& before, const QImage& after) {
  int changed = 0;
  for (int t = 0; t < 64; ++t) {
    const QRect tile(15 * (t % 8), 15 * (t / 8), 15, 15);
    if (!sameRgb(before.copy(tile), after.copy(tile))) ++changed;
  }
  return changed;
}

// The pause text: blue letters on black and nothing else.
bool showsPauseText(const QImage& window) {
  const QImage label = window.copy(kPauseTextRect);
  int blue = 0;
  for (int y = 0; y < label.height(); ++y)
    for (int x = 0; x < label.width(); ++x) {
      const QRgb p = label.pixel(x, y);
      if (qRed(p) != 0 || qGreen(p) != 0) return false;
      if (qBlue(p) > 128) ++blue;
    }
  return blue > 100;
}

// The stored settings of a run, read the way the game reads them.
struct Stored {
  explicit Stored(const std::string& home)
      : store(quibbix::storetest::failOnReport(),
              quibbix::storetest::storeFileIn(QString::fromStdString(home + "/config"))) {}
  QString value(const char* name) {
    return store.ReadString(QStringLiteral("common"), QString::fromLatin1(name),
                            QStringLiteral("?"));
  }
  dialogs::ScoreRows table() { return dialogs::readTable(store); }
  store::IniStore store;
};

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<XServer>(tmp_.path());
    home_ = tmp_.path() + "/home";
  }
  void TearDown() override {
    // Where a test failed, the screen and the logs tell why: they are kept in
    // the working folder, the rest of the scratch folder goes.
    if (!HasFailure()) return;
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    x_->screen().save(QString::fromStdString("e2e-" + name + ".png"));
    const std::string wmLog = "wm-" + x_->windowManager() + "/wm.log";
    for (const std::string& log : {std::string("home/quibbix.log"), std::string("xdotool.log"),
                                   std::string("xvfb.log"), wmLog}) {
      std::error_code ec;
      std::filesystem::copy_file(
          tmp_.path() + "/" + log,
          "e2e-" + name + "-" + std::filesystem::path(log).filename().string(),
          std::filesystem::copy_options::overwrite_existing, ec);
    }
  }

  // Starts the game with the test's settings folder, ending a run still going.
  GameRun* start(std::uint32_t seed) {
    run_.reset();
    run_ = std::make_unique<GameRun>(*x_, home_, seed);
    return run_.get();
  }
  // Starts the game and takes it through the first start, answering English
  // or German.
  GameRun* firstRun(std::uint32_t seed, bool german) {
    GameRun* run = start(seed);
    run->main();
    run->closeSplash();
    run->chooseLanguage(german);
    return run;
  }

  // Plays the triple the seed offers and waits for the score to show 3.
  void playTriple(GameRun& run, const TripleOffer& offer, bool german) {
    const Board before = run.board();
    const int k = before.fromTop(offer.onto, 0);
    ASSERT_EQ(before.fromTop(offer.onto, 1), k) << "the dealt position is not on the screen";
    ASSERT_EQ(before.fromTop(offer.from, 0), k) << "the dealt position is not on the screen";
    const int third = before.fromTop(offer.onto, 2);
    const QImage picture = run.fieldImage().copy(kPictureRect);

    EXPECT_EQ(run.carry(offer.from, offer.onto), k);
    const QImage three = expectedScoreboard(1, 3, german);
    EXPECT_TRUE(waitFor([&] { return sameRgb(run.fieldImage().copy(kScoreboardRect), three); }))
        << "the scoreboard does not show level 1 and score 3";
    // The three went: the crate that lay under the pair is on top again.
    const Board after = run.board();
    EXPECT_EQ(std::abs(after.fromTop(offer.onto, 0)), std::abs(third));
    EXPECT_EQ(changedTiles(picture, run.fieldImage().copy(kPictureRect)), 1);
  }

  TempDir tmp_;
  std::unique_ptr<XServer> x_;
  std::string home_;
  // Kept to the end, so that a failure's screenshot still shows the game.
  std::unique_ptr<GameRun> run_;
};

TEST_F(EndToEnd, FirstStartAsksTheLanguageThenADragMovesTheTopCrate) {
  GameRun* run = firstRun(findLowSeed(1), false);
  const QImage english = expectedScoreboard(1, 0, false);
  EXPECT_TRUE(waitFor([&] { return sameRgb(run->fieldImage().copy(kScoreboardRect), english); }))
      << "English captions, level 1, score 0";

  // A move that forms no group: an ordinary crate, over a different one below
  // it, onto a chute whose top is of another kind.
  const Board before = run->board();
  int from = -1, to = -1;
  for (int a = 0; a < 4 && from < 0; ++a) {
    const int crate = before.fromTop(a, 0);
    if (before.height(a) < 2 || crate < 1 || crate > 31 || before.fromTop(a, 1) == crate) continue;
    for (int b = 0; b < 4; ++b)
      if (b != a && before.height(b) >= 1 && before.height(b) <= 12 &&
          std::abs(before.fromTop(b, 0)) != crate) {
        from = a;
        to = b;
        break;
      }
  }
  ASSERT_GE(from, 0) << "no plain move on this board";

  const int crate = before.fromTop(from, 0);
  EXPECT_EQ(run->carry(from, to), crate);
  // New crates may have come in at the bottoms meanwhile; the tops tell.
  const Board after = run->board();
  EXPECT_EQ(after.fromTop(to, 0), crate);
  EXPECT_EQ(std::abs(after.fromTop(to, 1)), std::abs(before.fromTop(to, 0)));
  EXPECT_EQ(std::abs(after.fromTop(from, 0)), std::abs(before.fromTop(from, 1)));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(after.hand(c), 0) << "chute " << c;
}

TEST_F(EndToEnd, ATripleScoresThreeAndUncoversOneTile) {
  const TripleOffer offer = findTripleSeed(1);
  GameRun* run = firstRun(offer.seed, false);
  playTriple(*run, offer, false);

  // A picture of the game in play, with a crate in the hand.
  if (const char* path = std::getenv("QUIBBIX_SCREENSHOT")) {
    // A fuller board makes a better picture: let the clock bring some crates.
    auto crates = [&] {
      const Board b = run->board();
      return b.height(0) + b.height(1) + b.height(2) + b.height(3);
    };
    EXPECT_TRUE(waitFor([&] { return crates() >= 24; }, 60s));
    const Board b = run->board();
    int from = 0;
    while (from < 3 && b.height(from) == 0) ++from;
    const int to = (from + 1) % 4;
    const int crate = b.fromTop(from, 0);
    x_->moveTo(run->overChute(from));
    x_->press();
    x_->moveTo(run->overChute(to));
    EXPECT_TRUE(waitFor([&] { return std::abs(run->board().hand(to)) == std::abs(crate); }));
    EXPECT_TRUE(run->windowImage().save(QString::fromLocal8Bit(path), "PNG"));
    x_->release();
  }
}

TEST_F(EndToEnd, PauseFreezesTheBoardUntilAClickOnTheField) {
  GameRun* run = firstRun(findLowSeed(1), false);
  // Running, the field changes by itself: crates arrive, specials blink.
  const QImage running = run->fieldImage();
  EXPECT_TRUE(waitFor([&] { return !sameRgb(run->fieldImage(), running); }))
      << "the running game stands still";

  x_->click(run->window(toolButton(kPauseBtn)));
  ASSERT_TRUE(waitFor([&] { return showsPauseText(run->windowImage()); })) << "no pause text";
  // Off the tool bar before its hint pops up over the field.
  x_->moveTo(QPoint(1000, 740));
  ASSERT_TRUE(waitFor([&] { return x_->windows().size() == 1; })) << "a window besides the game";

  // An absence can only be watched: for longer than an arrival takes (2 s),
  // nothing on the field may change.
  const QImage paused = run->fieldImage();
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(sameRgb(run->fieldImage(), paused)) << "the paused board moves";
    std::this_thread::sleep_for(100ms);
  }

  // A click beside the chutes resumes the game.
  x_->click(run->field(QPoint(400, 150)));
  EXPECT_TRUE(waitFor([&] { return !showsPauseText(run->windowImage()); }))
      << "the pause text stays";
  const QImage resumed = run->fieldImage();
  EXPECT_TRUE(waitFor([&] { return !sameRgb(run->fieldImage(), resumed); }))
      << "the game does not run again";
}

// Out of sight through the window manager (minimised, or another workspace shown), a
// running game waits: the window comes back paused with the crates it had, and only a click
// on the field lets crates arrive again.
TEST_F(EndToEnd, AGameOutOfSightWaitsForItsPlayer) {
  // The pause text covers slots 7 to 10; this seed's chutes stay lower.
  const auto crates = [](const Board& b) {
    int n = 0;
    for (int c = 0; c < 4; ++c)
      for (int s = 1; s <= 6; ++s) n += b.at(c, s) != 0;
    return n;
  };
  // One run for both: the second absence follows the first one's resuming click.
  GameRun* run = firstRun(findLowSeed(1), false);
  const XWindow main = run->main();
  const std::string id = std::to_string(main.id);
  for (const bool minimise : {true, false}) {
    SCOPED_TRACE(minimise ? "minimised" : "another workspace shown");
    if (minimise && !x_->canMinimise()) continue;
    x_->moveTo(QPoint(1000, 740));
    const int before = crates(run->board());

    if (minimise) {
      x_->xdo({"windowminimize", "--sync", id});
    } else {
      x_->otherWorkspace(main, true);
    }
    ASSERT_TRUE(waitFor([&] { return x_->putAway(main); }))
        << "the window manager did not put the window away";
    // The manager's word reached the game before this ping, which the game
    // answers once it has handled everything that came earlier: from here on
    // the game has either paused or missed its chance.
    ASSERT_TRUE(x_->answers(main)) << "the game does not answer";

    if (minimise) {
      x_->xdo({"windowactivate", "--sync", id});
    } else {
      x_->otherWorkspace(main, false);
    }
    ASSERT_TRUE(x_->waitWindow(kMainTitle, kMainSize)) << "the window does not come back";
    ASSERT_TRUE(waitFor([&] { return showsPauseText(run->windowImage()); })) << "not paused";
    // One crate may have arrived in the moment before the window went.
    const int kept = crates(run->boardNow());
    EXPECT_GE(kept, before);
    EXPECT_LE(kept, before + 1) << "crates arrived while the window was out of sight";

    // Coming back resumes nothing: once the game has handled its return, the
    // pause still stands.
    const QImage paused = run->fieldImage();
    ASSERT_TRUE(x_->answers(main)) << "the game does not answer";
    EXPECT_TRUE(sameRgb(run->fieldImage(), paused)) << "the restored game runs by itself";

    x_->click(run->field(QPoint(400, 150)));
    EXPECT_TRUE(waitFor([&] { return !showsPauseText(run->windowImage()); }))
        << "the pause text stays";
    EXPECT_TRUE(waitFor([&] { return crates(run->boardNow()) > kept; }))
        << "no crate arrives after the resuming click";
  }
}

// A window manager that starts after the game, or restarts, takes the window over: it
// unmaps and reparents it for a moment, and the game plays on.
TEST_F(EndToEnd, AManagerTakingTheWindowOverDoesNotPauseTheGame) {
  x_ = std::make_unique<XServer>(tmp_.path(), /*windowManager=*/false);
  GameRun* run = firstRun(findLowSeed(1), false);
  x_->moveTo(QPoint(1000, 740));
  for (const char* how : {"started", "restarted"}) {
    SCOPED_TRACE(how);
    x_->startWindowManager();
    const auto framed = x_->waitWindow(kMainTitle, kMainSize);
    ASSERT_TRUE(framed) << "the manager does not take the window";
    // Everything the takeover sent the game has been handled once it answers.
    ASSERT_TRUE(x_->answers(*framed)) << "the game does not answer";
    run->main();
    EXPECT_FALSE(showsPauseText(run->windowImage())) << "paused";
    const QImage now = run->fieldImage();
    EXPECT_TRUE(waitFor([&] { return !sameRgb(run->fieldImage(), now); }))
        << "the game stands still";
  }
}

// The end of a desktop session (SIGTERM, SIGINT, SIGHUP) is a close the player already
// agreed to: the choices of the run are stored, nothing is asked, the status is 0, also
// while a question of the game is open.
TEST_F(EndToEnd, TheSessionsEndStoresTheRunsChoices) {
  struct Case {
    const char* signalName;
    int signal;
    bool questionOpen;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, true}};
  bool german = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signalName);
    GameRun* run = c.signal == SIGTERM ? firstRun(findLowSeed(1), german) : start(findLowSeed(1));
    if (c.signal != SIGTERM) run->closeSplash();
    const XWindow main = run->main();
    x_->key(main, "m");
    x_->key(main, "ctrl+l");
    german = !german;
    run->chooseLanguage(german);
    if (c.questionOpen) {
      x_->key(run->main(), "ctrl+q");
      ASSERT_TRUE(x_->waitWindow(kMessageTitle, kMessageSize)) << "no close question";
    }
    run->process().terminate(c.signal);
    ASSERT_TRUE(run->process().waitExit()) << "the game goes on after " << c.signalName;
    EXPECT_EQ(run->process().exitCode(), 0);

    Stored stored(home_);
    EXPECT_EQ(stored.value("sound"), c.signal == SIGTERM ? "0" : "1") << "M was not stored";
    EXPECT_EQ(stored.value("tongue"), german ? "1" : "0") << "the language was not stored";
    EXPECT_NE(stored.value("MainForm"), "?") << "the window place was not stored";
  }
}

TEST_F(EndToEnd, ALostGameTakesATypedNameIntoTheTable) {
  const TripleOffer offer = findTripleSeed(1);
  GameRun* run = firstRun(offer.seed, false);
  playTriple(*run, offer, false);

  // Every press on the picture brings a crate, until one finds its chute full.
  std::optional<XWindow> message;
  for (int press = 0; press < 200 && !message; ++press) {
    x_->click(run->field(QPoint(414, 250)));
    message = x_->find(kMessageTitle, kMessageSize);
  }
  if (!message) message = x_->waitWindow(kMessageTitle, kMessageSize);
  ASSERT_TRUE(message) << "the game does not end";
  x_->key(*message, "Return");
  EXPECT_TRUE(x_->waitGone(kMessageTitle, kMessageSize));

  const auto table = x_->waitWindow(kHighscoreTitle, kHighscoreSize);
  ASSERT_TRUE(table) << "no high-score dialog";
  const std::string name = "Tester Ä,1";
  x_->bindLetter("adiaeresis", "Adiaeresis");
  x_->key(*table, "ctrl+a");
  x_->type(*table, name);
  x_->key(*table, "Return");
  EXPECT_TRUE(x_->waitGone(kHighscoreTitle, kHighscoreSize));

  // Every crate dissolved, and the board stays so: what is left in a slot is
  // the last dissolve frame, no crate.
  const Board after = run->boardNow();
  for (int c = 0; c < 4; ++c)
    for (int s = 1; s <= 15; ++s)
      EXPECT_TRUE(after.at(c, s) == 0 || after.at(c, s) == kUnknown)
          << "a crate " << after.at(c, s) << " in chute " << c << " slot " << s;

  Stored stored(home_);
  const dialogs::ScoreRows rows = stored.table();
  EXPECT_EQ(rows[0].name.toStdString(), name);
  EXPECT_EQ(rows[0].score, 3);
  EXPECT_EQ(rows[1], dialogs::defaultEntry());
  EXPECT_EQ(stored.value("player").toStdString(), name);
}

// A move asked for by another program (xdotool, a pager) has put the window
// at `place`: its frame's corner, by the gravity the game gives its window;
// i3, which ignores gravity, puts the client area there.
bool movedTo(const XWindow& w, QPoint place) {
  return (honoursGravity(testWindowManager()) ? w.frame : w.rect).topLeft() == place;
}

TEST_F(EndToEnd, ClosingKeepsLanguagePlaceAndTableForTheNextStart) {
  const TripleOffer offer = findTripleSeed(1);
  QPoint place(100, 80);
  // What is kept is the corner of the window's frame.
  QPoint framePlace;
  QImage germanBoard;
  {
    GameRun* run = firstRun(offer.seed, true);
    germanBoard = expectedScoreboard(1, 0, true);
    EXPECT_TRUE(waitFor([&] {
      return sameRgb(run->fieldImage().copy(kScoreboardRect), germanBoard);
    })) << "German captions at once";

    x_->xdo({"windowmove", std::to_string(run->main().id), std::to_string(place.x()),
             std::to_string(place.y())});
    ASSERT_TRUE(waitFor([&] { return movedTo(run->main(), place); }));
    place = run->main().rect.topLeft();
    framePlace = run->main().frame.topLeft();
    playTriple(*run, offer, true);

    x_->click(run->window(toolButton(kExitBtn)));
    const auto question = x_->waitWindow(kMessageTitle, kMessageSize);
    ASSERT_TRUE(question) << "closing asks no question";
    x_->key(*question, "Return");
    // A running game with points is offered to the table on the way out.
    const auto table = x_->waitWindow(kBestenlisteTitle, kHighscoreSize);
    ASSERT_TRUE(table) << "no high-score dialog on closing";
    x_->key(*table, "Return");
    ASSERT_TRUE(run->process().waitExit()) << "the game does not end";
    EXPECT_EQ(run->process().exitCode(), 0);
  }
  {
    Stored stored(home_);
    EXPECT_EQ(stored.value("sound"), "1");
    EXPECT_EQ(stored.value("tongue"), "1");
    const QStringList mainForm = stored.value("MainForm").split(QLatin1Char(','));
    ASSERT_EQ(mainForm.size(), 7) << stored.value("MainForm").toStdString();
    EXPECT_EQ(mainForm[0], "200");
    EXPECT_EQ(mainForm[3].toInt(), framePlace.x());
    EXPECT_EQ(mainForm[4].toInt(), framePlace.y());
    EXPECT_EQ(stored.table()[0], (dialogs::ScoreEntry{QStringLiteral("Vormlab"), 3}));
  }
  {
    GameRun& run = *start(offer.seed);
    EXPECT_EQ(run.main().frame.topLeft(), framePlace);
    EXPECT_EQ(run.main().rect.topLeft(), place);
    run.closeSplash();
    // The language dialog would be modal: that the pause button answers shows
    // that none came.
    x_->click(run.window(toolButton(kPauseBtn)));
    EXPECT_TRUE(waitFor([&] { return showsPauseText(run.windowImage()); }));
    EXPECT_FALSE(x_->find(kTongueTitle, kTongueSize)) << "the language is asked again";
    EXPECT_TRUE(sameRgb(run.fieldImage().copy(kScoreboardRect), germanBoard))
        << "the captions are not German";

    x_->click(run.window(toolButton(kExitBtn)));
    const auto question = x_->waitWindow(kMessageTitle, kMessageSize);
    ASSERT_TRUE(question) << "closing asks no question";
    x_->key(*question, "Return");
    ASSERT_TRUE(run.process().waitExit()) << "the game does not end";
  }
  Stored stored(home_);
  EXPECT_EQ(stored.table()[0], (dialogs::ScoreEntry{QStringLiteral("Vormlab"), 3}))
      << "the table does not survive a run";
}

// Start after start the window must come back where the player left it. A
// window placed before the window manager told its frame landed one frame size
// off, and the next save carried the error on, so the window crept; this runs
// the real program many times so that a late answer shows as a wrong place.
TEST_F(EndToEnd, StartAfterStartTheWindowStaysWhereItWasLeft) {
  const TripleOffer offer = findTripleSeed(1);
  QPoint place(120, 90);
  auto quit = [&](GameRun& run) {
    x_->click(run.window(toolButton(kExitBtn)));
    const auto question = x_->waitWindow(kMessageTitle, kMessageSize);
    ASSERT_TRUE(question) << "closing asks no question";
    x_->key(*question, "Return");
    ASSERT_TRUE(run.process().waitExit()) << "the game does not end";
  };
  QString mainForm;
  {
    GameRun* run = firstRun(offer.seed, false);
    x_->xdo({"windowmove", std::to_string(run->main().id), std::to_string(place.x()),
             std::to_string(place.y())});
    ASSERT_TRUE(waitFor([&] { return movedTo(run->main(), place); }));
    place = run->main().rect.topLeft();
    quit(*run);
    mainForm = Stored(home_).value("MainForm");
  }
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("start " + std::to_string(i + 2));
    GameRun& run = *start(offer.seed);
    EXPECT_EQ(run.main().rect.topLeft(), place);
    run.closeSplash();
    quit(run);
    EXPECT_EQ(Stored(home_).value("MainForm"), mainForm);
  }
}

// The strip below the chutes with the keyboard's marker under chute c, as the game draws it.
QImage expectedMarkerStrip(int c) {
  view::FieldCanvas canvas(view::Sheets::load());
  canvas.drawBackground();
  canvas.drawMarker(45 + 76 * c, true);
  return canvas.image().copy(QRect(0, 316, 500, 17));
}

TEST_F(EndToEnd, TheKeyboardAloneStartsPlaysATripleAndQuits) {
  const TripleOffer offer = findTripleSeed(1, 0, 2);
  ASSERT_EQ(offer.from, 0);
  ASSERT_EQ(offer.onto, 2);
  GameRun* run = start(offer.seed);
  const XWindow main = run->main();
  // The splash goes by itself; the language dialog takes Return (English).
  ASSERT_TRUE(x_->waitWindow(kSplashTitle, kSplashSize)) << "no splash window";
  EXPECT_TRUE(x_->waitGone(kSplashTitle, kSplashSize)) << "the splash stays";
  run->chooseLanguage(false);
  // The pointer away from the window: only keys play.
  x_->moveTo(QPoint(1020, 764));

  const Board before = run->board();
  const int k = before.fromTop(2, 0);
  ASSERT_EQ(before.fromTop(2, 1), k) << "the dealt position is not on the screen";
  ASSERT_EQ(before.fromTop(0, 0), k) << "the dealt position is not on the screen";
  const int third = before.fromTop(2, 2);
  const QImage picture = run->fieldImage().copy(kPictureRect);
  const QImage noMarker = run->fieldImage().copy(QRect(0, 316, 500, 17));

  x_->key(main, "space");
  EXPECT_TRUE(waitFor([&] { return std::abs(run->board().hand(0)) == std::abs(k); }))
      << "Space picks nothing up";
  EXPECT_TRUE(sameRgb(run->fieldImage().copy(QRect(0, 316, 500, 17)), expectedMarkerStrip(0)))
      << "no marker under chute 0";
  x_->key(main, "Right");
  x_->key(main, "Right");
  EXPECT_TRUE(waitFor([&] { return std::abs(run->board().hand(2)) == std::abs(k); }))
      << "the hand does not follow the arrows";
  EXPECT_TRUE(waitFor([&] {
    return sameRgb(run->fieldImage().copy(QRect(0, 316, 500, 17)), expectedMarkerStrip(2));
  })) << "the marker is not under chute 2";
  x_->key(main, "Down");
  const QImage three = expectedScoreboard(1, 3, false);
  EXPECT_TRUE(waitFor([&] { return sameRgb(run->fieldImage().copy(kScoreboardRect), three); }))
      << "the scoreboard does not show level 1 and score 3";
  const Board after = run->board();
  EXPECT_EQ(std::abs(after.fromTop(2, 0)), std::abs(third));
  EXPECT_EQ(changedTiles(picture, run->fieldImage().copy(kPictureRect)), 1);
  EXPECT_FALSE(sameRgb(noMarker, run->fieldImage().copy(QRect(0, 316, 500, 17))));

  // Sound off with M, then Ctrl+Q: the question takes Return, the table offered the
  // points takes Return, and the game ends with everything stored.
  x_->key(main, "m");
  x_->key(main, "ctrl+q");
  const auto question = x_->waitWindow(kMessageTitle, kMessageSize);
  ASSERT_TRUE(question) << "Ctrl+Q asks no question";
  x_->key(*question, "Return");
  const auto table = x_->waitWindow(kHighscoreTitle, kHighscoreSize);
  ASSERT_TRUE(table) << "no high-score dialog on closing";
  x_->key(*table, "Return");
  ASSERT_TRUE(run->process().waitExit()) << "the game does not end";
  EXPECT_EQ(run->process().exitCode(), 0);

  Stored stored(home_);
  EXPECT_EQ(stored.value("sound"), "0");
  EXPECT_EQ(stored.value("tongue"), "0");
  EXPECT_EQ(stored.value("MainForm").split(QLatin1Char(',')).size(), 7);
  EXPECT_EQ(stored.table()[0], (dialogs::ScoreEntry{QStringLiteral("Vormlab"), 3}));
}

}  // namespace
}  // namespace quibbix::e2e
