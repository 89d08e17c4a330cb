// Mode strings on Windows: the driver takes any rate in the device control
// block, and says at SetCommState whether it can run it.

#include "platform/serial_mode.h"

namespace lotrix::platform {

bool isSupportedBaudRate(unsigned baud) { return baud > 0; }

}  // namespace lotrix::platform
