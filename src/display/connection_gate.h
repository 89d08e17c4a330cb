#pragma once
// ConnectionGate: lets the "O=" field light the process lamp and enable STOP
// only while the connection it came from is the live one, and keeps the
// "hG=" field in order with it.
//
//   doOpen   a connection has begun (GUI thread): "O=" fields decoded from
//            now on pass.
//   doShut   the connection has ended (GUI thread): fires onShut at once;
//            "O=" fields decoded before now never pass, even if their
//            hand-over is still waiting.
//   doOn     an "O=" field (any thread): on the GUI thread, onOn fires if
//            the gate was open when the field came and has stayed so since.
//   doOff    an "hG=" field (any thread): on the GUI thread, onOff fires.
//
// doOn and doOff are handed to the GUI thread in the order in which they
// came, so a record that carries both ends with onOn: the lamp lit, STOP enabled.
// While the GUI thread stalls only the newest of them waits: the lamp and
// the button need nothing but the latest process state.
//
// Threads: doOpen and doShut on the GUI thread, doOn and doOff on any; the
// events fire on the GUI thread.

#include <QObject>
#include <atomic>
#include <cstdint>

#include "core/points.h"

namespace lotrix {

class ConnectionGate : NonCopyable {
 public:
  ConnectionGate() = default;

  Input doOpen = input<&ConnectionGate::open>(this, "doOpen");
  Input doShut = input<&ConnectionGate::shut>(this, "doShut");
  Input doOn = input<&ConnectionGate::on>(this, "doOn");
  Input doOff = input<&ConnectionGate::off>(this, "doOff");
  Event onOn{"onOn"};
  Event onOff{"onOff"};
  Event onShut{"onShut"};

 private:
  void open(TData&);
  void shut(TData& data);
  void on(TData& data);
  void off(TData& data);
  // On the GUI thread: the field that came in `generation`.
  void arrive(bool processOn, std::uint32_t generation, TData& data);

  // Changes at every open and shut; odd while open.
  std::atomic<std::uint32_t> generation_{0};
  // The object the hand-overs are bound to (GUI thread).
  QObject context_;
};

}  // namespace lotrix
