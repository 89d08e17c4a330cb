/*
 * Turns connection events into one line of UTF-8 text, fired through onText. The switch state and
 * connection number are read when needed rather than cached; only opened_ and silentFor_ are kept
 * between events.
 */
#include "connection/connection_status.h"

#include "core/cp1251.h"
#include "link/port_text.h"
#include "ui/gui_thread.h"

namespace lotrix {

std::string ConnectionStatus::portName(const std::string& fieldText) {
  const PortChoice port = portFromText(fieldText);
  if (port.error.empty()) return "COM" + std::to_string(port.number);
  return "«" + cp1251ToUtf8(fieldText) + "»";
}

std::string ConnectionStatus::fieldPort() const {
  TData text;
  return portName(dataField.read(text) ? text.toStr() : std::string());
}

// An unanswered read counts as 0, which for dataState means not Connected.
std::int32_t ConnectionStatus::readInt(const DataPoint& point) const {
  TData value;
  return point.read(value) ? value.toInt() : 0;
}

void ConnectionStatus::connecting(TData&) {
  opened_ = false;
  silentFor_ = 0;
  onText.fire(TData("Подключение: " + fieldPort() + "…"));
}

void ConnectionStatus::opened(TData& data) {
  // Only the number is captured, as the check may run after this call has returned. If connection
  // 4 opened but 5 is live by then, nothing is shown.
  runOnGui(context_, [this, connection = data.toInt()] {
    if (readInt(dataConnection) != connection || readInt(dataState) != 1) return;
    opened_ = true;
    tellOpened();
  });
}

void ConnectionStatus::tellOpened() {
  std::string text = "Подключено: " + fieldPort();
  if (silentFor_ > 0) text += " — нет данных " + std::to_string(silentFor_) + " с";
  onText.fire(TData(text));
}

void ConnectionStatus::silence(TData& data) {
  // Stored even before the port opens, so tellOpened() can include it; 0 drops the suffix again.
  silentFor_ = data.toInt();
  if (opened_ && readInt(dataState) == 1) tellOpened();
}

void ConnectionStatus::disconnected(TData&) {
  opened_ = false;
  onText.fire(TData(kDisconnected));
}

void ConnectionStatus::waiting(TData& data) {
  opened_ = false;
  TData reason;
  std::string why = dataReason.read(reason) ? reason.toStr() : std::string();
  if (!why.empty()) why = "не открывается: " + why + ". ";
  onText.fire(TData("Ожидание адаптера " + portName(data.toStr()) + "… " + why + "«Подключить» — подключиться сейчас"));
}

}  // namespace lotrix
