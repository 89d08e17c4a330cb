#pragma once
// Fixture of the control panel widget tests: a control panel built on a
// shown-able window, its first seven outputs logged, and the texts of its readouts.

#include <QPushButton>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "core/multi.h"
#include "display/control_panel.h"
#include "ui/widget_test_support.h"

namespace lotrix::testing {

// Keeps "output:value" for every output fired, and, when a readout is
// watched for that output, what the readout showed at that moment.
class OutputLog : NonCopyable {
 public:
  Input at(std::uint16_t output) { return input<&OutputLog::take>(this, output); }
  void watch(std::uint16_t output, const THILabel* readout) { watched_[output] = readout; }

  std::vector<std::string> entries;
  std::vector<std::string> shownAtOutput;

 private:
  void take(TData& d, std::uint16_t output) {
    entries.push_back(std::to_string(output) + ":" + d.toStr());
    if (const THILabel* readout = watched_[output]) {
      shownAtOutput.push_back(std::to_string(output) + ":" + readout->text());
    }
  }
  const THILabel* watched_[7] = {};
};

class ControlPanelTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    host->resize(400, 520);
    wrapper = std::make_unique<THIMultiElement<ControlPanel>>(host.get());
    for (std::uint16_t n = 0; n < 7; ++n) connect(wrapper->out(n), log.at(n));
  }
  void TearDown() override {
    wrapper.reset();
    WidgetTest::TearDown();
  }

  ControlPanel& panel() { return wrapper->inner(); }
  void record(const std::string& text) { call(wrapper->in(ControlPanel::kRecordIn), TData(text)); }
  // A press of the connect button: records count for STOP and the lamp only
  // while Connected. The log starts afresh after it.
  void connectPort() {
    panel().connectionPanel.inner().connectButton().widget()->click();
    log.entries.clear();
  }

  THILabel& thermocouple() { return panel().temperaturePanel.inner().top.value; }
  THILabel& lowerHeaterTemperature() { return panel().temperaturePanel.inner().bottom.value; }
  THILabel& upperHeaterPower() { return panel().powerPanel.inner().top.value; }
  THILabel& lowerHeaterPower() { return panel().powerPanel.inner().bottom.value; }
  THILabel& firmware() { return panel().firmwarePanel.inner().firmwareReadout; }
  THILabel& mode() { return panel().modePanel.inner().readout; }
  THILabel& profile() { return panel().profilePanel.inner().readout; }

  // The readouts in the order of the decoder's fields.
  std::vector<std::string> readoutTexts() {
    return {thermocouple().text(),     lowerHeaterTemperature().text(), profile().text(),
            mode().text(),             upperHeaterPower().text(),       lowerHeaterPower().text(),
            firmware().text()};
  }

  std::unique_ptr<THIMultiElement<ControlPanel>> wrapper;
  OutputLog log;
};

inline const std::string kExampleRecord = "WK=35VP=1.2RL=150hG=0SrSR=2WP=3WT=210GSO=1SN=40END";

}  // namespace lotrix::testing
