#pragma once
// Shared by the graph tests: the temperature graph's settings as the main
// window builds it, values fed to a line, and pixel counting on a surface.

#include <QColor>
#include <QImage>
#include <QRect>
#include <initializer_list>

#include "core/cp1251.h"
#include "core/points.h"
#include "display/plot_lines.h"
#include "display/plot_settings.h"
#include "ui/colors.h"

namespace lotrix::testing {

inline PlotterSettings graphSettings(int width = 518, int height = 511) {
  return {.bounds = {.left = 386,
          .top = 0,
          .width = width,
          .height = height},
          .hint = "График температуры"_cp,
          .background = kColorButtonFace,
          .gridColor = kColorAppWorkspace,
          .gridStyle = PlotPen::kDot,
          .frameColor = rgbColor(255, 0, 0),
          .labelColor = rgbColor(0, 0, 255),
          .labelFont = {.face = "MS Sans Serif"_cp, .cellHeight = 8},
          .gridX = 20,
          .gridY = 35,
          .xRange = {.min = 0.0, .max = 1000.0},
          .yRange = {.min = 0.001, .max = 350.0},
          .margins = {.left = 30, .right = 25, .top = 10, .bottom = 25}};
}

// 2055 x 385 gives a plot area of 2000 x 350 pixels: sample x lies on column
// 30 + 2x, and the values used below land on whole rows.
inline constexpr int kWideWidth = 2055;
inline constexpr int kWideHeight = 385;

inline void addValues(THIPlotLines& line, std::initializer_list<double> values) {
  for (double v : values) call(line.doAdd, TData(v));
}

inline int countColor(const QImage& image, const QRect& area, const QColor& color) {
  const QRect r = area.intersected(image.rect());
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (image.pixelColor(x, y) == color) ++n;
    }
  }
  return n;
}

// The smallest rectangle holding every pixel of `color` in `area`; empty
// when there is none.
inline QRect inkBox(const QImage& image, const QRect& area, const QColor& color) {
  const QRect r = area.intersected(image.rect());
  QRect box;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

inline int countColor(const QImage& image, const QColor& color) {
  return countColor(image, image.rect(), color);
}

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 160, 0);
inline constexpr std::uint32_t kGreenValue = rgbColor(0, 160, 0);

}  // namespace lotrix::testing
