// The raster rules of PlotRaster, case by case: which pixels a line sets.

#include "display/plot_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <string>
#include <utility>

namespace lotrix {
namespace {

using Pixels = std::set<std::pair<int, int>>;  // (x, y)

constexpr QRgb kInk = 0xFF00A000;

Pixels inked(const QImage& image) {
  Pixels pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kInk) pixels.insert({x, y});
    }
  }
  return pixels;
}

std::string describe(const Pixels& pixels) {
  std::string text;
  for (const auto& [x, y] : pixels) text += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return text;
}

TEST(PlotRaster, LinesSetThePixelsOfTheRasterRules) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    QRect clip;  // null: the whole 12 x 12 image
    Pixels pixels;
  };
  const Case cases[] = {
      {"the last point is not drawn", 1, 1, 4, 1, {}, {{1, 1}, {2, 1}, {3, 1}}},
      {"backwards: from the first point", 4, 1, 1, 1, {}, {{4, 1}, {3, 1}, {2, 1}}},
      {"vertical", 2, 5, 2, 2, {}, {{2, 5}, {2, 4}, {2, 3}}},
      {"a line to its own first point draws nothing", 3, 3, 3, 3, {}, {}},
      // Half steps go to the smaller coordinate, in either direction.
      {"half step down", 0, 0, 2, 1, {}, {{0, 0}, {1, 0}}},
      {"half step, drawn back", 2, 1, 0, 0, {}, {{2, 1}, {1, 0}}},
      {"half step up", 0, 1, 2, 0, {}, {{0, 1}, {1, 0}}},
      {"half step along a steep line", 0, 0, 1, 2, {}, {{0, 0}, {0, 1}}},
      {"half step along a steep line, drawn back", 1, 2, 0, 0, {}, {{1, 2}, {0, 1}}},
      {"one step in four", 0, 0, 4, 1, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {"a diagonal", 5, 5, 2, 2, {}, {{5, 5}, {4, 4}, {3, 3}}},
      {"a steep line, minor halves and quarters", 0, 0, 3, 4, {}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
      // The clip keeps only the steps inside it, with the pixels they had.
      {"clipped at both ends", 0, 0, 10, 5, QRect(3, 0, 4, 12),
       {{3, 1}, {4, 2}, {5, 2}, {6, 3}}},
      {"clipped along the minor axis", 0, 0, 8, 8, QRect(0, 2, 12, 3), {{2, 2}, {3, 3}, {4, 4}}},
      {"entirely outside the clip", 0, 0, 10, 0, QRect(0, 1, 12, 5), {}},
      {"far beyond the image", -1000000, 3, 1000000, 3, QRect(2, 0, 3, 12),
       {{2, 3}, {3, 3}, {4, 3}}},
  };
  for (const Case& c : cases) {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::black);
    PlotRaster raster(image);
    if (!c.clip.isNull()) raster.setClip(c.clip);
    raster.line(c.x1, c.y1, c.x2, c.y2, kInk, PlotPen::kSolid);
    const Pixels got = inked(image);
    EXPECT_EQ(got, c.pixels) << c.what << ": " << describe(got);
  }
}

// Dots count from the line's first point, also where a clip cuts it.
TEST(PlotRaster, DotsAreThreeOnThreeOffFromTheFirstPoint) {
  for (const bool clipped : {false, true}) {
    QImage image(16, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    PlotRaster raster(image);
    if (clipped) raster.setClip(QRect(4, 0, 12, 3));
    raster.line(15, 1, 0, 1, kInk, PlotPen::kDot);  // from the right
    Pixels expected;
    for (int x : {15, 14, 13, 9, 8, 7, 3, 2, 1}) {
      if (!clipped || x >= 4) expected.insert({x, 1});
    }
    EXPECT_EQ(inked(image), expected) << (clipped ? "clipped" : "whole") << ": " << describe(inked(image));
  }
}

}  // namespace
}  // namespace lotrix
