// How long a start waits for the window manager's word on the main window's frame:
// the game is started on the X display of the environment, under whatever manager
// runs there, with its placement log on, and the log is read until the main window
// is placed. From the frame question to its answer ("arrived"), or to the moment the
// game gave up on a manager that promises answers and gives none ("none").
//
//   frame_wait_probe [--runs N] -- PROGRAM ARGS...
//
// prints "frame_wait_ms MEDIAN LONGEST RUNS answer=KIND questions=N", KIND being what
// the last run's answer was ("-" and -1 ms where the manager is not asked at all, as
// under KWin). Each run starts with a fresh settings folder, so the window is centred.
// Under Openbox (scripts/perf.sh's display) the manager answers; for one that never
// does, run it beside tests/support's stand-in: quibbix_fake_wm --like fluxbox.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
  long asked = -1;  // placement clock, ms
  long answered = -1;
  std::string answer = "-";
  int questions = 0;
  bool placed = false;
};

// Reads the program's log from `fd` until the main window is placed.
Run watch(int fd) {
  Run run;
  std::string line;
  char buf[4096];
  for (ssize_t n; !run.placed && (n = ::read(fd, buf, sizeof buf)) > 0;) {
    for (ssize_t i = 0; i < n && !run.placed; ++i) {
      if (buf[i] != '\n') {
        line += buf[i];
        continue;
      }
      // "<clock> ms: <what>", the clock counted from the run's first placement message.
      const std::size_t mark = line.find(" ms: ");
      if (mark != std::string::npos) {
        std::size_t begin = mark;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(line[begin - 1]))) --begin;
        const long at = std::atol(line.substr(begin, mark - begin).c_str());
        const char* what = line.c_str() + mark + 5;
        unsigned kind = 0;
        char word[32] = {};
        if (std::sscanf(what, "frame asked for 0x%x", &kind) == 1) {
          if (run.questions++ == 0) run.asked = at;
        } else if (std::sscanf(what, "frame answer for 0x%x: %31s", &kind, word) == 2) {
          if (run.answered < 0) {
            run.answered = at;
            run.answer = word;
          }
        } else if (std::strstr(what, " placed at ") != nullptr) {
          run.placed = true;
        }
      }
      line.clear();
    }
  }
  return run;
}

double median(std::vector<long> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? static_cast<double>(v[n / 2]) : static_cast<double>(v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  int first = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--") == 0) {
      first = i + 1;
      break;
    }
  }
  if (first < 0 || first >= argc || runs < 1) {
    std::fprintf(stderr, "usage: frame_wait_probe [--runs N] -- PROGRAM ARGS...\n");
    return 2;
  }
  std::vector<long> waits;
  Run last;
  for (int r = 0; r < runs; ++r) {
    char dir[] = "/tmp/quibbix-frame-wait-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::setenv("QT_LOGGING_RULES", "quibbix.placement.debug=true", 1);
      ::setenv("XDG_CONFIG_HOME", dir, 1);
      ::execvp(argv[first], argv + first);
      ::_exit(127);
    }
    ::close(fds[1]);
    last = watch(fds[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(fds[0]);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!last.placed) {
      std::fprintf(stderr, "frame_wait_probe: the program placed no window (run %d)\n", r + 1);
      return 1;
    }
    if (last.asked >= 0 && last.answered >= 0) waits.push_back(last.answered - last.asked);
  }
  const long longest = waits.empty() ? -1 : *std::max_element(waits.begin(), waits.end());
  std::printf("frame_wait_ms %.1f %ld %zu answer=%s questions=%d\n", median(waits), longest,
              waits.size(), last.answer.c_str(), last.questions);
  return 0;
}
