// Real playback: each test starts a private PulseAudio server with a null sink,
// records the sink's monitor with parec and checks what the player put out and
// in which order. Recorded samples are counted from the moment parec delivered
// its first bytes, so "the recording held N samples when play() was called" is a
// mark that runs with the sink, though behind it by parec's own capture delay.
// How soon a cue is heard after play() is not asserted here: it depends on how
// busy the machine is, and bench/cue_latency_probe (scripts/perf.sh) measures it.
// The tests wait for what must be heard, in the order it must be heard in.
// On a busy machine the server may run short and insert moments of silence;
// the comparisons remove those (see withoutGaps) rather than fail on them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "view/cue_player.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kRate = 22050;       // rate of the recording
constexpr double kLoud = 0.02;     // above this a sample counts as sound
constexpr double kSilent = 0.004;  // below this everywhere a stretch counts as silent
constexpr int kMs = kRate / 1000;  // samples per millisecond, rounded down

std::size_t samplesIn(Clock::duration d) {
  return static_cast<std::size_t>(std::chrono::duration<double>(d).count() * kRate);
}
double ms(std::size_t samples) { return static_cast<double>(samples) * 1000.0 / kRate; }

std::string findProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path p = fs::path(dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

// Starts a child with the current environment plus `extra` (NAME=value), its
// stdout on `out` and stderr on `err`. The child is killed if this process dies.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra, int out,
            int err) {
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) {
    const std::string var(*e);
    bool replaced = false;
    for (const auto& x : extra)
      replaced |= var.substr(0, var.find('=') + 1) == x.substr(0, x.find('=') + 1);
    if (!replaced) env.push_back(var);
  }
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Ends a child with `signal` and waits for it; a hard kill after `grace`.
void endWith(pid_t& pid, int signal, std::chrono::seconds grace = 10s) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  const auto limit = Clock::now() + grace;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > limit) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(5ms);
  }
  pid = -1;
}

// Ends a child by its id: a polite signal first, then a hard one.
void end(pid_t& pid) { endWith(pid, SIGTERM, 5s); }

