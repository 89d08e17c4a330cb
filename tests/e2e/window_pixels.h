#pragma once
// The pixels of a window on the test's X server, read from an xwd dump (the
// 24-bit TrueColor screens of Xvfb: 32 bits per pixel, Z format).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/x_server.h"

namespace lotrix::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class WindowPixels {
 public:
  // Nothing without a window, or when the dump fails or is not in the
  // expected format.
  static std::optional<WindowPixels> grab(const std::string& display, const std::string& windowId,
                                          const std::filesystem::path& scratch) {
    if (windowId.empty()) return std::nullopt;
    run("DISPLAY=" + display + " xwd -silent -id " + windowId + " -out " + scratch.string() + " 2>/dev/null");
    std::ifstream in(scratch, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (data.size() < 100) return std::nullopt;
    const auto field = [&](int n) {  // header fields are 32-bit big-endian
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[std::size_t(n) * 4 + i]);
      return v;
    };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                        byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                        colours = field(19);
    if (format != 2 || bitsPerPixel != 32) return std::nullopt;
    WindowPixels pixels;
    pixels.width_ = int(width);
    pixels.height_ = int(height);
    const std::size_t start = headerSize + std::size_t(colours) * 12;
    if (data.size() < start + std::size_t(bytesPerLine) * height) return std::nullopt;
    pixels.rows_.resize(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start + y * bytesPerLine + x * 4);
        // LSBFirst (0): blue, green, red, pad; MSBFirst: pad, red, green, blue.
        pixels.rows_[y * width + x] = byteOrder == 0 ? Rgb{p[2], p[1], p[0]} : Rgb{p[1], p[2], p[3]};
      }
    }
    return pixels;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return rows_.at(std::size_t(y) * width_ + x); }
  // The pixels of a rectangle, row by row.
  std::vector<Rgb> rect(int left, int top, int width, int height) const {
    std::vector<Rgb> out;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) out.push_back(at(x, y));
    }
    return out;
  }
  // How many pixels of the rectangle satisfy `test`.
  template <class Test>
  int count(int left, int top, int width, int height, Test test) const {
    int n = 0;
    for (int y = top; y < top + height && y < height_; ++y) {
      for (int x = left; x < left + width && x < width_; ++x) n += test(at(x, y)) ? 1 : 0;
    }
    return n;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> rows_;
};

}  // namespace lotrix::testing
