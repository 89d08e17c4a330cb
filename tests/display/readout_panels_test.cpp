// The readout panels fed through the control panel: what each readout shows,
// and the order of a readout's change and its graph output.

#include <gtest/gtest.h>

#include <QApplication>

#include "core/cp1251.h"
#include "panels_fixture.h"

namespace lotrix {
namespace {

using testing::ControlPanelTest;
using testing::imageOf;
using testing::kExampleRecord;

using Readouts = ControlPanelTest;
using Strings = std::vector<std::string>;

// The host is shown first because Qt reports a child widget as visible only while its ancestors
// are shown. Without that step the caption checks would fail even with correct captions.
TEST_F(Readouts, StartEmptyWithTheirCaptionsShown) {
  showHost();
  EXPECT_EQ(readoutTexts(), Strings(7, ""));
  const THILabel* captions[] = {&panel().temperaturePanel.inner().top.caption,
                                &panel().temperaturePanel.inner().bottom.caption,
                                &panel().powerPanel.inner().top.caption,
                                &panel().powerPanel.inner().bottom.caption,
                                &panel().firmwarePanel.inner().caption};
  for (const THILabel* caption : captions) {
    EXPECT_FALSE(caption->text().empty());
    EXPECT_TRUE(caption->widget()->isVisible());
  }
}

TEST_F(Readouts, ARecordFillsEveryReadoutWithItsFieldAsSent) {
  record(kExampleRecord);
  // The texts come in a fixed order: thermocouple, lower heater temperature, profile, mode, upper
  // and lower heater power, firmware. The log holds only the values that went out to the graph,
  // written as output number and text, so profile, mode and firmware leave no entry in it.
  EXPECT_EQ(readoutTexts(), (Strings{"210", "150", "3", "2", "35", "40", "1.2"}));
  EXPECT_EQ(log.entries, (Strings{"0:210", "1:150", "5:35", "6:40"}));

  // A record without some fields leaves those readouts as they are; an empty
  // field empties its readout; a field twice ends with the second value.
  record("WK=VP=RL=5hSR=" + std::string("Пайка"_cp) + "WPWT=1GSWT=2GSEND");
  // Profile "3" and lower heater power "40" survive because the second record does not carry their
  // fields. WK= and VP= are present but empty, so upper heater power and firmware are emptied.
  EXPECT_EQ(readoutTexts(),
            (Strings{"2", "5", "3", std::string("Пайка"_cp), "", "40", ""}));
  // The log is not cleared between records, so its first four entries are those of the example
  // record. The new ones do not follow the order of the text: WK stands first in the record, yet
  // its "5:" comes last. The field sent twice makes two outputs, "0:1" and "0:2".
  EXPECT_EQ(log.entries, (Strings{"0:210", "1:150", "5:35", "6:40", "0:1", "0:2", "1:5", "5:"}));
}

// The end of a connection leaves the readouts' texts but draws them in the
// palette's disabled-text colour, the background and the edge as they were,
// until the first record of the next connection; a record of the connection
// that is over changes nothing.
TEST_F(Readouts, AreDrawnStaleFromAConnectionsEndUntilTheNextOnesFirstRecord) {
  showHost();
  const std::vector<THILabel*> readouts = {&thermocouple(), &lowerHeaterTemperature(), &profile(), &mode(),
                                           &upperHeaterPower(), &lowerHeaterPower(), &firmware()};
  // Counts the readouts whose widget is enabled; the stale state is carried by that flag, so 7
  // means all live and 0 all stale.
  const auto live = [&] {
    std::size_t n = 0;
    for (const THILabel* readout : readouts) n += readout->widget()->isEnabled();
    return n;
  };
  connectPort();
  record(kExampleRecord);
  ASSERT_EQ(live(), 7u);
  // Baseline for the whole test: the stale image is compared with it at three points, and the last
  // check expects it back pixel for pixel. The later records must therefore carry the same texts.
  const QImage shown = imageOf(thermocouple().widget());
  const QColor red(255, 0, 0);
  const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
  // With equal colours the two counts below could not tell a live readout from a stale one.
  ASSERT_NE(grey, red);
  // Counts exact matches only, so glyph edge pixels blended with the background are left out.
  const auto count = [](const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    }
    return n;
  };
  ASSERT_GT(count(shown, red), 20);

