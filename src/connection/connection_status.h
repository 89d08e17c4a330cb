#pragma once
// ConnectionStatus: the connection panel's state in words, for the status
// line under the window (UTF-8).
//
//   doConnecting    the panel entered Connected (GUI thread):
//                   "Подключение: COM3…"
//   doOpened        integer: the connection whose port opened (any thread,
//                   never waits): later, on the GUI thread, if it is still
//                   the live connection and the panel Connected,
//                   "Подключено: COM3".
//   doDisconnected  the panel entered Disconnected, or a reconnect wait
//                   ended without a connect (GUI thread): "Нет связи".
//   doWaiting       a reconnect wait began for the port text given (GUI
//                   thread): "Ожидание адаптера COM3…", with what a press of
//                   the connect button does then, and why the port did not
//                   open at the last try when it did not.
//   doSilence       integer, GUI thread: the seconds for which the live
//                   connection has sent no record, 0 when records come
//                   again: "Подключено: COM3 — нет данных 5 с" while the
//                   port is open.
//   onText          the text, on the GUI thread.
//   dataField       the port field's text (Windows-1251): the port named.
//   dataConnection  the live connection's number.
//   dataState       the connection switch's state (1: Connected).
//   dataReason      why the port did not open at the reconnect's last try
//                   (Russian, UTF-8); empty when it has not been tried.
//
// A port is named as it opens ("COM3" for "com3" or " 3"); a text that
// names no port is quoted as it stands.

#include <cstdint>
#include <string>

#include "core/points.h"

class QObject;

namespace lotrix {

class ConnectionStatus : NonCopyable {
 public:
  // `context`: an object of the GUI thread, alive as long as this element,
  // to which the hand-over of doOpened is bound.
  explicit ConnectionStatus(const QObject* context) : context_(context) {}

  static constexpr std::string_view kDisconnected = "Нет связи";

  Input doConnecting = input<&ConnectionStatus::connecting>(this, "doConnecting");
  Input doOpened = input<&ConnectionStatus::opened>(this, "doOpened");
  Input doDisconnected = input<&ConnectionStatus::disconnected>(this, "doDisconnected");
  Input doWaiting = input<&ConnectionStatus::waiting>(this, "doWaiting");
  Input doSilence = input<&ConnectionStatus::silence>(this, "doSilence");
  Event onText{"onText"};
  DataPoint dataField{"dataField"};
  DataPoint dataConnection{"dataConnection"};
  DataPoint dataState{"dataState"};
  DataPoint dataReason{"dataReason"};

  // "COM3" for a text that names port 3, else the text in quotes (UTF-8).
  static std::string portName(const std::string& fieldText);

 private:
  void connecting(TData&);
  void opened(TData& data);
  void disconnected(TData&);
  void waiting(TData& data);
  void silence(TData& data);
  void tellOpened();
  std::string fieldPort() const;
  std::int32_t readInt(const DataPoint& point) const;

  const QObject* const context_;
  // GUI thread: whether "Подключено" is shown, and the silence told last.
  bool opened_ = false;
  std::int32_t silentFor_ = 0;
};

}  // namespace lotrix