// Whether a server listens on the socket at `path`.
bool accepts(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Waits until `path` accepts connections; empty on success, otherwise why not.
std::string awaitSocket(const fs::path& path, const std::vector<pid_t*>& servers,
                        const fs::path& log) {
  const auto limit = Clock::now() + 15s;
  while (!accepts(path)) {
    for (pid_t* pid : servers) {
      int status = 0;
      if (*pid > 0 && ::waitpid(*pid, &status, WNOHANG) == *pid) {
        *pid = -1;
        return "a server exited at start:\n" + fileText(log);
      }
    }
    if (Clock::now() > limit) return path.string() + " did not open:\n" + fileText(log);
    std::this_thread::sleep_for(10ms);
  }
  return {};
}

fs::path makePrivateDir() {
  char tmpl[] = "/tmp/quibbix-audio-XXXXXX";
  if (!::mkdtemp(tmpl)) return {};
  const fs::path dir = tmpl;
  for (const char* sub : {"run", "home", "config"}) {
    fs::create_directory(dir / sub);
    fs::permissions(dir / sub, fs::perms::owner_all, fs::perm_options::replace);
  }
  return dir;
}

// A sound server a test can end the hard way and bring back, as a desktop's
// session manager does after a crash.
class SoundServer {
 public:
  virtual ~SoundServer() = default;
  // Empty on success, otherwise why it failed. Also brings the server back after end().
  virtual std::string start() = 0;
  // Ends every process of the server with `signal` and waits until they are gone.
  virtual void end(int signal) = 0;
  // Stops every process of the server (SIGSTOP) or lets it go on (SIGCONT): stopped, it
  // takes connections into the socket's queue and answers nothing, as a server that is
  // only just starting, or stalled.
  virtual void freeze(bool stopped) = 0;
  // What a client puts in PULSE_SERVER.
  virtual std::string address() const = 0;
};

// A PulseAudio daemon with only a null sink, in a private folder of its own.
class PulseServer : public SoundServer {
 public:
  ~PulseServer() override { stop(); }

  // Empty on success, otherwise why it failed.
  std::string start(const std::string& program) {
    program_ = program;
    return start();
  }
  std::string start() override {
    if (dir_.empty()) {
      dir_ = makePrivateDir();
      if (dir_.empty()) return "cannot make a temporary folder";
      std::ofstream(dir_ / "null.pa")
          << "load-module module-null-sink sink_name=nullsink\n"
          << "load-module module-native-protocol-unix socket=" << (dir_ / "native").string()
          << " auth-anonymous=1\n"
          << "set-default-sink nullsink\n";
    }
    const int log = ::open((dir_ / "pulse.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_ = spawn({program_, "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                  "--use-pid-file=no", "-F", (dir_ / "null.pa").string()},
                 {"XDG_RUNTIME_DIR=" + (dir_ / "run").string(), "HOME=" + (dir_ / "home").string()},
                 log, log);
    ::close(log);
    // Ready when its socket accepts a connection.
    return awaitSocket(dir_ / "native", {&pid_}, dir_ / "pulse.log");
  }
  void end(int signal) override { endWith(pid_, signal); }
  void freeze(bool stopped) override {
    if (pid_ > 0) ::kill(pid_, stopped ? SIGSTOP : SIGCONT);
  }

  void stop() {
    ::end(pid_);
    if (!dir_.empty()) {
      std::error_code ec;
      fs::remove_all(dir_, ec);
      dir_.clear();
    }
  }

  std::string address() const override { return "unix:" + (dir_ / "native").string(); }
  const fs::path& dir() const { return dir_; }

 private:
  std::string program_ = "pulseaudio";
  fs::path dir_;
  pid_t pid_ = -1;
};

// PipeWire as Debian's GNOME runs it: the server, its session manager and the
// PulseAudio protocol server, with a null sink and no card, on a private session
// bus (the session manager does not start without one).
class PipeWireServer : public SoundServer {
 public:
  ~PipeWireServer() override { stop(); }

  // Why PipeWire cannot run here, or empty.
  static std::string missing() {
    for (const char* p : {"pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon", "pactl"})
      if (findProgram(p).empty()) return std::string(p) + " is missing (see scripts/setup.sh)";
    return {};
  }

  std::string start() override {
    if (dir_.empty()) {
      dir_ = makePrivateDir();
      if (dir_.empty()) return "cannot make a temporary folder";
      const fs::path conf = dir_ / "config" / "pipewire" / "pipewire.conf.d";
      fs::create_directories(conf);
      std::ofstream(conf / "null-sink.conf")
          << "context.objects = [\n"
          << "  { factory = adapter\n"
          << "    args = { factory.name = support.null-audio-sink node.name = nullsink\n"
          << "             media.class = \"Audio/Sink\" audio.position = [ FL FR ]\n"
          << "             monitor.channel-volumes = true } }\n"
          << "]\n";
      const int log = openLog();
      bus_ = spawn({findProgram("dbus-daemon"), "--session", "--nofork",
                    "--address=unix:path=" + (dir_ / "run" / "bus").string()},
                   env(), log, log);
      ::close(log);
      if (auto why = awaitSocket(dir_ / "run" / "bus", {&bus_}, dir_ / "server.log"); !why.empty())
        return why;
    }
    const int log = openLog();
    pipewire_ = spawn({findProgram("pipewire")}, env(), log, log);
    std::string why = awaitSocket(dir_ / "run" / "pipewire-0", {&pipewire_}, dir_ / "server.log");
    if (why.empty()) {
      wireplumber_ = spawn({findProgram("wireplumber")}, env(), log, log);
      pulse_ = spawn({findProgram("pipewire-pulse")}, env(), log, log);
      why = awaitSocket(dir_ / "run" / "pulse" / "native", {&pipewire_, &wireplumber_, &pulse_},
                        dir_ / "server.log");
    }
    ::close(log);
    // Streams are linked once the session manager has chosen the null sink. A client
    // that comes while it is still starting may stall the server for half a minute,
    // so the recorder waits for this.
    const auto limit = Clock::now() + 15s;
    while (why.empty() && !sinkChosen())
      if (Clock::now() > limit)
        why = "the session manager chose no sink:\n" + fileText(dir_ / "server.log");
    return why;
  }

  void end(int signal) override {
    for (pid_t* pid : {&pulse_, &wireplumber_, &pipewire_})
      if (*pid > 0) ::kill(*pid, signal);
    for (pid_t* pid : {&pulse_, &wireplumber_, &pipewire_}) endWith(*pid, signal);
  }
  void freeze(bool stopped) override {
    for (pid_t pid : {pipewire_, wireplumber_, pulse_})
      if (pid > 0) ::kill(pid, stopped ? SIGSTOP : SIGCONT);
  }

  void stop() {
    end(SIGTERM);
    ::end(bus_);
    if (!dir_.empty()) {
      std::error_code ec;
      fs::remove_all(dir_, ec);
      dir_.clear();
    }
  }

  std::string address() const override {
    return "unix:" + (dir_ / "run" / "pulse" / "native").string();
  }

 private:
  std::vector<std::string> env() const {
    const std::string run = (dir_ / "run").string();
    return {"XDG_RUNTIME_DIR=" + run,
            "PIPEWIRE_RUNTIME_DIR=" + run,
            "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
            "HOME=" + (dir_ / "home").string(),
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + run + "/bus",
            "PULSE_SERVER=" + address()};
  }
  int openLog() const {
    return ::open((dir_ / "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  bool sinkChosen() const {
    const std::string cmd =
        "PULSE_SERVER=" + address() + " " + findProgram("pactl") + " info 2>/dev/null";
    FILE* out = ::popen(cmd.c_str(), "r");
    if (out == nullptr) return false;
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    ::pclose(out);
    if (text.find("Default Sink: nullsink\n") != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
    return false;
  }

  fs::path dir_;
  pid_t bus_ = -1, pipewire_ = -1, wireplumber_ = -1, pulse_ = -1;
};

// parec on the null sink's monitor: 16-bit mono at kRate, collected by a thread.
class Recording {
 public:
  ~Recording() { stop(); }

  std::string start(const std::string& program, const std::string& server) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_ = spawn({program, "-d", "nullsink.monitor", "--format=s16le",
                  "--rate=" + std::to_string(kRate), "--channels=1", "--raw", "--latency-msec=40"},
                 {"PULSE_SERVER=" + server}, fds[1], 2);
    ::close(fds[1]);
    fd_ = fds[0];
    reader_ = std::thread([this] { read(); });
    if (!waitFor(1, 15s)) return "parec delivered nothing";
    return {};
  }

  void stop() {
    end(pid_);
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::size_t count() {
    std::lock_guard lock(m_);
    return samples_.size();
  }
  bool waitFor(std::size_t n, Clock::duration limit) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, limit, [&] { return samples_.size() >= n || done_; }) &&
           samples_.size() >= n;
  }
  std::vector<double> samples() {
    std::lock_guard lock(m_);
    return samples_;
  }
  // Waits until `holds` is true of the recording so far, for at most `limit`. Busy:
  // without giving up the CPU meanwhile, as the game's GUI thread during an animation.
  bool waitUntil(const std::function<bool(const std::vector<double>&)>& holds, bool busy = false,
                 Clock::duration limit = 20s) {
    const auto end = Clock::now() + limit;
    if (!busy) {
      std::unique_lock lock(m_);
      cv_.wait_until(lock, end, [&] { return done_ || holds(samples_); });
      return holds(samples_);
    }
    std::size_t looked = ~std::size_t{0};
    while (Clock::now() < end) {
      const std::size_t now = count_.load();
      if (now == looked) continue;
      looked = now;
      std::lock_guard lock(m_);
      if (holds(samples_)) return true;
      if (done_) return false;
    }
    return false;
  }

 private:
  void read() {
    unsigned char buf[4096];
    int odd = -1;  // a low byte still waiting for its high byte
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      std::lock_guard lock(m_);
      for (ssize_t i = 0; i < n; ++i) {
        if (odd < 0) {
          odd = buf[i];
        } else {
          const auto v = static_cast<std::int16_t>(odd | buf[i] << 8);
          samples_.push_back(v / 32768.0);
          odd = -1;
        }
      }
      count_ = samples_.size();
      cv_.notify_all();
    }
    std::lock_guard lock(m_);
    done_ = true;
    cv_.notify_all();
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<double> samples_;
  std::atomic<std::size_t> count_{0};  // samples_.size(), for a busy wait to look at cheaply
  bool done_ = false;
};

// Cue n as it should sound at kRate, read straight from the compiled-in file.
std::vector<double> cueSignal(int n) {
  QFile file(QString::asprintf(":/cues/cue%02d.wav", n));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray w = file.readAll();
  auto le = [&](qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(w[at + i]);
    return v;
  };
  std::uint32_t rate = 0;
  std::vector<double> raw;
  for (qsizetype at = 12; at + 8 <= w.size();) {
    const auto len = static_cast<qsizetype>(le(at + 4));
    if (w.mid(at, 4) == "fmt ") rate = le(at + 12);
    if (w.mid(at, 4) == "data")
      for (qsizetype i = 0; i < len; ++i)
        raw.push_back((static_cast<std::uint8_t>(w[at + 8 + i]) - 128) / 128.0);
    at += 8 + len + (len & 1);
  }
  if (rate == kRate) return raw;
  std::vector<double> up;  // 11025 Hz: every other sample interpolated
  for (std::size_t i = 0; i < raw.size(); ++i) {
    up.push_back(raw[i]);
    up.push_back(i + 1 < raw.size() ? (raw[i] + raw[i + 1]) / 2 : raw[i] / 2);
  }
  return up;
}

std::size_t firstLoud(const std::vector<double>& x, std::size_t from) {
  for (std::size_t i = from; i < x.size(); ++i)
    if (std::abs(x[i]) > kLoud) return i;
  return x.size();
}
std::size_t lastLoud(const std::vector<double>& x, std::size_t from, std::size_t to) {
  std::size_t last = from;
  for (std::size_t i = from; i < std::min(to, x.size()); ++i)
    if (std::abs(x[i]) > kLoud) last = i;
  return last;
}
double peak(const std::vector<double>& x, std::size_t from, std::size_t to) {
  double p = 0;
  for (std::size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(x[i]));
  return p;
}
// Where the cue t begins in x after `mark`: its first loud sample, less the
// fade-in before the cue's own first loud sample. x.size() if nothing is heard.
std::size_t cueStart(const std::vector<double>& x, std::size_t mark, const std::vector<double>& t) {
  const std::size_t onset = firstLoud(x, mark), lead = firstLoud(t, 0);
  return onset < x.size() ? std::max(mark, onset - std::min(onset, lead)) : x.size();
}
// Normalised correlation of x[at...] with t[from...] over len samples: 1 is the same shape.
double similarity(const std::vector<double>& x, std::size_t at, const std::vector<double>& t,
                  std::size_t from, std::size_t len) {
  double xy = 0, xx = 0, yy = 0;
  for (std::size_t i = 0; i < len && at + i < x.size() && from + i < t.size(); ++i) {
    xy += x[at + i] * t[from + i];
    xx += x[at + i] * x[at + i];
    yy += t[from + i] * t[from + i];
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}
// Where in [lo, hi] the start of t lines up best with x.
std::size_t bestStart(const std::vector<double>& x, const std::vector<double>& t, std::size_t lo,
                      std::size_t hi, std::size_t len) {
  std::size_t best = lo;
  double score = -2;
  for (std::size_t at = lo; at <= hi; ++at) {
    const double s = similarity(x, at, t, 0, len);
    if (s > score) score = s, best = at;
  }
  return best;
}

double rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
  double sum = 0;
  to = std::min(to, x.size());
  for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Loudness over time: RMS of 5 ms windows of x[from, from + len).
std::vector<double> envelope(const std::vector<double>& x, std::size_t from, std::size_t len) {
  const std::size_t w = 5 * kMs;
  std::vector<double> e;
  for (std::size_t k = 0; k + w <= len; k += w) {
    double sum = 0;
    for (std::size_t i = from + k; i < std::min(from + k + w, x.size()); ++i) sum += x[i] * x[i];
    e.push_back(std::sqrt(sum / static_cast<double>(w)));
  }
  return e;
}
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < n; ++i)
    ma += a[i] / static_cast<double>(n), mb += b[i] / static_cast<double>(n);
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}
// Whether the recording from `at` rises and falls like t[0, len). Loudness is
// compared rather than the wave itself: on a loaded machine the server may
// drop or delay a few milliseconds, which would throw a wave comparison off
// for the rest of the cue but leaves the loudness contour intact. Another cue,
// a cue cut short or one that goes on too long does not match.
::testing::AssertionResult soundsLike(const std::vector<double>& x, std::size_t at,
                                      const std::vector<double>& t, std::size_t len) {
  const auto want = envelope(t, 0, len), got = envelope(x, at, len);
  double best = -2;
  // Slack for the onset's own jitter, and for a few milliseconds the server skipped
  // early on: either may come late.
  for (std::size_t d = 0; d <= 20 * kMs; d += kMs / 2) {
    best = std::max(best, correlation(envelope(x, at + d, len), want));
    best = std::max(best, correlation(got, envelope(t, d, len)));
  }
  if (best > 0.85) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "loudness contour correlates only " << best;
}

// Whether the recording from `at` on is cue t, told by its waves rather than its
// loudness, for a recording that dropouts may have thrown out of step: each stretch of
// 10 ms of x[at, at + len) that holds sound and no dropout (exact silence of 1 ms or
// more, or samples near full scale, or next to those) is looked for in t, wave for
// wave, up to 200 ms either side of its own place. Nine in ten of them at least must
// be found, and five at the least. Another cue is not found, nor this one played at
// a rate a twentieth off.
::testing::AssertionResult wavesOf(const std::vector<double>& x, std::size_t at,
                                   const std::vector<double>& t, std::size_t len) {
  const std::size_t w = 10 * kMs, reach = 200 * kMs;
  int clean = 0, found = 0;
  for (std::size_t k = 0; k + w <= len && at + k + w <= x.size(); k += w) {
    const std::size_t from = at + k;
    bool dropout = false;
    for (std::size_t i = from, run = 0; i < from + w; ++i) {
      run = x[i] == 0.0 ? run + 1 : 0;
      dropout |= run >= static_cast<std::size_t>(kMs);
    }
    for (std::size_t i = from >= w ? from - w : 0; i < std::min(from + 2 * w, x.size()); ++i)
      dropout |= std::abs(x[i]) > 0.8;
    if (dropout || rms(x, from, from + w) < 0.05) continue;
    ++clean;
    double best = -1;
    for (std::size_t o = k >= reach ? k - reach : 0; o + w <= t.size() && o <= k + reach; ++o)
      best = std::max(best, similarity(x, from, t, o, w));
    found += best > 0.9;
  }
  if (found >= 5 && found * 10 >= clean * 9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << found << " of " << clean << " clean stretches of 10 ms found in the cue";
}

// x[from, to) without its stretches of exact silence of 1 ms or more. When the
// server runs short of data it plays exact silence and then goes on where the
// stream left off, or a few milliseconds further on; removing such stretches (and
// the cue's own pauses, from the cue alike) compares what was heard without
// counting those gaps against the player. Whatever the server skipped is missing
// all the same: over a whole cue on a busy machine, up to some 30 ms.
std::vector<double> withoutGaps(const std::vector<double>& x, std::size_t from, std::size_t to) {
  std::vector<double> out;
  to = std::min(to, x.size());
  for (std::size_t i = from; i < to;) {
    std::size_t j = i;
    while (j < to && x[j] == 0.0) ++j;
    if (j - i < static_cast<std::size_t>(kMs)) out.insert(out.end(), x.begin() + i, x.begin() + j);
    if (j < to) out.push_back(x[j]);
    i = j + 1;
  }
  return out;
}

// How a sound ends: the loudness of its last 20 ms up to its last loud sample, against
// that of the 100 ms before them. A cue that fades out ends low; one cut off in the
// middle of a note ends about as loud as it went on. Unlike where the end falls in the
// recording, this stays put when the server skips a few milliseconds on the way.
double ending(const std::vector<double>& x) {
  const std::size_t last = lastLoud(x, 0, x.size());
  if (last < 120 * kMs) return 0;
  const double before = rms(x, last - 120 * kMs, last - 20 * kMs);
  return before > 0 ? rms(x, last - 20 * kMs, last) / before : 0.0;
}

// Whether `heard`, what was heard from a cue's start on without its gaps, is all of
// cue t and nothing after it: the same rise and fall over the whole of the longer one
// (a cue played twice, or another after it, does not match), and the same fade at
// the end (one cut off before its fade ends louder).
::testing::AssertionResult inFull(const std::vector<double>& heard, const std::vector<double>& t) {
  if (auto same = soundsLike(heard, 0, t, std::max(heard.size(), t.size())); !same) return same;
  const double want = ending(t), got = ending(heard);
  if (std::abs(got - want) < 0.1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "it ends at " << got << " of the loudness before its end, "
         << "the cue at " << want;
}

// The game's animations busy-wait on the GUI thread; the player must not need it.
constexpr bool kBusy = true;
constexpr std::size_t kNever = ~std::size_t{0};

// Whether a recording holds, from `from` on, `n` samples of sound (see withoutGaps).
std::function<bool(const std::vector<double>&)> soundFor(std::size_t from, std::size_t n) {
  return [=](const std::vector<double>& x) { return withoutGaps(x, from, x.size()).size() >= n; };
}

// The server's own account of its streams, as `pactl subscribe` tells it: a stream a
// client opens is a line "Event 'new' on sink-input #N", one it closes "Event 'remove'
// on sink-input #N", in the order they happened, however briefly the stream lived.
class ServerEvents {
 public:
  ~ServerEvents() { stop(); }

  // Empty once it listens, otherwise why not.
  std::string start(const std::string& server) {
    const std::string pactl = findProgram("pactl");
    if (pactl.empty()) return "pactl is missing (Debian package pulseaudio-utils)";
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    // Quiet: it says goodbye on stderr when it is ended.
    const int quiet = ::open("/dev/null", O_WRONLY);
    pid_ = spawn({pactl, "subscribe"}, {"PULSE_SERVER=" + server}, fds[1], quiet);
    ::close(quiet);
    ::close(fds[1]);
    fd_ = fds[0];
    reader_ = std::thread([this] { read(); });
    // It listens once it tells of a client coming and going: another pactl asking.
    const std::string ask = "PULSE_SERVER=" + server + " " + pactl + " info >/dev/null 2>&1";
    const auto limit = Clock::now() + 15s;
    while (count("on client") == 0) {
      if (Clock::now() > limit) return "pactl subscribe told nothing";
      if (std::system(ask.c_str()) != 0) return "pactl info failed";
      std::unique_lock lock(m_);
      cv_.wait_for(lock, 100ms, [this] { return !lines_.empty(); });
    }
    return {};
  }

  void stop() {
    end(pid_);
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // How many lines so far hold `what`.
  int count(const std::string& what) {
    std::lock_guard lock(m_);
    int n = 0;
    for (const std::string& line : lines_) n += line.find(what) != std::string::npos;
    return n;
  }
  // Waits until `n` lines hold `what`.
  bool waitFor(const std::string& what, int n, Clock::duration limit = 20s) {
    const auto end = Clock::now() + limit;
    while (count(what) < n) {
      std::unique_lock lock(m_);
      if (cv_.wait_until(lock, end) == std::cv_status::timeout) return false;
    }
    return true;
  }

 private:
  void read() {
    std::string line;
    char buf[1024];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
      std::lock_guard lock(m_);
      for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] != '\n') {
          line += buf[i];
          continue;
        }
        lines_.push_back(std::exchange(line, {}));
      }
      cv_.notify_all();
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> lines_;
};

class PlayerOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string pulseaudio = findProgram("pulseaudio"), parec = findProgram("parec");
    ASSERT_FALSE(pulseaudio.empty()) << "pulseaudio is missing (Debian package pulseaudio)";
    ASSERT_FALSE(parec.empty()) << "parec is missing (Debian package pulseaudio-utils)";
    const std::string why = server_.start(pulseaudio);
    ASSERT_TRUE(why.empty()) << why;
    const std::string why2 = rec_.start(parec, server_.address());
    ASSERT_TRUE(why2.empty()) << why2;
    ::setenv("PULSE_SERVER", server_.address().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    player_ = std::make_unique<quibbix::view::SdlCuePlayer>();
    // Opened beside the caller, as the game does once its first picture is up.
    player_->startOpening();
    ASSERT_TRUE(player_->hasDevice()) << "the player found no output on the private server";
  }
  void TearDown() override {
    player_.reset();
    rec_.stop();
    server_.stop();
  }

  // Plays cue n (whose sound is t) and busy-waits until it is heard: the player needs
  // nothing of the calling thread once play() has returned. Where the cue starts in
  // the recording, or kNever.
  std::size_t playUntilHeard(int n, const std::vector<double>& t) {
    const std::size_t mark = rec_.count();
    player_->play(n);
    std::size_t start = kNever;
    const bool heard = rec_.waitUntil(
        [&](const std::vector<double>& x) {
          start = cueStart(x, mark, t);
          return start < x.size();
        },
        kBusy);
    EXPECT_TRUE(heard) << "cue " << n << " was not heard while the caller busy-waited";
    if (!heard) return kNever;
    // A figure to read, with parec's own delay in it; bench/cue_latency_probe measures it.
    std::printf("cue %d: first sample %.1f ms after play() in the recording\n", n,
                ms(start - mark));
    return start;
  }
  // The recording once it holds `n` samples.
  std::vector<double> recordingUpTo(std::size_t n, bool busy = false) {
    EXPECT_TRUE(rec_.waitUntil([n](const std::vector<double>& x) { return x.size() >= n; }, busy))
        << "the recording stalled";
    return rec_.samples();
  }
  // The recording once it holds, from `from` on, `sound` samples of sound and then
  // `more` samples of anything. What the server skips on a busy machine is missing from
  // the sound: a cue is waited for to nine tenths.
  std::vector<double> recordingAfter(std::size_t from, std::size_t sound, std::size_t more,
                                     bool busy = false) {
    EXPECT_TRUE(rec_.waitUntil(soundFor(from, sound), busy))
        << "less sound than expected: " << ms(withoutGaps(rec_.samples(), from, kNever).size())
        << " ms of " << ms(sound) << " ms";
    const std::size_t end = rec_.count() + more;
    EXPECT_TRUE(rec_.waitUntil([&](const std::vector<double>& x) { return x.size() >= end; }, busy))
        << "the recording stalled";
    return rec_.samples();
  }

  PulseServer server_;
  Recording rec_;
  std::unique_ptr<quibbix::view::SdlCuePlayer> player_;
};

TEST_F(PlayerOnServer, CueIsHeardAtOnceAndToItsEnd) {
  const auto fanfare = cueSignal(12);
  ASSERT_FALSE(fanfare.empty());
  const auto cue = withoutGaps(fanfare, 0, fanfare.size());
  // Heard while the caller still busy-waits, and played out meanwhile.
  const std::size_t start = playUntilHeard(12, fanfare);
  ASSERT_NE(start, kNever);
  const auto x = recordingAfter(start, cue.size() * 9 / 10, kRate, kBusy);

  // All of it, to its fade, and nothing after it in a second more.
  EXPECT_TRUE(inFull(withoutGaps(x, start, x.size()), cue));
}

TEST_F(PlayerOnServer, NewCueCutsTheOldOneOff) {
  const auto tune = cueSignal(18), chime = cueSignal(8);
  const auto tuneHeard = withoutGaps(tune, 0, tune.size());
  const auto chimeHeard = withoutGaps(chime, 0, chime.size());
  // The chime is played once a fifth of a second of the tune has been heard, while the
  // tune has more than a second and a half to go.
  const std::size_t a = playUntilHeard(18, tune);
  ASSERT_NE(a, kNever);
  ASSERT_TRUE(rec_.waitUntil(soundFor(a, 200 * kMs), kBusy)) << "the tune stopped by itself";
  const std::size_t mark2 = rec_.count();
  player_->play(8);
  // Recorded on past where the tune would have ended, were it not cut off.
  const auto x = recordingUpTo(a + tune.size() + kRate / 2, kBusy);

  // What was heard from the tune's start on; the chime's wave is looked for in it from
  // the chime's play() on.
  const auto heard = withoutGaps(x, a, x.size());
  const std::size_t called = withoutGaps(x, a, std::max(a, mark2)).size();
  ASSERT_GT(heard.size(), called + chimeHeard.size())
      << "nothing was heard after the chime's play()";
  const std::size_t b =
      bestStart(heard, chimeHeard, called, heard.size() - chimeHeard.size(), chimeHeard.size());
  std::printf("the chime starts %.1f ms into the tune (wave similarity %.2f)\n", ms(b),
              similarity(heard, b, chimeHeard, 0, chimeHeard.size()));

  // Up to the cut the first cue, and not to its end; from it the second, then silence
  // where the first would have gone on for another second and a half.
  EXPECT_LT(b + 50 * kMs, tuneHeard.size()) << "the tune played to its end before the chime";
  const std::vector<double> before(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(b));
  EXPECT_TRUE(soundsLike(before, 0, tuneHeard, before.size() - 10 * kMs));
  const std::vector<double> after(heard.begin() + static_cast<std::ptrdiff_t>(b), heard.end());
  EXPECT_TRUE(soundsLike(after, 0, chimeHeard, chimeHeard.size()));
  EXPECT_LT(peak(after, chimeHeard.size() + 20 * kMs, after.size()), kSilent);
}

TEST_F(PlayerOnServer, StopSilencesThePlayingCue) {
  const auto fanfare = cueSignal(12);
  const auto cue = withoutGaps(fanfare, 0, fanfare.size());
  // Stopped once a second of it has been heard: in its last note, which holds for
  // another half second before it fades.
  const std::size_t a = playUntilHeard(12, fanfare);
  ASSERT_NE(a, kNever);
  ASSERT_TRUE(rec_.waitUntil(soundFor(a, 1000 * kMs), kBusy)) << "the fanfare stopped by itself";
  const std::size_t cut = rec_.count();
  player_->stop();
  // Recorded on past where the fanfare would have ended.
  const auto x = recordingUpTo(a + fanfare.size() + kRate / 2);

  // Up to the stop call the fanfare was heard; after it at most what was already on its
  // way to the server, then silence: the fanfare's beginning, broken off in its last
  // note rather than faded out at its end.
  const auto before = withoutGaps(x, a, cut), heard = withoutGaps(x, a, x.size());
  EXPECT_TRUE(soundsLike(before, 0, cue, before.size()));
  const std::size_t last = lastLoud(heard, 0, heard.size());
  EXPECT_TRUE(soundsLike(heard, 0, cue, last));
  EXPECT_GT(ending(heard), ending(cue) + 0.3) << "the fanfare played on to its fade";
  EXPECT_LT(peak(heard, last + 20 * kMs, heard.size()), kSilent);
}

TEST_F(PlayerOnServer, NothingIsHeardWithoutACue) {
  const std::size_t mark = rec_.count();
  for (int n : {0, -1, quibbix::engine::kCues + 1, 1000}) player_->play(n);  // not cues: ignored
  const auto x = recordingUpTo(mark + kRate);
  EXPECT_LT(peak(x, mark, mark + kRate), kSilent);
}

// The streams the server holds for its clients this moment.
int streamsOnServer() {
  const std::string pactl = findProgram("pactl");
  FILE* out = ::popen((pactl + " list short sink-inputs 2>/dev/null").c_str(), "r");
  if (out == nullptr) return -1;
  int lines = 0;
  for (int c; (c = std::fgetc(out)) != EOF;) lines += c == '\n';
  return ::pclose(out) == 0 ? lines : -1;
}

bool waitUntil(const std::function<bool()>& done, Clock::duration limit = 20s) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Silence costs the server nothing: no stream before the first cue and none once the
// player has been quiet for its idle time; a cue from a closed stream is heard while
// the caller busy-waits, and in full, through one stream that the server saw opened
// for it and closed after it.
TEST_F(PlayerOnServer, StreamIsOpenOnlyWhileCuesPlay) {
  ASSERT_FALSE(findProgram("pactl").empty())
      << "pactl is missing (Debian package pulseaudio-utils)";
  player_ = std::make_unique<quibbix::view::SdlCuePlayer>(300ms);
  player_->startOpening();
  EXPECT_TRUE(waitUntil([] { return streamsOnServer() == 0; })) << "a stream without a cue";
  EXPECT_FALSE(player_->streamOpen());
  ServerEvents events;
  const std::string why = events.start(server_.address());
  ASSERT_TRUE(why.empty()) << why;

  const auto fanfare = cueSignal(12);
  const auto cue = withoutGaps(fanfare, 0, fanfare.size());
  const std::string opens = "'new' on sink-input", closes = "'remove' on sink-input";
  for (const char* round : {"first cue", "cue after the stream closed"}) {
    SCOPED_TRACE(round);
    const int opened = events.count(opens), closed = events.count(closes);
    const std::size_t start = playUntilHeard(12, fanfare);
    ASSERT_NE(start, kNever);
    EXPECT_TRUE(waitUntil([&] { return !player_->streamOpen(); }))
        << "the stream stays open after the cue";
    EXPECT_TRUE(waitUntil([] { return streamsOnServer() == 0; })) << "the server keeps a stream";
    EXPECT_TRUE(events.waitFor(closes, closed + 1)) << "the server saw no stream closed";
    EXPECT_EQ(events.count(opens), opened + 1) << "not one stream for the cue";
    EXPECT_EQ(events.count(closes), closed + 1);

    const auto x = recordingAfter(start, cue.size() * 9 / 10, kRate / 2);
    EXPECT_TRUE(inFull(withoutGaps(x, start, x.size()), cue));
  }
}

// A game in progress on a thread of its own, as on the GUI thread: a short cue
// every 200 ms. It can be held between two calls.
class Game {
 public:
  explicit Game(quibbix::view::SdlCuePlayer& player) : player_(player) {
    thread_ = std::thread([this] { run(); });
  }
  ~Game() { stop(); }
  int calls() {
    const std::lock_guard lock(m_);
    return calls_;
  }
  // Holds the game: once this returns true no call is under way and none starts until
  // go(). False if the call under way does not return.
  bool hold() {
    std::unique_lock lock(m_);
    held_ = true;
    return cv_.wait_for(lock, 20s, [this] { return !inCall_; });
  }
  void go() {
    {
      const std::lock_guard lock(m_);
      held_ = false;
    }
    cv_.notify_all();
  }
  void stop() {
    {
      const std::lock_guard lock(m_);
      over_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    std::unique_lock lock(m_);
    while (!over_) {
      if (held_) {
        cv_.wait(lock, [this] { return over_ || !held_; });
        continue;
      }
      inCall_ = true;
      lock.unlock();
      player_.play(1);
      lock.lock();
      inCall_ = false;
      ++calls_;
      cv_.notify_all();
      cv_.wait_for(lock, 200ms, [this] { return over_ || held_; });
    }
  }

  quibbix::view::SdlCuePlayer& player_;
  std::mutex m_;
  std::condition_variable cv_;
  bool over_ = false;
  bool held_ = false;
  bool inCall_ = false;
  int calls_ = 0;
  std::thread thread_;
};

struct Restart {
  const char* server;  // "PipeWire" or "PulseAudio"
  int signal;
};

class PlayerAcrossRestart : public ::testing::TestWithParam<Restart> {};

// The sound server goes away in the middle of a game (it crashed, or the desktop
// restarted it) and comes back: the player must not go on feeding the stream that
// died with it. The game keeps playing cues meanwhile, and none of its calls waits
// for the server: not while it is gone, and not while it is back but does not answer
// yet (stopped here, so that a call that waited for it would never return).
TEST_P(PlayerAcrossRestart, CuesAreHeardAgainOnceTheServerIsBack) {
  const Restart how = GetParam();
  const std::string parec = findProgram("parec");
  ASSERT_FALSE(parec.empty()) << "parec is missing (Debian package pulseaudio-utils)";
  std::unique_ptr<SoundServer> server;
  std::string why;
  if (std::string(how.server) == "PipeWire") {
    why = PipeWireServer::missing();
    ASSERT_TRUE(why.empty()) << why;
    server = std::make_unique<PipeWireServer>();
    why = server->start();
  } else {
    const std::string pulseaudio = findProgram("pulseaudio");
    ASSERT_FALSE(pulseaudio.empty()) << "pulseaudio is missing (Debian package pulseaudio)";
    auto pulse = std::make_unique<PulseServer>();
    why = pulse->start(pulseaudio);
    server = std::move(pulse);
  }
  ASSERT_TRUE(why.empty()) << why;
  auto rec = std::make_unique<Recording>();
  why = rec->start(parec, server->address());
  ASSERT_TRUE(why.empty()) << why;
  ::setenv("PULSE_SERVER", server->address().c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  quibbix::view::SdlCuePlayer player;
  player.startOpening();
  ASSERT_TRUE(player.hasDevice()) << "the player found no output on the private server";

  const auto heardSince = [](std::size_t mark) {
    return [mark](const std::vector<double>& x) { return firstLoud(x, mark) < x.size(); };
  };
  const std::size_t before = rec->count();
  player.play(12);
  ASSERT_TRUE(rec->waitUntil(heardSince(before))) << "nothing heard before the restart";

  Game game(player);
  // Whatever fails below, the server runs again before the game ends: a call that waits
  // for a stopped server would keep the game from ending.
  struct Thaw {
    SoundServer& server;
    ~Thaw() { server.freeze(false); }
  } thaw{*server};
  server->end(how.signal);
  rec->stop();
  // The dead stream is given up while the game goes on.
  EXPECT_TRUE(waitUntil([&] { return !player.streamOpen(); }))
      << "the player keeps the stream of a server that is gone";
  // Gone for a while of play; each of the game's cues fails to reach it.
  const int atEnd = game.calls();
  ASSERT_TRUE(waitUntil([&] { return game.calls() >= atEnd + 5; })) << "a cue call hangs";

  // Back, and stopped before any cue of the game reaches it: the game's next cue sets the
  // player opening a stream there, which cannot be answered. The calls after it go on.
  ASSERT_TRUE(game.hold()) << "a cue call hangs";
  why = server->start();
  ASSERT_TRUE(why.empty()) << "the server did not come back: " << why;
  server->freeze(true);
  const int atFreeze = game.calls();
  game.go();
  EXPECT_TRUE(waitUntil([&] { return game.calls() >= atFreeze + 5; }))
      << "a cue call waited for the sound server";
  EXPECT_FALSE(player.streamOpen()) << "a stream on a server that answers nothing";
  ASSERT_TRUE(game.hold()) << "a cue call waited for the sound server";
  // The opening under way all along was the player's own: it ends in a stream once the
  // server answers, with no call after it.
  server->freeze(false);
  EXPECT_TRUE(waitUntil([&] { return player.streamOpen(); }))
      << "no stream on the server once it answered";
  rec = std::make_unique<Recording>();
  why = rec->start(parec, server->address());
  ASSERT_TRUE(why.empty()) << why;
  // The game's own cues come back.
  game.go();
  EXPECT_TRUE(rec->waitUntil(heardSince(0))) << "the game's cues are not heard";
  game.stop();
  // The last of the game's cues has faded before the next one.
  EXPECT_TRUE(rec->waitUntil([&](const std::vector<double>& x) {
    return x.size() > 100 * kMs && peak(x, x.size() - 100 * kMs, x.size()) < kSilent;
  }));

  const auto fanfare = cueSignal(12);
  const std::size_t mark = rec->count();
  player.play(12);
  std::size_t start = kNever;
  ASSERT_TRUE(rec->waitUntil([&](const std::vector<double>& x) {
    start = cueStart(x, mark, fanfare);
    return start < x.size();
  })) << "the cue after the restart was not heard";
  // The fanfare it is, by its waves in its first second: PipeWire fills a stream that
  // ran short with zero bytes, full scale in the cues' unsigned 8 bits, and goes on
  // late, or leaves out what came too late, and a loaded machine gives it many chances.
  const std::size_t len = std::min(fanfare.size(), samplesIn(1s));
  EXPECT_TRUE(rec->waitUntil([&](const std::vector<double>& x) {
    return x.size() >= start + len + samplesIn(200ms);
  })) << "the recording stalled";
  EXPECT_TRUE(wavesOf(rec->samples(), start, fanfare, len));
}

INSTANTIATE_TEST_SUITE_P(Servers, PlayerAcrossRestart,
                         ::testing::Values(Restart{"PipeWire", SIGKILL},
                                           Restart{"PipeWire", SIGTERM},
                                           Restart{"PulseAudio", SIGKILL},
                                           Restart{"PulseAudio", SIGTERM}),
                         [](const ::testing::TestParamInfo<Restart>& param) {
                           return std::string(param.param.server) +
                                  (param.param.signal == SIGKILL ? "Killed" : "Terminated");
                         });

// With no sound server and no sound card the player has no device, and
// everything it is asked to do is skipped without a word.
TEST(PlayerWithoutServer, ConstructsPlaysAndStopsSilently) {
  const fs::path missing = fs::temp_directory_path() / "quibbix-audio-no-server" / "native";
  ::setenv("PULSE_SERVER", ("unix:" + missing.string()).c_str(), 1);
  const bool noCard = !fs::exists("/dev/snd");

  std::fflush(stderr);
  const int saved = ::dup(2);
  char path[] = "/tmp/quibbix-audio-stderr-XXXXXX";
  const int capture = ::mkstemp(path);
  ASSERT_GE(capture, 0);
  ::dup2(capture, 2);
  bool device = true;
  {
    quibbix::view::SdlCuePlayer player;
    device = player.hasDevice();
    for (int n = 0; n <= quibbix::engine::kCues + 1; ++n) player.play(n);
    player.stop();
  }
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(capture);
  std::ifstream in(path);
  const std::string said{std::istreambuf_iterator<char>(in), {}};
  ::unlink(path);

  if (noCard) {
    EXPECT_FALSE(device);
    EXPECT_EQ(said, "");
  }
}

}  // namespace
