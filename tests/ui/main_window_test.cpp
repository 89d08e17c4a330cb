/*
 * Checks the main window's life from start-up to teardown, along with its look, layout, size
 * limits and titles. A form is built from shared settings, Delivery::startUp() fires its start
 * event and shows it, and probes connected to its events record whether the window was visible at
 * that moment. User closes are tested once for each way of closing and may be refused by a
 * connected query, while a program close skips that query. Delivery holds state beyond a single
 * test, so the fixture resets it before and after each one.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/delivery.h"
#include "elements/probes.h"
#include "ui/application.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/min_max_size.h"

namespace lotrix {
namespace {

using testing::Answer;

// The bounds are those of the whole window with its frame. The tests expect a client area of 904
// by 511, which is 920 less 16 and 550 less 39.
MainFormSettings windowSettings() {
  return {.bounds = {.left = 0,
          .top = 0,
          .width = 920,
          .height = 550},
          .caption = "Lotrix V1.0"_cp,
          .font = {.face = "MS Sans Serif"_cp, .points = 10},
          .fontColor = rgbColor(0, 0, 0),
          .background = kColorButtonFace,
          .icon = "ICON0"};
}

// Records, for each event it receives, whether the window was visible then.
class VisibilityProbe : NonCopyable {
 public:
  explicit VisibilityProbe(const QWidget* window) : window_(window) {}
  // Bound to this object, so a copied probe would still record into the original; hence
  // NonCopyable.
  Input doSee = input<&VisibilityProbe::see>(this);
  std::vector<bool> visibleAtEvent;

 private:
  void see(TData&) { visibleAtEvent.push_back(window_->isVisible()); }
  const QWidget* window_;
};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override { Delivery::reset(); }
  void TearDown() override { Delivery::reset(); }
};

TEST_F(MainWindow, StartUpFiresTheStartEventOnceThenShowsTheWindow) {
  THIMainForm form(windowSettings());
  VisibilityProbe started(form.widget());
  connect(form.onStart, started.doSee);
  // Runs the event loop before start-up, to show that building the form alone neither shows the
  // window nor fires the event, even with a delay.
  QApplication::processEvents();
  EXPECT_FALSE(form.widget()->isVisible());
  EXPECT_TRUE(started.visibleAtEvent.empty());

  Delivery::startUp();
  EXPECT_EQ(started.visibleAtEvent, std::vector<bool>{false});  // fired before showing
  EXPECT_TRUE(form.widget()->isVisible());
  EXPECT_TRUE(form.started());

  Delivery::finishBuild();
  Delivery::startUp();
  EXPECT_EQ(started.visibleAtEvent.size(), 1u);
}

TEST_F(MainWindow, AWindowReleasedBeforeStartUpIsNotStarted) {
  { THIMainForm gone(windowSettings()); }
  THIMainForm form(windowSettings());
  Delivery::startUp();  // the released window's handler must not touch it
  EXPECT_TRUE(form.widget()->isVisible());
}

TEST_F(MainWindow, TakesTheDesignedLook) {
  THIMainForm form(windowSettings());
  QWidget* window = form.widget();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lotrix V1.0"));
  EXPECT_EQ(window->size(), QSize(904, 511));
  EXPECT_EQ(window->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(window->font().pixelSize(), fontPixelHeight(10, screenDpiY()));
  EXPECT_EQ(window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(window->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  // A disabled control inside (a stale readout) takes the style's disabled-text colour.
  EXPECT_EQ(window->palette().color(QPalette::Disabled, QPalette::WindowText),
            QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  // Without this check the one above would also pass with a style whose disabled text is black,
  // the colour set for enabled text.
  EXPECT_NE(window->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 0));
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  for (QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48)}) {
    EXPECT_TRUE(sizes.contains(size)) << size.width();
  }

  Delivery::startUp();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(window->size(), QSize(904, 511));
}

// The ways a user close reaches the window: the window system's close (the
// close button, the system menu, Alt+F4) and the program's own user close.
struct CloseMethod {
  const char* name;
  void (*close)(THIMainForm&);
};
// Works only once start-up has shown the window: a widget has no window handle before its native
// window is created.
const CloseMethod kByWindowSystem{"ByWindowSystem",
                                  [](THIMainForm& form) { form.widget()->windowHandle()->close(); }};
const CloseMethod kAsUser{"AsUser", [](THIMainForm& form) { form.userClose(); }};

class UserClose : public MainWindow, public ::testing::WithParamInterface<CloseMethod> {};

TEST_P(UserClose, FiresTheCloseEventWhileTheWindowIsStillShown) {
  THIMainForm form(windowSettings());
  VisibilityProbe closed(form.widget());
  connect(form.onClose, closed.doSee);
  Delivery::startUp();
  ASSERT_TRUE(form.widget()->isVisible());

  GetParam().close(form);
  EXPECT_EQ(closed.visibleAtEvent, std::vector<bool>{true});
  EXPECT_FALSE(form.widget()->isVisible());
}

TEST_P(UserClose, AsksTheCloseQueryWhichCanRefuse) {
  struct Case {
    TData answer;
    bool refused;
  };
  // A number other than 0 refuses, also as text: "7" counts as 7. Text that is no number, an empty
  // value and no value at all count as 0 and let the window close.
  const Case cases[] = {{TData(1), true},       {TData(-1), true},   {TData("7"), true},
                        {TData(0), false},      {TData("x"), false}, {TData(), false},
                        {TData::noValue(), false}};
  for (const Case& c : cases) {
    // Every case builds its own form within one test, so the fixture's reset has to be repeated
    // here for start-up to run anew.
    Delivery::reset();
    THIMainForm form(windowSettings());
    Answer query(c.answer);
    connect(form.dataClose, query.getValue);
    VisibilityProbe closed(form.widget());
    connect(form.onClose, closed.doSee);
    Delivery::startUp();

    GetParam().close(form);
    EXPECT_EQ(form.widget()->isVisible(), c.refused) << c.answer.toStr();
    EXPECT_EQ(closed.visibleAtEvent.size(), c.refused ? 0u : 1u) << c.answer.toStr();
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, UserClose, ::testing::Values(kByWindowSystem, kAsUser),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainWindow, AProgramCloseSkipsTheCloseQuery) {
  THIMainForm form(windowSettings());
  // This answer would refuse a user's close, so the window can go only if the query is left out.
  Answer refuse(TData(1));
  connect(form.dataClose, refuse.getValue);
  VisibilityProbe closed(form.widget());
  connect(form.onClose, closed.doSee);
  Delivery::startUp();

  form.close();
  EXPECT_EQ(closed.visibleAtEvent, std::vector<bool>{true});
  EXPECT_FALSE(form.widget()->isVisible());

  // The next close is the user's again.
  form.widget()->show();
  // The refusal works again here, so the program's close must not leave the query switched off.
  form.userClose();
  EXPECT_TRUE(form.widget()->isVisible());
}

TEST_F(MainWindow, TeardownOfAShownWindowFiresNoCloseEvent) {
  auto form = std::make_unique<THIMainForm>(windowSettings());
  VisibilityProbe closed(form->widget());
  connect(form->onClose, closed.doSee);
  Delivery::startUp();
  form.reset();
  EXPECT_TRUE(closed.visibleAtEvent.empty());
}

TEST_F(MainWindow, LaysOutLeftAlignedControlsAndTheClientControl) {
  THIMainForm form(windowSettings());
  QWidget* window = form.widget();
  auto* panel = new QWidget(window);
  panel->resize(386, 10);
  auto* second = new QWidget(window);
  second->resize(20, 10);
  auto* graph = new QWidget(window);
  form.alignLeft(panel);
  // The client control is added between the two left ones and still gets what both leave: 386 + 20
  // = 406, so 498 of the 904 pixels.
  form.alignClient(graph);
  form.alignLeft(second);
  form.applyLayout();

  EXPECT_EQ(panel->geometry(), QRect(0, 0, 386, 511));
  EXPECT_EQ(second->geometry(), QRect(386, 0, 20, 511));
  EXPECT_EQ(graph->geometry(), QRect(406, 0, 904 - 406, 511));

  Delivery::startUp();
  window->resize(1200, 700);
  EXPECT_EQ(panel->geometry(), QRect(0, 0, 386, 700));
  EXPECT_EQ(graph->geometry(), QRect(406, 0, 1200 - 406, 700));

  // A control that is hidden or gone leaves its room to the others.
  second->hide();
  // The form is not told of the deletion and must not use the pointer it was given. The room is
  // checked after the next resize.
  delete panel;
  window->resize(1000, 600);
  EXPECT_EQ(graph->geometry(), QRect(0, 0, 1000, 600));
}

TEST_F(MainWindow, SizeLimitsGiveTheClientMinimumAndNoMaximum) {
  THIMainForm form(windowSettings());
  QWidget* window = form.widget();
  const QSize minimumBefore = window->minimumSize();
  const QSize maximumBefore = window->maximumSize();
  {
    // Limits are given for the whole window and applied to the client area, so 920 by 550 becomes
    // 904 by 511. The inner scope ends the element's life before the form's.
    THIMinMaxSize limits(form, {.minWidth = 920, .minHeight = 550, .maxWidth = 0, .maxHeight = 0});
    EXPECT_EQ(window->minimumSize(), QSize(904, 511));
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    Delivery::startUp();

    window->resize(300, 200);
    EXPECT_EQ(window->size(), QSize(904, 511));
    // Width and height are limited apart: 300 is raised to 904 while 900 stays.
    window->resize(300, 900);
    EXPECT_EQ(window->size(), QSize(904, 900));
    window->resize(4000, 3000);
    EXPECT_EQ(window->size(), QSize(4000, 3000));
  }
  // The limits in force before come back with the element's end.
  EXPECT_EQ(window->minimumSize(), minimumBefore);
  EXPECT_EQ(window->maximumSize(), maximumBefore);
}

TEST_F(MainWindow, SizeLimitsOfZeroKeepTheWindowsOwn) {
  THIMainForm form(windowSettings());
  QWidget* window = form.widget();
  window->setMinimumSize(100, 50);
  window->setMaximumSize(2000, 1500);
  // The zeros keep 100 and 1500, set just before; 550 less 39 gives 511 and 1016 less 16 gives
  // 1000.
  THIMinMaxSize limits(form, {.minWidth = 0, .minHeight = 550, .maxWidth = 1016, .maxHeight = 0});
  EXPECT_EQ(window->minimumSize(), QSize(100, 511));
  EXPECT_EQ(window->maximumSize(), QSize(1000, 1500));
}

TEST_F(MainWindow, ApplicationTitleNamesTheProgramButLeavesTheCaption) {
  THIMainForm form(windowSettings());
  THIApplication application("Программа для мониторинга контроллера Lotrix"_cp);
  Delivery::startUp();
  EXPECT_EQ(QCoreApplication::applicationName(),
            QString::fromUtf8("Программа для мониторинга контроллера Lotrix"));
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("lotrix"));
  EXPECT_EQ(form.widget()->windowTitle(), QStringLiteral("Lotrix V1.0"));
  // The native window's title is checked too; its handle exists because start-up has shown the
  // window.
  EXPECT_EQ(form.widget()->windowHandle()->title(), QStringLiteral("Lotrix V1.0"));
}

}  // namespace
}  // namespace lotrix
