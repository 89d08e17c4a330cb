#pragma once
// The connection panel in its wrapper, on a shown window, fed by a device
// list the test sets (and a listing that the test changes when it plugs or
// unplugs a device). Every firing of its connect and disconnect outputs is
// logged with what the controls showed at that moment; the failures it lets
// through are kept in `shown`.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QtTest/QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection/connection_panel.h"
#include "core/multi.h"
#include "elements/probes.h"
#include "link/link_probes.h"
#include "platform/device_enumeration.h"
#include "ui/widget_test_support.h"

namespace lotrix::testing {

// The device of a USB serial adapter that is COM `number`, as the system
// lists it.
inline platform::DeviceRecord adapter(int number) {
  return {"USB Serial Port (COM" + std::to_string(number) + ")", "USB Serial Port", platform::kPortsClassDescription};
}

// What the panel showed when one of its outputs fired.
struct Firing {
  int output;
  std::string value;
  bool fieldEnabled;
  QString caption;
  bool lampOn;
  std::string portNumber;  // the port-number data point's answer
};

class ConnectionPanelTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    firings.clear();
    panel = std::make_unique<THIMultiElement<ConnectionPanel>>(
        host.get(),
        [this] {
          ++deviceSets;
          return devices;
        },
        [this] {
          ++listings;
          return listing;
        },
        ConnectionOptions{.reconnect = reconnectOption},
        [this](std::int32_t port) {
          probed.push_back(port);
          return adapterBack;
        },
        [this] { return portNames; });
    connectProbe.log = disconnectProbe.log = &firings;
    connectProbe.panel = disconnectProbe.panel = panel.get();
    connectProbe.output = 0;
    disconnectProbe.output = 1;
    connect(panel->out(ConnectionPanel::kConnectOut), connectProbe.doTake);
    connect(panel->out(ConnectionPanel::kDisconnectOut), disconnectProbe.doTake);
    connect(panel->out(ConnectionPanel::kFailureOut), shown.doRecord);
    showHost();
  }
  void TearDown() override {
    panel.reset();
    WidgetTest::TearDown();
  }

  ConnectionPanel& inner() { return panel->inner(); }
  QComboBox* field() { return inner().portField().widget(); }
  QPushButton* button() { return inner().connectButton().widget(); }
  void press() { QTest::mouseClick(button(), Qt::LeftButton); }
  std::string portNumber() { return readFrom(panel->data(ConnectionPanel::kPortTextData)).toStr(); }
  std::int32_t liveConnection() { return readFrom(panel->data(ConnectionPanel::kConnectionData)).toInt(); }
  // A failure report of `connection`, as the serial port sends it.
  static TData failureOf(std::int32_t connection) {
    return FailureReport{connection, "COM4 (/dev/ttyUSB0): the serial line hung up", "headline", "detail"}.toData();
  }

  bool showsConnected() {
    return button()->text() == QString::fromUtf8("Отключить") && inner().connectionLamp().isOn() &&
           !field()->isEnabled();
  }
  bool showsDisconnected() {
    return button()->text() == QString::fromUtf8("Подключить") && !inner().connectionLamp().isOn() &&
           field()->isEnabled();
  }
  int count(int output) const {
    int n = 0;
    for (const Firing& f : firings) n += f.output == output ? 1 : 0;
    return n;
  }

  class Probe : NonCopyable {
   public:
    Input doTake = input<&Probe::take>(this);
    std::vector<Firing>* log = nullptr;
    THIMultiElement<ConnectionPanel>* panel = nullptr;
    int output = 0;

   private:
    void take(TData& d) {
      ConnectionPanel& p = panel->inner();
      log->push_back({output, d.toStr(), p.portField().widget()->isEnabled(),
                      p.connectButton().widget()->text(), p.connectionLamp().isOn(),
                      readFrom(panel->data(ConnectionPanel::kPortTextData)).toStr()});
    }
  };

  std::optional<platform::DeviceList> devices = platform::DeviceList{};
  std::vector<std::string> listing;  // what the hot-plug look lists
  int deviceSets = 0;                // device sets built
  int listings = 0;                  // listings made
  bool reconnectOption = false;      // set before SetUp
  bool adapterBack = false;          // what the reconnect's probe answers
  std::vector<std::int32_t> probed;  // the ports it asked for
  std::vector<platform::SerialPortName> portNames;  // what the field's list offers
  std::unique_ptr<THIMultiElement<ConnectionPanel>> panel;
  Probe connectProbe;
  Probe disconnectProbe;
  std::vector<Firing> firings;
  FailureRecorder shown;
};

}  // namespace lotrix::testing
