// The comparer that decides whether a regenerated asset is the committed one: it lets pass
// only what one rounding on another machine can change, and a real change still fails.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace {

int compare(const QString& committed, const QString& written) {
  QProcess p;
  p.start(QStringLiteral(QUIBBIX_ASSET_COMPARE), {committed, written});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

// A glyph-sized picture with a soft edge: opaque in its first column, fading out to the right.
// The cases change the opaque column, where a level in the file is a level on the screen.
QImage glyph() {
  QImage image(20, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgba(40 + 5 * y, 200, 90, 255 - 12 * x));
  return image;
}

struct ImageCase {
  const char* what;
  std::function<void(QImage&)> change;
  int verdict;
};

TEST(AssetCompare, PassesOnlyWhatOneRoundingCanChange) {
  const auto nudge = [](QImage& im, int x, int y, int by) {
    const QRgb p = im.pixel(x, y);
    im.setPixel(x, y, qRgba(qRed(p) + by, qGreen(p), qBlue(p), qAlpha(p)));
  };
  const std::vector<ImageCase> cases{
      {"the same pixels", [](QImage&) {}, 0},
      {"four pixels a level off",
       [&](QImage& im) {
         for (int y = 0; y < 4; ++y) nudge(im, 0, y, 1);
       },
       0},
      {"one pixel two levels off", [&](QImage& im) { nudge(im, 0, 5, 2); }, 1},
      {"five pixels a level off",
       [&](QImage& im) {
         for (int y = 0; y < 5; ++y) nudge(im, 0, y, 1);
       },
       1},
      {"a colour changed", [&](QImage& im) { nudge(im, 3, 3, 40); }, 1},
      {"another size", [](QImage& im) { im = im.copy(0, 0, 20, 19); }, 1},
      {"the alpha lost", [](QImage& im) { im = im.convertToFormat(QImage::Format_RGB32); }, 1},
  };
  QTemporaryDir dir;
  const QString committed = dir.filePath(QStringLiteral("committed.png"));
  ASSERT_TRUE(glyph().save(committed));
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.what);
    QImage changed = glyph();
    c.change(changed);
    const QString written = dir.filePath(QStringLiteral("written.png"));
    ASSERT_TRUE(changed.save(written));
    EXPECT_EQ(compare(committed, written), c.verdict);
  }
}

// A canonical 8-bit mono wave of `samples` samples of silence, with `edit` applied.
QByteArray wave(int samples, const std::function<void(QByteArray&)>& edit = {}) {
  QByteArray data(samples, '\x80');
  if (edit) edit(data);
  QByteArray out("RIFF");
  const auto le = [&out](quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  le(36 + samples, 4);
  out.append("WAVEfmt ");
  le(16, 4), le(1, 2), le(1, 2), le(22050, 4), le(22050, 4), le(1, 2), le(8, 2);
  out.append("data");
  le(samples, 4);
  return out + data;
}

TEST(AssetCompare, CuesPassOnlyALastLevelTippedHereAndThere) {
  const struct {
    const char* what;
    QByteArray written;
    int verdict;
  } cases[]{
      {"the same samples", wave(4000), 0},
      {"four samples a level off",
       wave(4000,
            [](QByteArray& d) {
              for (int i : {1, 9, 99, 999}) d[i] = '\x81';
            }),
       0},
      {"one sample two levels off", wave(4000, [](QByteArray& d) { d[7] = '\x82'; }), 1},
      {"five samples a level off",
       wave(4000,
            [](QByteArray& d) {
              for (int i = 0; i < 5; ++i) d[i] = '\x7f';
            }),
       1},
      {"one sample longer", wave(4001), 1},
  };
  QTemporaryDir dir;
  const QString committed = dir.filePath(QStringLiteral("committed.wav"));
  const QString written = dir.filePath(QStringLiteral("written.wav"));
  const auto put = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  ASSERT_TRUE(put(committed, wave(4000)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(put(written, c.written));
    EXPECT_EQ(compare(committed, written), c.verdict);
  }
}

}  // namespace
