#pragma once
// Fixture for tests of built networks: delivery is switched on as the
// start-up step would, and switched off again afterwards.

#include <gtest/gtest.h>

#include "core/delivery.h"

namespace lotrix::testing {

class DeliveryOn : public ::testing::Test {
 protected:
  void SetUp() override {
    Delivery::reset();
    Delivery::startUp();
  }
  void TearDown() override { Delivery::reset(); }
};

}  // namespace lotrix::testing
