#pragma once
// The settings of a graph (THIPlotter) as the design gives them: geometry,
// hint, colours as 0x00BBGGRR or system colours, the scale font, divisions,
// axis ranges and the margins of the plot area. A range bound of exactly 0 is
// automatic: it follows the samples at drawing time.

#include <cstdint>
#include <string_view>

#include "ui/bounds.h"
#include "ui/colors.h"

namespace lotrix {

// System colour COLOR_APPWORKSPACE (index 12), the background of an empty
// multi-document client.
inline constexpr std::uint32_t kColorAppWorkspace = kSystemColorFlag | 12u;

enum class PlotPen : std::uint8_t {
  kSolid,
  kDot,  // the platform's dotted cosmetic pen: 3 pixels on, 3 off
};

// A font chosen by its character-cell height (ascent plus descent) in pixels.
struct PlotFont {
  std::string_view face{};  // Windows-1251
  int cellHeight = 8;
  bool bold = false;
  bool italic = false;
};

struct PlotRange {
  double min = 0.0;  // 0: automatic
  double max = 0.0;  // 0: automatic

  friend bool operator==(const PlotRange&, const PlotRange&) = default;
};

// Distances of the plot area from the edges of the drawing surface.
struct PlotMargins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  friend bool operator==(const PlotMargins&, const PlotMargins&) = default;
};

struct PlotterSettings {
  // Outer geometry (border included) in the parent's client coordinates.
  Bounds bounds;
  std::string_view hint{};  // tooltip text, Windows-1251; empty for none
  std::uint32_t background = kColorButtonFace;
  std::uint32_t gridColor = kColorAppWorkspace;
  PlotPen gridStyle = PlotPen::kDot;
  std::uint32_t frameColor = 0;
  std::uint32_t labelColor = 0;
  PlotFont labelFont{};
  int gridX = 10;  // divisions of the sample axis
  int gridY = 10;  // divisions of the value axis
  PlotRange xRange{};
  PlotRange yRange{};
  PlotMargins margins{};
};

}  // namespace lotrix
