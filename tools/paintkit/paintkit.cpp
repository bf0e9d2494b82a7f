/*
 * Implements the shared painting helpers: a seeded splitmix64 generator, colour blending built on
 * mix, painter setup, path helpers, and PNG output. Before saving, alpha images are converted to
 * straight alpha by whole-number arithmetic, so the saved bytes don't depend on the machine. Every
 * colour function except shade's darkening branch goes through mix, and every channel is rounded
 * and bounded by clamp255.
 */
#include "paintkit.h"

#include <QCoreApplication>
#include <QPen>
#include <algorithm>
#include <cstdio>

namespace paintkit {

std::uint64_t Rng::next() {
  // The state moves by a fixed step on each call and is then scrambled into the output, so the
  // same seed always gives the same sequence.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The remainder of next() by n, which gives 0..n-1 for a positive n.
int Rng::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

// The top 53 bits are scaled into [0, 1), so 1.0 is never returned.
double Rng::unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

QColor mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Each channel is rounded through clamp255. Because t is clamped, an out-of-range t gives one
  // endpoint exactly.
  const auto channel = [t](int x, int y) { return clamp255(x + (y - x) * t); };
  return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

// The target keeps c's alpha, so only the RGB channels move; darker does the same.
QColor lighter(const QColor& c, double t) { return mix(c, QColor(255, 255, 255, c.alpha()), t); }

QColor darker(const QColor& c, double t) { return mix(c, QColor(0, 0, 0, c.alpha()), t); }

QColor shade(const QColor& c, double f) {
  // For example, f = 1.2 lightens by 0.2, while f = 0.8 scales a channel of 200 down to 160 and
  // leaves alpha unchanged.
  if (f >= 1) return lighter(c, f - 1);
  // Scaled, not mixed: the same colour as darker(c, 1 - f) but for the rounding,
  // and the sheets were painted with this one.
  return QColor(clamp255(c.red() * f), clamp255(c.green() * f), clamp255(c.blue() * f), c.alpha());
}

void smooth(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void beginPainter(QPainter& painter, QImage& image) {
  painter.begin(&image);
  smooth(painter);
}

QPainterPath closedPath(std::initializer_list<QPointF> corners) {
  QPainterPath path;
  for (const QPointF& corner : corners)
    path.elementCount() == 0 ? path.moveTo(corner) : path.lineTo(corner);
  path.closeSubpath();
  return path;
}

void outlined(QPainter& painter, const QPainterPath& path, const QBrush& fill, const QColor& line,
              double width) {
  // The ring is drawn first and the fill over it hides the inner half, so only width / 2 shows
  // outside the shape.
  painter.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(path);
}

QImage straightAlpha(const QImage& image) {
  const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(premultiplied.size(), QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int a = qAlpha(from[x]);
      // Whole-number division rounded half up: c = 1 and a = 2 give (255 + 1) / 2 = 128. The min
      // caps a channel that exceeds alpha at 255.
      const auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
      // Any pixel with zero alpha is written as all zero.
      to[x] = a == 0 ? 0u
                     : qRgba(straight(qRed(from[x])), straight(qGreen(from[x])),
                             straight(qBlue(from[x])), a);
    }
  }
  return out;
}

bool savePng(const QImage& image, const QString& path, int level) {
  const QImage out =
      image.hasAlphaChannel() ? straightAlpha(image) : image.convertToFormat(QImage::Format_RGB888);
  if (out.save(path, "PNG", level)) return true;
  std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(QCoreApplication::applicationName()),
               qPrintable(path));
  return false;
}

}  // namespace paintkit
