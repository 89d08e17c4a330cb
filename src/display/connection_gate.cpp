/*
 * Tags each field with the generation current when it came; the GUI thread later compares that tag
 * with the present generation before firing onOn.
 */
#include "display/connection_gate.h"

#include "ui/gui_thread.h"

namespace lotrix {

void ConnectionGate::open(TData&) {
  // A repeated open leaves the odd number alone, so fields already waiting still pass.
  if (generation_.load() % 2 == 0) generation_.fetch_add(1);
}

void ConnectionGate::shut(TData& data) {
  if (generation_.load() % 2 == 1) generation_.fetch_add(1);
  onShut.fire(data);
}

void ConnectionGate::on(TData& data) {
  // Read before the hand-over: inside the lambda it would be the generation at delivery.
  const std::uint32_t generation = generation_.load();
  runOnGui(&context_, GuiState::lit,
           [this, generation, value = data]() mutable { arrive(true, generation, value); });
}

void ConnectionGate::off(TData& data) {
  const std::uint32_t generation = generation_.load();
  runOnGui(&context_, GuiState::lit,
           [this, generation, value = data]() mutable { arrive(false, generation, value); });
}

void ConnectionGate::arrive(bool processOn, std::uint32_t generation, TData& data) {
  if (!processOn) {
    onOff.fire(data);
  } else if (generation % 2 == 1 && generation == generation_.load()) {
    // A field tagged 1 is dropped after a shut and reopen, which make the generation 3.
    onOn.fire(data);
  }
}

}  // namespace lotrix
