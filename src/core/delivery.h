#pragma once
// The event delivery switch: while the element network is being built, firing
// an event and reading a data point do nothing. The start-up step switches
// delivery on and runs the start handlers registered during construction.

#include <functional>

namespace lotrix {

class Delivery {
 public:
  static bool enabled() noexcept;

  // Queues a handler for the start-up step. Registered after the start-up
  // step, it runs at the next finishBuild() call.
  static void registerStartHandler(std::function<void()> handler);

  // Switches delivery on and runs the queued start handlers in registration
  // order, then marks the network as started.
  static void startUp();

  // Runs handlers registered since the start-up step (a container built
  // later runs its own start handlers right after it has been built).
  static void finishBuild();

  // Delivery off, no handlers queued, not started: the state before any
  // network is built. For tools and tests that build several networks.
  static void reset();
};

}  // namespace lotrix