  panel().connectionPanel.inner().connectButton().widget()->click();  // disconnect
  EXPECT_EQ(live(), 0u);
  EXPECT_EQ(readoutTexts(), (Strings{"210", "150", "3", "2", "35", "40", "1.2"}));
  const QImage stale = imageOf(thermocouple().widget());
  EXPECT_EQ(count(stale, red), 0);
  EXPECT_GT(count(stale, grey), 20);
  for (const QPoint at : {QPoint(0, 0), QPoint(stale.width() - 1, stale.height() - 1), QPoint(3, 3)}) {
    EXPECT_EQ(stale.pixelColor(at), shown.pixelColor(at)) << "edge and background at " << at.x() << "," << at.y();
  }

  // This record repeats the texts already shown, so only the enabled flag can reveal whether it
  // was taken.
  record(kExampleRecord);  // late, of the connection that is over
  EXPECT_EQ(live(), 0u);
  connectPort();
  EXPECT_EQ(live(), 0u) << "connected, but nothing received yet";
  record(kExampleRecord);
  EXPECT_EQ(live(), 7u);
  EXPECT_EQ(imageOf(thermocouple().widget()), shown);
}

TEST_F(Readouts, TheThermocoupleGoesToTheGraphFirstTheOthersAfterTheReadout) {
  // From here on each graph output also notes what its readout shows at that moment, which is how
  // the order of the two steps becomes visible.
  log.watch(0, &thermocouple());
  log.watch(1, &lowerHeaterTemperature());
  log.watch(5, &upperHeaterPower());
  log.watch(6, &lowerHeaterPower());
  record(kExampleRecord);
  // Each value bound for the graph is one above that of the first record, so old and new text can
  // be told apart.
  record("WK=36VP=1.2RL=151hWT=211GSSN=41END");
  // Output 0 finds the previous text: nothing at the first record, then "210" while 211 is on its
  // way. The other three outputs find the text of their own record, such as "1:151".
  EXPECT_EQ(log.shownAtOutput, (Strings{"0:", "1:150", "5:35", "6:40",  //
                                        "0:210", "1:151", "5:36", "6:41"}));
  EXPECT_EQ(thermocouple().text(), "211");
}

// Changes the value it receives, as a graph line might with its copy.
class Spoiler : NonCopyable {
 public:
  // The input is bound to this object, so a copy would hold an input that still calls the
  // original; NonCopyable rules that out.
  Input doTake = input<&Spoiler::take>(this);

