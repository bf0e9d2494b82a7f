/*
 * Paints the shared pieces of artwork for the asset generators: blank canvases, a greyed disabled
 * copy of a glyph, Zorvy's head and the blue tile that carries it, crates cut from a loaded sheet,
 * and bold outlined or multicoloured lettering. The painting functions draw through a caller's
 * QPainter, and those that change pen, brush, clip or transform save and restore it around their
 * work. The crate sheet is module state: loadCrateSheet fills it and paintGameCrate reads it, so
 * loading has to come first. Lettering is built as paths by textPath and placed from font metrics
 * so that it sits centred on a point.
 */
#include "paint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "sheet_sizes.h"

namespace artgen {

// Premultiplied ARGB cleared to transparent, so every pixel starts with zero alpha and unpainted
// areas stay see-through.
QImage transparentCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// RGB32 has no alpha channel, so savePng writes these pictures as plain 8-bit RGB.
QImage opaqueCanvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

QImage disabledLook(const QImage& normal) {
  // Worked out in straight alpha by whole numbers and painted in premultiplied colour: Qt's
  // paths through straight-alpha images round by the processor (see straightAlpha).
  const QImage src = straightAlpha(normal);
  QImage out = transparentCanvas(src.width(), src.height());
  // Relief first: white, one pixel down-right, wherever the glyph is solid.
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb s = src.pixel(x, y);
      // Pixels in the last column or row get no relief, because it would land outside the image.
      // The relief keeps the source alpha, so soft edges give a soft relief.
      if (qAlpha(s) == 0 || x + 1 >= src.width() || y + 1 >= src.height()) continue;
      out.setPixel(x + 1, y + 1, qPremultiply(qRgba(255, 255, 255, qAlpha(s))));
    }
  }
  // Then the glyph itself as a flat, light grey in which only the shading survives.
  QImage grey = transparentCanvas(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb s = src.pixel(x, y);
      if (qAlpha(s) == 0) continue;
      const double lum = 0.299 * qRed(s) + 0.587 * qGreen(s) + 0.114 * qBlue(s);
      // Maps luminance 0..255 onto grey 112..219: black gives 112 and white gives 112 + 255 * 0.42
      // = 219.1, which rounds to 219. Darker shading stays darker, but everything stays light.
      const int g = static_cast<int>(std::lround(112.0 + lum * 0.42));
      grey.setPixel(x, y, qPremultiply(qRgba(g, g, g, qAlpha(s))));
    }
  }
  // The grey is composited over the relief, so white stays visible only where the relief sticks
  // out below and right of the glyph.
  QPainter painter(&out);
  painter.drawImage(0, 0, grey);
  painter.end();
  return out;
}

// The output is as tall as the taller input. The right image starts at the left one's width, and
// any uncovered area stays transparent.
QImage sideBySide(const QImage& left, const QImage& right) {
  QImage out =
      transparentCanvas(left.width() + right.width(), std::max(left.height(), right.height()));
  QPainter painter(&out);
  painter.drawImage(0, 0, left);
  painter.drawImage(left.width(), 0, right);
  painter.end();
  return out;
}

