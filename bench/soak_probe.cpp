// Reads pixels of a window on the X display, for bench/soak: prints "R G B"
// for each point given in the window's coordinates, one line each.
//
//   soak_probe WINDOW_ID X Y [X Y]...
//
// Exit status: 0 done; 1 the window could not be read; 2 wrong arguments.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: soak_probe WINDOW_ID X Y [X Y]...\n");
    return 2;
  }
  const auto window = static_cast<WId>(std::strtoull(argv[1], nullptr, 0));
  std::vector<std::pair<int, int>> points;
  for (int i = 2; i + 1 < argc; i += 2) points.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));

  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  for (const auto& [x, y] : points) {
    const QImage pixel = screen->grabWindow(window, x, y, 1, 1).toImage();
    if (pixel.isNull() || pixel.width() < 1) return 1;
    const QColor c = pixel.pixelColor(0, 0);
    std::printf("%d %d %d\n", c.red(), c.green(), c.blue());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