 private:
  // The parameter is a non-const reference, so the assignment reaches whatever object the sender
  // handed over.
  void take(TData& d) { d = TData("spoilt"); }
};

using OwnCopies = testing::WidgetTest;

// Thermocouple values are the sharpest case: they leave for the graph before the readout is set,
// so a sender that passed on its only copy would then show "spoilt". The outputs must be connected
// before the calls, or nothing would touch the values.
TEST_F(OwnCopies, WhatTheGraphDoesWithItsValueNeverReachesTheReadout) {
  THIMultiElement<TemperaturePanel> temperature(host.get());
  THIMultiElement<PowerPanel> power(host.get());
  Spoiler graphs[4];
  connect(temperature.out(TemperaturePanel::kTopOut), graphs[0].doTake);
  connect(temperature.out(TemperaturePanel::kBottomOut), graphs[1].doTake);
  connect(power.out(PowerPanel::kTopOut), graphs[2].doTake);
  connect(power.out(PowerPanel::kBottomOut), graphs[3].doTake);
  call(temperature.in(TemperaturePanel::kTopIn), TData("210"));
  call(temperature.in(TemperaturePanel::kBottomIn), TData("150"));
  call(power.in(PowerPanel::kTopIn), TData("35"));
  call(power.in(PowerPanel::kBottomIn), TData("40"));
  EXPECT_EQ(temperature.inner().top.value.text(), "210");
  EXPECT_EQ(temperature.inner().bottom.value.text(), "150");
  EXPECT_EQ(power.inner().top.value.text(), "35");
  EXPECT_EQ(power.inner().bottom.value.text(), "40");
}

TEST_F(Readouts, ShowLeadingBlanksAndTextsThatAreNotNumbers) {
  struct Case {
    Input input;
    THILabel* readout;
  };
  const Case cases[] = {
      {panel().temperaturePanel.in(TemperaturePanel::kTopIn), &thermocouple()},
      {panel().temperaturePanel.in(TemperaturePanel::kBottomIn), &lowerHeaterTemperature()},
      {panel().powerPanel.in(PowerPanel::kTopIn), &upperHeaterPower()},
      {panel().powerPanel.in(PowerPanel::kBottomIn), &lowerHeaterPower()},
      {panel().firmwarePanel.in(FirmwarePanel::kFirmwareIn), &firmware()},
      {panel().modePanel.in(ModePanel::kValueIn), &mode()},
      {panel().profilePanel.in(ProfilePanel::kValueIn), &profile()},
  };
  for (const Case& c : cases) {
    // None of these may be trimmed, parsed or reformatted on the way, not even the line break in
    // front of -3.5.
    for (const std::string& text : {std::string("  21a5"), std::string("a&b"), std::string("\r\n-3.5")}) {
      call(c.input, TData(text));
      EXPECT_EQ(c.readout->text(), text);
    }
    call(c.input, TData(std::int32_t{-7}));
    EXPECT_EQ(c.readout->text(), "-7") << "a value is shown by its text";
    // Comes after "-7" so that the readout has a text to lose; on an empty readout the check would
    // prove nothing.
    call(c.input, TData());
    EXPECT_EQ(c.readout->text(), "") << "a value that carries nothing empties the readout";
  }
}

TEST_F(Readouts, AnAmpersandIsDrawnNotTakenAsAMnemonic) {
  showHost();
  // With mnemonics "&&" would be drawn as one ampersand, like "&".
  const auto drawn = [&](const char* text) {
    call(panel().modePanel.in(ModePanel::kValueIn), TData(text));
    return imageOf(mode().widget());
  };
  const QImage one = drawn("&");
  const QImage two = drawn("&&");
  const QImage none = drawn("");
  // Needed beside the next check, which would also hold if a single ampersand drew nothing at all.
  EXPECT_NE(one, none);
  EXPECT_NE(one, two);
}

TEST_F(Readouts, ALongFirmwareVersionWrapsAtABlankAndIsCutOff) {
  showHost();
  StaticText* readout = firmware().widget();
  const int lineHeight = QFontMetrics(readout->font()).height();
  ASSERT_LT(lineHeight, readout->height()) << "the second line begins inside the readout";
  // Returns only the top line of the readout's image. The start of a wrapped second line shows
  // below it and would otherwise make the comparisons differ.
  const auto firstLine = [&](const char* text) {
    call(panel().firmwarePanel.in(FirmwarePanel::kFirmwareIn), TData(text));
    return imageOf(readout).copy(0, 0, readout->width(), lineHeight);
  };
  const QImage shortVersion = firstLine("1.2");
  // Shows that extra text on the first line does change the cropped image, which gives the
  // equality in the next check its meaning.
  EXPECT_NE(firstLine("1.2 b"), shortVersion) << "a text that fits stays on one line";
  EXPECT_EQ(firstLine("1.2 beta-release"), shortVersion)
      << "the word that does not fit goes to the next line";
  EXPECT_EQ(readout->size(), QSize(70, 16)) << "the readout keeps its size";
  // Only the drawing is cut off; the label still holds the full text.
  EXPECT_EQ(firmware().text(), "1.2 beta-release");
}

}  // namespace
}  // namespace lotrix
