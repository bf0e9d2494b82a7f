// How long a save of the settings waits for the lock that copies of the game share,
// through the store's own file code, in a scratch folder:
//
//   lock_wait_probe [--runs N]
//
// prints one line per case, "lock_<case>_ms MEDIAN RUNS result=<what the save said>":
//   free         nobody holds the lock
//   other_host   a lock left by a copy on another computer sharing the folder, whose
//                process cannot be asked: taken over once it is old enough
//   live_copy    a lock held by a running copy on this computer: waited for until the
//                save gives up and calls it busy
//   not_a_file   a folder where the lock belongs: refused at once
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace {

using quibbix::store::FileProblem;
using quibbix::store::IniFile;

const char* said(const FileProblem& p) {
  switch (p.kind) {
    case FileProblem::None: return "saved";
    case FileProblem::NotAFile: return "not-a-file";
    case FileProblem::DanglingLink: return "dangling-link";
    case FileProblem::Unreadable: return "unreadable";
    case FileProblem::LockNotAFile: return "lock-not-a-file";
    case FileProblem::Busy: return "busy";
    case FileProblem::NotWritten: return "not-written";
  }
  return "?";
}

struct Case {
  const char* name;
  // Puts what the case needs beside `file` and returns what has to stay alive meanwhile.
  std::function<std::shared_ptr<void>(const QString& file)> prepare;
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);

  const Case cases[] = {
      {"free", [](const QString&) { return std::shared_ptr<void>(); }},
      {"other_host",
       [](const QString& file) {
         QFile lock(file + QStringLiteral(".lock"));
         if (lock.open(QIODevice::WriteOnly)) lock.write("4242\nquibbix\nanother-host.example\n");
         return std::shared_ptr<void>();
       }},
      {"live_copy",
       [](const QString& file) {
         // This process is the running copy: its own lock, which a save here cannot take
         // over, as it could not take over another running copy's.
         auto lock = std::make_shared<QLockFile>(file + QStringLiteral(".lock"));
         lock->setStaleLockTime(0);
         lock->tryLock(0);
         return std::shared_ptr<void>(lock);
       }},
      {"not_a_file",
       [](const QString& file) {
         QDir().mkpath(file + QStringLiteral(".lock"));
         return std::shared_ptr<void>();
       }},
  };
  for (const Case& c : cases) {
    std::vector<double> took;
    const char* result = "?";
    for (int r = 0; r < runs; ++r) {
      QTemporaryDir dir;
      const QString file = dir.filePath(QStringLiteral("V2.ini"));
      const std::shared_ptr<void> keep = c.prepare(file);
      IniFile ini(file);
      QElapsedTimer clock;
      clock.start();
      const FileProblem p = ini.update([](const QByteArray& before) -> std::optional<QByteArray> {
        return before + "[common]\nplayer=Kim\n";
      });
      took.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
      result = said(p);
    }
    std::sort(took.begin(), took.end());
    const std::size_t n = took.size();
    const double median = n % 2 ? took[n / 2] : (took[n / 2 - 1] + took[n / 2]) / 2;
    std::printf("lock_%s_ms %.1f %zu result=%s\n", c.name, median, n, result);
  }
  return 0;
}
