// Mode strings on termios: the standard rates and the line bits.

#include "platform/serial_mode_posix.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace lotrix::platform {

namespace {

// The B constants are the system's codes and need not equal the rate, hence the pairs. The array
// size must match the list: spare elements would be {0, 0} pairs, and rate 0 would then be found.
constexpr std::array<std::pair<unsigned, speed_t>, 30> kRates{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
}};

std::optional<speed_t> speedFor(unsigned baud) {
  auto rate = std::find_if(kRates.begin(), kRates.end(), [&](auto& r) { return r.first == baud; });
  if (rate == kRates.end()) return std::nullopt;
  return rate->second;
}

}  // namespace

bool isSupportedBaudRate(unsigned baud) { return speedFor(baud).has_value(); }

// Works on the caller's structure in memory; nothing reaches a device here.
void applySerialMode(const SerialMode& mode, termios& tio) {
  if (const auto speed = speedFor(mode.baud)) {
    cfsetispeed(&tio, *speed);
    cfsetospeed(&tio, *speed);
  }

  // The code below only sets bits, so the old setting must go first. CSIZE is a mask of several
  // bits: where CS5 is 0, as on Linux, asking for 5 bits over a leftover CS8 would otherwise still
  // give 8.
  tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  switch (mode.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  // With CMSPAR the parity bit is constant, and PARODD picks its value: 1 for mark, 0 for space.
  // 'N' needs no case, since PARENB is already cleared.
  switch (mode.parity) {
    case 'O': tio.c_cflag |= PARENB | PARODD; break;
    case 'E': tio.c_cflag |= PARENB; break;
    case 'M': tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (mode.stopBits == 2) tio.c_cflag |= CSTOPB;
  if (mode.ctsFlow) tio.c_cflag |= CRTSCTS;
  // Set for every mode: CREAD turns the receiver on, and CLOCAL makes the line ignore modem
  // control signals such as carrier detect.
  tio.c_cflag |= CREAD | CLOCAL;
}

}  // namespace lotrix::platform
