/*
 * Decodes each record, asks the stop rule about it and, when a stop is due, fires the command and
 * reports it. The port's answer comes back through written() while onStop is still firing, so
 * record() can read the byte count straight afterwards. The mutex covers only that exchange; the
 * rule and statusShown_ rely on records and resets being serialised.
 */
#include "protocol/stop_guard.h"

#include "core/network_record.h"
#include "protocol/stop_command.h"

namespace lotrix {

StopGuard::StopGuard(int limit) : rule_(limit) { nameElements({{decoder_, "decoder_"}}); }

// The first stop is explained by the limit, a repeat by the process still running, because a
// repeat may come with the temperature already below the limit.
FailureReport StopGuard::report(const StopRule::Stop& stop, int limit) {
  const std::string degrees = stop.thermocouple + " °C";
  const std::string limitText = std::to_string(limit) + " °C";
  if (stop.number == 1) {
    Reason why{"stop sent by --stop-above " + std::to_string(limit) + ": thermocouple " + degrees +
                   " >= " + limitText + " in two records in a row while the process ran",
               "Термопара была на пределе или выше в двух записях подряд, пока шёл процесс пайки "
               "(--stop-above " + std::to_string(limit) + ")."};
    if (stop.atConnect) {
      why += Reason{"; it was above the limit already at connect",
                    " Температура была выше предела уже при подключении."};
    }
    return FailureReport::of(0, "СТОП отправлен: термопара " + degrees + " ≥ " + limitText, std::move(why));
  }
  const std::string count = std::to_string(stop.number) + " of " + std::to_string(kMaxStopsPerRun);
  const std::string countRu = std::to_string(stop.number) + " из " + std::to_string(kMaxStopsPerRun);
  return FailureReport::of(
      0, "СТОП отправлен снова (" + countRu + "): процесс не остановился, термопара " + degrees,
      Reason{"stop sent again (" + count + ") by --stop-above " + std::to_string(limit) +
                 ": the process still runs, thermocouple " + degrees,
             "После прошлой команды СТОП процесс пайки продолжается (--stop-above " +
                 std::to_string(limit) + ")."});
}

void StopGuard::record(TData& data) {
  if (rule_.limit() == 0) return;
  const std::optional<StopRule::Stop> stop = rule_.next(decoder_.decode(data.toText()));
  // Clears the previous run's message once, and only if one was shown. A reset alone leaves it
  // standing until the next run starts.
  if (rule_.runStarted() && statusShown_) {
    statusShown_ = false;
    onStatus.fire(TData(std::string()));
  }
  if (!stop) return;

  {
    // The lock must be released before onStop fires: written() takes the same non-recursive mutex
    // on this thread and would deadlock. Zeroing the count makes a missing answer read as nothing
    // written.
    std::lock_guard lock(writeMutex_);
    sending_ = std::this_thread::get_id();
    writtenCount_ = 0;
  }
  onStop.fire(TData(std::string(kStopCommand)));
  std::int32_t written = 0;
  {
    std::lock_guard lock(writeMutex_);
    // A default id matches no running thread, so later writes, such as the button's, leave the
    // count alone.
    sending_ = {};
    written = writtenCount_;
  }
  // Not written (the port closed, or the write fell short): the serial
  // port tells its own failure, and nothing here claims a stop.
  if (written < static_cast<std::int32_t>(kStopCommand.size())) return;
  const FailureReport told = report(*stop, rule_.limit());
  statusShown_ = true;
  onStatus.fire(TData(told.headline));
  onTold.fire(told.toData());
}

void StopGuard::reset(TData&) { rule_.interrupt(); }

void StopGuard::written(TData& data) {
  std::lock_guard lock(writeMutex_);
  if (sending_ == std::this_thread::get_id()) writtenCount_ = data.toInt();
}

}  // namespace lotrix
