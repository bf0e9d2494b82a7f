// asset_compare COMMITTED WRITTEN: whether a freshly generated asset is the committed one.
// Exit 0 when it is, 1 with the reason on stderr when not, 2 when a file cannot be read.
//
// The pictures are compared by their pixels, not their bytes: the PNG bytes are zlib's, and a
// library update may pack the same pixels differently. The generators do their own rounding
// wherever Qt's would follow the processor, and give the same pixels on every machine we
// tried; still, Qt's raster engine picks its code by the processor's features at run time and
// promises no bit-exact antialiasing. So a pixel may differ by one level in any premultiplied
// channel (one rounding of an edge), and only in a few places: one pixel in a hundred, at
// least one. A changed line, colour or shading moves more pixels or more levels and fails.
//
// The cues are compared by their samples: the header exactly, every sample within one level,
// one sample in a thousand at most. The C library picks its sin, exp and pow by the processor
// (with or without fused multiply-add), and those agree only to the last bit, which can tip a
// sample sitting on a rounding edge.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Difference {
  long count = 0;  // values (pixels, samples) that differ at all
  int most = 0;    // the largest difference of one channel or sample
  long where = -1;
};

QByteArray readAll(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "asset_compare: cannot read %s\n", path);
    std::exit(2);
  }
  return file.readAll();
}

int compareImages(const char* committedPath, const char* writtenPath) {
  const QImage committed(QString::fromLocal8Bit(committedPath));
  const QImage written(QString::fromLocal8Bit(writtenPath));
  if (committed.isNull() || written.isNull()) {
    std::fprintf(stderr, "asset_compare: not a picture: %s\n",
                 committed.isNull() ? committedPath : writtenPath);
    return 2;
  }
  if (committed.size() != written.size() ||
      committed.hasAlphaChannel() != written.hasAlphaChannel()) {
    std::fprintf(stderr, "size or alpha differs: %dx%d%s committed, %dx%d%s written\n",
                 committed.width(), committed.height(), committed.hasAlphaChannel() ? "+alpha" : "",
                 written.width(), written.height(), written.hasAlphaChannel() ? "+alpha" : "");
    return 1;
  }
  // Premultiplied, so a pixel all but transparent counts for what it shows.
  const QImage a = committed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = written.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  Difference d;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (p[x] == q[x]) continue;
      const int most =
          std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                    std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
      if (most > d.most) d.most = most, d.where = static_cast<long>(y) * a.width() + x;
      ++d.count;
    }
  }
  const long pixels = static_cast<long>(a.width()) * a.height();
  const long allowed = std::max(1L, pixels / 100);
  if (d.most <= 1 && d.count <= allowed) return 0;
  std::fprintf(stderr,
               "%ld of %ld pixels differ (at most %ld may, by one level), by up to %d "
               "levels, most at (%ld, %ld)\n",
               d.count, pixels, allowed, d.most, d.where % a.width(), d.where / a.width());
  return 1;
}

int compareCues(const char* committedPath, const char* writtenPath) {
  constexpr int kHeader = 44;  // the canonical PCM wave header the cue generator writes
  const QByteArray a = readAll(committedPath), b = readAll(writtenPath);
  if (a.size() != b.size() || a.size() < kHeader || a.left(kHeader) != b.left(kHeader)) {
    std::fprintf(stderr, "header or length differs: %lld bytes committed, %lld written\n",
                 static_cast<long long>(a.size()), static_cast<long long>(b.size()));
    return 1;
  }
  // 8-bit samples are unsigned, 16-bit ones signed little-endian.
  const int bits = static_cast<unsigned char>(a[34]) | static_cast<unsigned char>(a[35]) << 8;
  const int width = bits == 16 ? 2 : 1;
  const auto sample = [width](const QByteArray& data, qsizetype i) {
    if (width == 1) return static_cast<int>(static_cast<unsigned char>(data[i]));
    return static_cast<int>(static_cast<std::int16_t>(
        static_cast<unsigned char>(data[i]) | static_cast<unsigned char>(data[i + 1]) << 8));
  };
  Difference d;
  for (qsizetype i = kHeader; i + width <= a.size(); i += width) {
    const int diff = std::abs(sample(a, i) - sample(b, i));
    if (diff == 0) continue;
    if (diff > d.most) d.most = diff, d.where = static_cast<long>((i - kHeader) / width);
    ++d.count;
  }
  const long samples = static_cast<long>((a.size() - kHeader) / width);
  const long allowed = std::max(1L, samples / 1000);
  if (d.most <= 1 && d.count <= allowed) return 0;
  std::fprintf(stderr,
               "%ld of %ld samples differ (at most %ld may, by one level), by up to %d "
               "levels, most at sample %ld\n",
               d.count, samples, allowed, d.most, d.where);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: asset_compare COMMITTED WRITTEN\n");
    return 2;
  }
  const QString name = QString::fromLocal8Bit(argv[1]);
  if (name.endsWith(QLatin1String(".wav"))) return compareCues(argv[1], argv[2]);
  return compareImages(argv[1], argv[2]);
}