void paintZorvy(QPainter& painter, const QRectF& box, double outline) {
  // Designed on a 26 x 20 grid; scaled uniformly and centred in `box`.
  const double s = std::min(box.width() / 26.0, box.height() / 20.0);
  painter.save();
  painter.translate(box.center().x() - 13.0 * s, box.center().y() - 10.0 * s);
  painter.scale(s, s);
  // The pen width is divided by s so that, after scaling, the ink is `outline` device pixels wide.
  const double w = outline / s;
  QPen ink(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

  // Hair: three spikes standing up behind the face. Straight edges sit on half pixels so
  // the 26 x 20 glyph stays crisp at 1:1.
  const std::array<std::array<QPointF, 3>, 3> spikes{{
      {QPointF(6.5, 8.0), QPointF(4.5, 0.5), QPointF(11.0, 5.0)},
      {QPointF(9.5, 5.0), QPointF(13.0, 0.0), QPointF(16.5, 5.0)},
      {QPointF(15.0, 5.0), QPointF(21.5, 0.5), QPointF(19.5, 8.0)},
  }};
  painter.setPen(ink);
  for (const auto& spike : spikes) {
    // Each spike is shaded lighter at its tip, fading toward a point near the top of the face. The
    // spikes come before the face so the face ellipse covers their bases.
    QLinearGradient hair(spike[1], QPointF(13.0, 6.0));
    hair.setColorAt(0.0, lighter(kZorvyHair, 0.18));
    hair.setColorAt(1.0, kZorvyHair);
    painter.setBrush(hair);
    painter.drawPolygon(spike.data(), 3);
  }

  // Face.
  const QRectF face(3.5, 4.5, 19.0, 15.0);
  QRadialGradient skin(QPointF(10.0, 8.0), 13.0);
  skin.setColorAt(0.0, lighter(kZorvyFace, 0.3));
  skin.setColorAt(0.5, kZorvyFace);
  skin.setColorAt(1.0, darker(kZorvyFace, 0.1));
  painter.setBrush(skin);
  painter.drawEllipse(face);

  // Big eyes looking right.
  painter.setBrush(Qt::white);
  const QRectF leftEye(7.5, 6.5, 5.0, 6.0);
  const QRectF rightEye(13.5, 6.5, 5.0, 6.0);
  painter.drawRoundedRect(leftEye, 2.2, 2.6);
  painter.drawRoundedRect(rightEye, 2.2, 2.6);
  // The pupils have no pen, and the pen stays off for the grin fill that follows.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(10, 10, 14));
  painter.drawRoundedRect(QRectF(10.0, 8.0, 2.0, 3.0), 0.9, 1.0);
  painter.drawRoundedRect(QRectF(16.0, 8.0, 2.0, 3.0), 0.9, 1.0);

  // A wide grin with a row of teeth along its top.
  QPainterPath grin;
  grin.moveTo(6.5, 13.5);
  grin.lineTo(19.5, 13.5);
  grin.cubicTo(19.0, 19.0, 7.0, 19.0, 6.5, 13.5);
  grin.closeSubpath();
  painter.setBrush(kZorvyGrin);
  painter.drawPath(grin);
  painter.save();
  // The white teeth strip is clipped to the grin so it follows the mouth's curve, and the restore
  // removes that clip again.
  painter.setClipPath(grin);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(5.0, 13.5, 16.0, 1.6));
  painter.restore();
  // The grin's ink outline is drawn last with no brush, so it covers the edges of the teeth.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(ink);
  painter.drawPath(grin);
  painter.restore();
}

namespace {
// A function-local static shared by loadCrateSheet and paintGameCrate, so one sheet serves the
// whole process.
QImage& crateSheet() {
  static QImage sheet;
  return sheet;
}
}  // namespace

bool loadCrateSheet(const QString& path) {
  // The sheet is converted to RGB32, and the function reports success only when its dimensions
  // equal the crate sheet size.
  crateSheet() = QImage(path).convertToFormat(QImage::Format_RGB32);
  return crateSheet().size() ==
         QSize(quibbix::sheets::kCrates.width, quibbix::sheets::kCrates.height);
}

void paintGameCrate(QPainter& painter, const QRectF& rect, int code) {
  // The cell of a code, as the game's drawing maps it.
  int col = code / 16, row = code % 16;
  if (code >= 32 && code <= 40) col = 4, row = code - 32;
  if (code >= 50) col = 2, row = code - 50;
  constexpr auto kCell = quibbix::sheets::kCrate;
  // The source is one cell of the sheet, and drawImage scales it to fill `rect`.
  painter.drawImage(rect, crateSheet(),
                    QRectF(col * kCell.width, row * kCell.height, kCell.width, kCell.height));
}

QPainterPath textPath(const QString& text, QPointF origin, double pixelSize) {
  QFont font("Liberation Sans");
  font.setBold(true);
  // The pixel size is rounded to whole pixels, so 22.6 becomes 23. Hinting is off so the outlines
  // don't depend on the font engine's grid fitting.
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  QPainterPath path;
  path.addText(origin, font, text);
  return path;
}

void paintOutlinedText(QPainter& painter, const QString& text, QPointF centre, double pixelSize,
                       QColor fill, double outline) {
  QFont font("Liberation Sans");
  font.setBold(true);
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);
  // The text is centred horizontally by its advance width. The baseline is set half a cap height
  // below centre.y, so capitals sit vertically centred on `centre`.
  const QPainterPath path = textPath(
      text, QPointF(centre.x() - width / 2.0, centre.y() + metrics.capHeight() / 2.0), pixelSize);
  painter.save();
  // The width is doubled because outlined draws the ring first and the fill then covers its inner
  // half, leaving `outline` pixels visible outside.
  outlined(painter, path, fill, kInk, outline * 2.0);
  painter.restore();
}

