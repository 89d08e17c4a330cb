// The recorded element network of the program: every container checks
// complete, and the main container's record holds exactly the links of its
// constructor.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "connection/connection_panel.h"
#include "core/delivery.h"
#include "core/network_dot.h"
#include "core/network_record.h"
#include "display/control_panel.h"
#include "display/firmware_panel.h"
#include "display/readout_panels.h"
#include "protocol/frame_assembler.h"
#include "protocol/stream_decoder.h"

namespace lotrix {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Builds one network in a recording and keeps it while the record is read.
class RecordedNetwork {
 public:
  // Recording lasts for the inner block only, so the record holds what happens while the container
  // is built and nothing from later. It has also ended before the object is returned, so no
  // recording is left pointing at a record that may be moved. shared_ptr<void> lets one class hold
  // containers of different types and still destroys each as the type it was built as.
  template <class Container, class... Args>
  static RecordedNetwork of(Args&&... args) {
    RecordedNetwork network;
    {
      NetworkRecording recording(network.record);
      network.held_ = std::shared_ptr<void>(buildContainer<Container>(std::forward<Args>(args)...));
    }
    return network;
  }

  // Declared before held_, so the container is destroyed first, while the record still exists.
  NetworkRecord record;

 private:
  std::shared_ptr<void> held_;
};

class Network : public ::testing::Test {
 protected:
  void SetUp() override { Delivery::reset(); }
  void TearDown() override { Delivery::reset(); }
};

TEST_F(Network, EveryContainerIsCompleteWhenBuilt) {
  // Outlives the networks built below: each of those lives for one pass of the loop, so no panel
  // is left with a parent that is gone.
  QWidget parent;
  // An empty list keeps the result independent of the devices connected to the machine that runs
  // the test.
  const platform::DeviceSource noDevices = [] { return platform::DeviceList{}; };
  // Holds functions that build, not finished networks, so that one container exists at a time and
  // is released before the next is made.
  const std::vector<std::pair<const char*, std::function<RecordedNetwork()>>> containers = {
      {"main container", [] { return RecordedNetwork::of<MainContainer>(); }},
      {"main container with --reconnect",
       [] { return RecordedNetwork::of<MainContainer>(MonitorOptions{.logDirectory = {}, .reconnect = true}); }},
      {"control panel", [&] { return RecordedNetwork::of<ControlPanel>(&parent, noDevices); }},
      {"connection panel",
       [&] { return RecordedNetwork::of<ConnectionPanel>(&parent, noDevices); }},
      {"firmware panel", [&] { return RecordedNetwork::of<FirmwarePanel>(&parent); }},
      {"profile panel", [&] { return RecordedNetwork::of<ProfilePanel>(&parent); }},
      {"mode panel", [&] { return RecordedNetwork::of<ModePanel>(&parent); }},
      {"temperature panel", [&] { return RecordedNetwork::of<TemperaturePanel>(&parent); }},
      {"power panel", [&] { return RecordedNetwork::of<PowerPanel>(&parent); }},
      {"frame assembler", [] { return RecordedNetwork::of<FrameAssembler>(); }},
      {"stream decoder (lotrix-decode, the fuzzer)",
       [] { return RecordedNetwork::of<StreamDecoder>(StreamDecoder::RecordHandler()); }},
  };
  for (const auto& [name, build] : containers) {
    const RecordedNetwork network = build();
    EXPECT_THAT(network.record.problems(), IsEmpty()) << name;
    // A record that took in nothing would have no problems either, so the check above means
    // something only if there are links.
    EXPECT_FALSE(network.record.links().empty()) << name;
  }
}

// The links of TClassMainForm_2497AB0's constructor, in its order.
const char* const kMainContainerLinks[] = {
    "mainForm.onStart -> startupHub.doEvent",
    "mainForm.onClose -> serialPort.doClose",
    "serialPort.onRead -> frameAssembler.in(0)",
    "worker.onExecute -> workerHub.doEvent",
    "workerHub.out(0) -> serialPort.doOpen",
    "workerHub.out(1) -> frameAssembler.in(1)",
    "workerHub.out(2) -> readRequest.doData",
    "readRequest.onEventData -> serialPort.doRead",
    "startupHub.out(0) -> serialPort.doClose",
    "startupHub.out(1) -> controlPanel.in(1)",
    "controlPanel.out(0) -> thermocoupleLine.doAdd",
    "controlPanel.out(1) -> lowerHeaterTemperatureLine.doAdd",
    "controlPanel.out(2) -> connectHub.doEvent",
    "connectHub.out(0) -> serialPort.doAllowOpen",
    "connectHub.out(1) -> worker.doStart",
    "connectHub.out(2) -> runLog.doConnect",
    "controlPanel.out(3) -> disconnectHub.doEvent",
    "disconnectHub.out(0) -> serialPort.doClose",
    "disconnectHub.out(1) -> worker.doStop",
    "disconnectHub.out(2) -> runLog.doDisconnect",
    "disconnectHub.out(3) -> runJudge.doInterrupt",
    "controlPanel.out(4) -> buttonStopHub.doEvent",
    "buttonStopHub.out(0) -> serialPort.doWrite",
    "buttonStopHub.out(1) -> runLog.doButtonStop",
    "controlPanel.out(5) -> upperHeaterPowerLine.doAdd",
    "controlPanel.out(6) -> lowerHeaterPowerLine.doAdd",
    "frameAssembler.out(0) -> recordHub.doEvent",
    "recordHub.out(0) -> runLog.doRecord",
    "recordHub.out(1) -> runWatch.doRecord",
    "recordHub.out(2) -> controlPanel.in(0)",
    "recordHub.out(3) -> stopGuard.doRecord",
    "recordHub.out(4) -> runJudge.doRecord",
    "frameAssembler.out(1) -> acquisitionTimer.doStart",
    "acquisitionTimer.onTimer -> readRequest.doData",
    "acquisitionTimer.onStop -> serialPort.doClose",
    "application.onEvent -> shutdownHub.doEvent",
    "shutdownHub.out(0) -> worker.doStop",
    "shutdownHub.out(1) -> acquisitionTimer.doStop",
    "shutdownHub.out(2) -> frameAssembler.doClear",
    "serialPort.dataPort -> controlPanel.data(0)",
    "serialPort.dataConnection -> controlPanel.data(1)",
    "serialPort.onFailure -> controlPanel.in(2)",
    "controlPanel.out(7) -> failureBox.doReport",
    "serialPort.onOpen -> openHub.doEvent",
    "openHub.out(0) -> failureBox.doDismiss",
    "openHub.out(1) -> controlPanel.in(3)",
    "controlPanel.out(8) -> statusLine.doConnection",
    "runLog.onStatus -> statusLine.doLog",
    "runLog.onStatusFailure -> statusLine.doLogFailure",
    "runJudge.onStatus -> statusLine.doReview",
    "runJudge.onStatusFailure -> statusLine.doReviewFailure",
    "runJudge.onAlarm -> beep.doBeep",
    "runJudge.onSummary -> reviewBox.doShow",
    "runLog.onWritingAgain -> failureBox.doDismissUnconnected",
    "openHub.out(2) -> runWatch.doReset",
    "openHub.out(3) -> graph.doClear",
    "runWatch.onRunStart -> graph.doClear",
    "openHub.out(4) -> stopGuard.doReset",
    "stopGuard.onStop -> serialPort.doWrite",
    "serialPort.onWrite -> stopGuard.doWritten",
    "stopGuard.onTold -> guardToldHub.doEvent",
    "guardToldHub.out(0) -> runLog.doGuardStop",
    "guardToldHub.out(1) -> failureBox.doReport",
    "guardToldHub.out(2) -> beep.doBeep",
    "stopGuard.onStatus -> statusLine.doAlert",
};

// Compares order as well as content, so a link added, removed or moved in the constructor needs
// the same change in kMainContainerLinks. The list can be read as a map of the program: a chunk
// from serialPort.onRead enters frameAssembler.in(0), what leaves by out(0) goes to recordHub, and
// that passes it to runLog, runWatch, controlPanel, stopGuard and runJudge. From controlPanel the
// values go on to the four graph lines.
TEST_F(Network, TheMainContainersRecordAndGraphHoldEachLinkOfItsConstructor) {
  const RecordedNetwork network = RecordedNetwork::of<MainContainer>();
  const NetworkRecord& record = network.record;
  ASSERT_FALSE(record.scopes().empty());
  // Scope 0 has to be the main container, because the loop below selects its links by that number.
  EXPECT_EQ(record.scopes()[0].name, "TClassMainForm_2497AB0");

  std::vector<std::string> links;
  for (const NetworkRecord::LinkEntry& link : record.links()) {
    // Containers inside the main one bring scopes of their own, and the first test leaves those
    // out. The file name leaves out links of scope 0 that were made in other source files. It is
    // compared by its end, since file_name() may include the folders of the build.
    if (link.scope == 0 && std::string_view(link.site.file_name()).ends_with("main_form.cpp")) {
      links.push_back(record.nameOf(link.from) + " -> " + record.nameOf(link.to));
    }
  }
  EXPECT_THAT(links, ElementsAreArray(kMainContainerLinks));

  // One edge per link, each labelled with its file and line.
  std::istringstream dot(networkDot(record));
  // In this raw string \\n stands for a backslash followed by the letter n, which is how DOT
  // writes a line break inside a label, and not for a real newline. A matching line looks like: n3
  // -> n7 [label="text\nmain_form.cpp:120", indented by two spaces.
  const std::regex edge(R"(^  n\d+ -> n\d+ \[label=".*\\nmain_form\.cpp:\d+")");
  std::size_t edges = 0;
  // Reads the graph line by line and adds one for each line that holds an edge; lines for nodes or
  // headings do not match.
  for (std::string line; std::getline(dot, line);) edges += std::regex_search(line, edge) ? 1 : 0;
  // Takes the expected number from the list itself, so a new link has to be entered in one place
  // only.
  EXPECT_EQ(edges, std::size(kMainContainerLinks));
}

}  // namespace
}  // namespace lotrix
