// Draws the program icon, a soldering iron with a hot tip, into the directory
// given as the first argument: icon0_<size>.png at 16, 32, 48 (the window's
// icon group), 64, 128 and 256 px (32-bit ARGB PNG), and lotrix.svg, the same
// drawing as a scalable image.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cstdio>

namespace {

// The iron lies along the x axis, tip at 0, handle end at 58, drawn in a
// 48 x 48 space and turned so the tip points to the lower left.
void drawIron(QPainter& p, bool withHeat) {
  p.save();
  p.translate(24, 24);
  p.rotate(-45);
  p.translate(-29, 0);

  const QPen outline(QColor(30, 30, 40), 1.0);

  // Handle with grip rings.
  QLinearGradient handle(0, -6, 0, 6);
  handle.setColorAt(0, QColor(90, 150, 230));
  handle.setColorAt(0.5, QColor(30, 80, 180));
  handle.setColorAt(1, QColor(15, 40, 110));
  p.setPen(outline);
  p.setBrush(handle);
  p.drawRoundedRect(QRectF(30, -6, 28, 12), 4, 4);
  p.setPen(QPen(QColor(10, 25, 80), 1.2));
  for (qreal x : {37.0, 42.0, 47.0}) p.drawLine(QPointF(x, -5), QPointF(x, 5));

  // Collar between barrel and handle.
  QLinearGradient collar(0, -4.5, 0, 4.5);
  collar.setColorAt(0, QColor(120, 120, 120));
  collar.setColorAt(1, QColor(50, 50, 50));
  p.setPen(outline);
  p.setBrush(collar);
  p.drawRect(QRectF(26, -4.5, 4, 9));

  // Steel barrel.
  QLinearGradient barrel(0, -2.5, 0, 2.5);
  barrel.setColorAt(0, QColor(235, 235, 240));
  barrel.setColorAt(0.5, QColor(170, 170, 180));
  barrel.setColorAt(1, QColor(100, 100, 110));
  p.setBrush(barrel);
  p.drawRect(QRectF(8, -2.5, 18, 5));

  // Glowing tip.
  QPainterPath tip;
  tip.moveTo(8, -2.5);
  tip.lineTo(0.5, -0.8);
  tip.quadTo(-0.5, 0, 0.5, 0.8);
  tip.lineTo(8, 2.5);
  tip.closeSubpath();
  QLinearGradient glow(0, 0, 8, 0);
  glow.setColorAt(0, QColor(255, 240, 120));
  glow.setColorAt(0.4, QColor(255, 120, 20));
  glow.setColorAt(1, QColor(170, 60, 20));
  p.setBrush(glow);
  p.drawPath(tip);
  p.restore();

  if (!withHeat) return;
  // Heat rising from the tip.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(230, 60, 20), 2.0, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    const qreal x = 5 + 5.5 * i;
    const qreal bottom = 36 - 4.5 * i;
    QPainterPath wave;
    wave.moveTo(x, bottom);
    wave.cubicTo(x - 2.5, bottom - 3, x + 2.5, bottom - 6, x, bottom - 9);
    p.drawPath(wave);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output dir>\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);
    drawIron(painter, size >= 32);
    painter.end();
    const QString path = QStringLiteral("%1/icon0_%2.png").arg(dir).arg(size);
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }

  QSvgGenerator svg;
  svg.setFileName(dir + QStringLiteral("/lotrix.svg"));
  svg.setSize(QSize(48, 48));
  svg.setViewBox(QRect(0, 0, 48, 48));
  svg.setTitle(QStringLiteral("Lotrix Monitor"));
  svg.setDescription(QStringLiteral("A soldering iron with a hot tip"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    std::fprintf(stderr, "cannot write %s/lotrix.svg\n", qPrintable(dir));
    return 1;
  }
  drawIron(painter, true);
  painter.end();
  return 0;
}
