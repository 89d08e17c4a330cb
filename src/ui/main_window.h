#pragma once
// THIMainForm: the program's top-level window.
//
// Invisible until the start-up step; its start handler, registered when the
// element is built, fires onStart and then shows the window. A close made by
// the user (close button, system menu, Alt+F4, the window manager) first reads
// dataClose, where a non-zero integer refuses the close, then fires onClose;
// a close made by the program skips the query. Once the window has closed,
// the application's event loop ends (it is the last window).
//
// Other elements place their controls on widget() and attach to its edges
// with alignLeft() and alignClient(); the window lays them out again on every
// resize. A control attached with alignBottom() lies under that client area:
// the window and its size limits grow by its height, so the rest keeps its
// designed size.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "bounds.h"
#include "core/points.h"
#include "fonts.h"

namespace lotrix {

struct MainFormSettings {
  // Outer geometry as designed (frame included), in screen pixels.
  Bounds bounds = {.left = 0, .top = 0, .width = 920, .height = 550};
  std::string_view caption;  // Windows-1251
  FontSpec font;
  std::uint32_t fontColor = 0;      // 0x00BBGGRR or a system colour
  std::uint32_t background = 0;     // 0x00BBGGRR or a system colour
  std::string_view icon;            // icon group name; empty for none
};

class THIMainForm : NonCopyable {
 public:
  explicit THIMainForm(const MainFormSettings& settings);
  ~THIMainForm();

  Event onStart{"onStart"};
  Event onClose{"onClose"};
  DataPoint dataClose{"dataClose"};

  // The window, parent of the controls of the other elements.
  QWidget* widget() const noexcept;

  // Keeps `child` at the left edge (after the ones attached before it), its
  // own width, the full client height.
  void alignLeft(QWidget* child);
  // Gives `child` what the left-aligned controls leave of the client area.
  void alignClient(QWidget* child);
  // Keeps `child` along the bottom edge, its own height, the full width,
  // below the other controls; the window, its minimum and any maximum
  // height grow by that height.
  void alignBottom(QWidget* child);
  // Lays the attached controls out now (it happens on every resize too).
  void applyLayout();

  // A close as the user makes it: the close query is asked.
  void userClose();
  // A close made by the program: the close query is skipped.
  void close();

  bool started() const noexcept { return started_; }

 private:
  class Window;
  friend class Window;

  void start();
  // Answers the window's close event: true lets the window close.
  bool closing();

  std::unique_ptr<Window> window_;
  std::vector<QPointer<QWidget>> leftAligned_;
  QPointer<QWidget> clientAligned_;
  QPointer<QWidget> bottomAligned_;
  bool started_ = false;
  bool programClose_ = false;
  // Lets a start handler that outlives this element see that it is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lotrix
