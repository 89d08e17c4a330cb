// The simulator's stream with its line faults (split markers, blanks, junk,
// a field lost now and then, "O=" among them) through the real frame
// assembler into the run log: one CSV and one picture per simulated run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/multi.h"
#include "protocol/frame_assembler.h"
#include "runlog/run_log.h"
#include "runlog/run_log_fixture.h"
#include "sim/fault_injector.h"
#include "sim/record_format.h"
#include "sim/run_model.h"
#include "support/delivery_on.h"

namespace lotrix {
namespace {

using namespace lotrix::testing;  // the test support

using RunLogWithLineFaults = testing::DeliveryOn;

TEST_F(RunLogWithLineFaults, GivesOnePairOfFilesPerSimulatedRun) {
  constexpr int kRate = 4;           // records a second, as the controller sends them
  constexpr int kRecords = 6000;     // about five runs with their idle pauses
  TempFolder folder;
  WindowGraph window;
  std::vector<std::size_t> runRecords;  // the records sent while each run ran
  {
    RunLog log;
    RunLogSettings settings;
    settings.folder = folder.path();
    settings.look = window.look();
    settings.queueLimit = kRecords;  // fed faster than the controller sends
    log.start(std::move(settings));
    call(log.doConnect);
    THIMultiElementEx<FrameAssembler> assembler;
    connect(assembler.out(FrameAssembler::kRecordOut), log.doRecord);

    sim::RunModel model(7);
    sim::FaultInjector faults(7);
    bool wasRunning = false;
    for (int k = 0; k < kRecords; ++k) {
      model.advanceTo(static_cast<double>(k) / kRate);
      const bool running = model.processRunning();
      if (running && !wasRunning) runRecords.push_back(0);
      if (running) ++runRecords.back();
      wasRunning = running;
      for (const std::string& burst : faults.apply(sim::recordFields(sim::telemetryOf(model.state())))) {
        call(assembler.in(FrameAssembler::kChunkIn), TData(burst));
      }
    }
  }
  ASSERT_GE(runRecords.size(), 3u);
  const auto csv = filesWith(folder.path(), ".csv");
  ASSERT_EQ(csv.size(), runRecords.size());
  EXPECT_EQ(filesWith(folder.path(), ".png").size(), runRecords.size());
  std::vector<std::size_t> rows;
  for (const auto& file : csv) rows.push_back(csvLines(fileText(file)).size() - 1);
  std::sort(rows.begin(), rows.end());
  std::sort(runRecords.begin(), runRecords.end());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Every record of the run is a row (those cut by noise too) and so is
    // the first record without "O=" after it, except a first record that
    // noise damaged (it starts nothing) and the last one of the stream,
    // which no next "WK=" closes.
    EXPECT_GE(rows[i] + 1, runRecords[i]) << i;
    EXPECT_LE(rows[i], runRecords[i] + 1) << i;
  }
}

}  // namespace
}  // namespace lotrix