void paintTitle(QPainter& painter, const QString& text, QPointF centre, double pixelSize,
                double outline) {
  static const std::array<QColor, 7> colours{
      QColor(235, 40, 40),  QColor(255, 150, 20), QColor(250, 215, 30), QColor(60, 190, 60),
      QColor(30, 170, 230), QColor(60, 90, 230),  QColor(190, 60, 210)};
  QFont font("Liberation Sans");
  font.setBold(true);
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  const QFontMetricsF metrics(font);
  // A spacing of -2% of the size pulls letters together. The total adds each advance plus spacing,
  // then removes the spacing after the last letter. For example, at size 50 the spacing is -1, so
  // five letters of advance 30 give 5 * 29 + 1 = 146.
  const double spacing = -pixelSize * 0.02;
  double total = 0;
  for (const QChar ch : text) total += metrics.horizontalAdvance(ch) + spacing;
  total -= spacing;
  const double baseline = centre.y() + metrics.capHeight() / 2.0;
  double x = centre.x() - total / 2.0;
  painter.save();
  // All outlines first, so neighbouring letters never cut into each other's fill.
  std::vector<QPainterPath> letters;
  for (int i = 0; i < text.size(); ++i) {
    // Even letters are raised and odd letters lowered by 3.5% of the size, so size 50 moves them
    // by ±1.75.
    const double bounce = (i % 2 == 0 ? -1.0 : 1.0) * pixelSize * 0.035;
    letters.push_back(textPath(QString(text[i]), QPointF(x, baseline + bounce), pixelSize));
    x += metrics.horizontalAdvance(text[i]) + spacing;
  }
  painter.setBrush(Qt::NoBrush);
  for (const auto& letter : letters) {
    // Each letter is ringed twice: once shifted half an outline down and right as a drop shadow,
    // and once in place. The width is doubled because the fills cover the inner half of the ring.
    painter.setPen(QPen(kInk, outline * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letter.translated(outline * 0.5, outline * 0.5));
    painter.drawPath(letter);
  }
  painter.setPen(Qt::NoPen);
  for (size_t i = 0; i < letters.size(); ++i) {
    // The colours cycle every seven letters. Each gradient spans its own letter's bounding box
    // from top to bottom, so short and tall letters both get the full shading.
    const QColor colour = colours[i % colours.size()];
    const QRectF b = letters[i].boundingRect();
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0.0, lighter(colour, 0.45));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1.0, darker(colour, 0.15));
    painter.setBrush(fill);
    painter.drawPath(letters[i]);
  }
  painter.restore();
}

}  // namespace artgen

namespace artgen {

void paintZorvyTile(QPainter& painter, const QRect& rect, double line) {
  painter.save();
  const double size = std::min(rect.width(), rect.height());
  if (line <= 0) line = std::max(1.0, std::round(size / 28.0));
  const double bevel = std::max(1.0, std::round(size / 14.0));
  // The outer rectangle is inset by half the line width, so the ink stroke centred on it stays
  // within `rect`.
  const QRectF outer(rect.x() + line / 2.0, rect.y() + line / 2.0, rect.width() - line,
                     rect.height() - line);
  const double radius = size >= 40 ? size / 12.0 : (size >= 20 ? 1.5 : 0.0);
  QLinearGradient ground(outer.topLeft(), outer.bottomLeft());
  ground.setColorAt(0.0, QColor(90, 160, 250));
  ground.setColorAt(1.0, QColor(30, 80, 200));
  QPainterPath hull;
  hull.addRoundedRect(outer, radius, radius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ground);
  painter.drawPath(hull);
  // A soft bevel: light along the top and left, dark along the bottom and right.
  painter.setClipPath(hull);
  const QRectF inner = outer.adjusted(line / 2.0 + bevel / 2.0, line / 2.0 + bevel / 2.0,
                                      -line / 2.0 - bevel / 2.0, -line / 2.0 - bevel / 2.0);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(190, 225, 255, 150), bevel, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(inner.topLeft(), inner.topRight());
  painter.drawLine(inner.topLeft(), inner.bottomLeft());
  painter.setPen(QPen(QColor(10, 30, 100, 150), bevel, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(inner.bottomLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomRight());
  // The clip is dropped before the ink is drawn, so the full stroke width shows.
  painter.setClipping(false);
  painter.setPen(QPen(kInk, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPath(hull);
  // Small tiles give the whole inside to the head so it keeps its 1:1 pixel grid.
  const double inset = size >= 40 ? bevel : 0.0;
  const QRectF inside = outer.adjusted(line / 2.0, line / 2.0, -line / 2.0, -line / 2.0);
  const QRectF head = inside.adjusted(inset, inset, -inset, -inset * 0.5);
  paintZorvy(painter, head, std::max(1.0, line));
  painter.restore();
}

}  // namespace artgen
