/*
 * Checks how serial mode strings become line settings, in two stages: parseSerialMode turns the
 * text into a SerialMode or gives a reason for refusing it, and applySerialMode writes that mode
 * into a termios. The tables cover accepted text, refused text with a word its reason must
 * contain, and the control flags and speeds the termios ends up with.
 */
#include "platform/serial_mode.h"
#include "platform/serial_mode_posix.h"

#include <gtest/gtest.h>

namespace lotrix::platform {
namespace {

TEST(SerialMode, ParsesGoodModeStrings) {
  struct Case {
    const char* text;
    SerialMode mode;
    speed_t speed;  // the termios setting for mode.baud
  };
  // Keys come in any order and letter case, split by spaces or tabs, and a missing key keeps its
  // default: "baud=50" gives parity N, 8 data bits, 1 stop bit and octs off.
  const Case cases[] = {
      {"baud=9600 parity=N data=8 stop=1 octs=off", {9600, 'N', 8, 1, false}, B9600},
      {"baud=115200 parity=e data=7 stop=2 octs=on", {115200, 'E', 7, 2, true}, B115200},
      {"BAUD=300 Parity=M DATA=5 OCTS=ON", {300, 'M', 5, 1, true}, B300},
      {"  parity=S\tbaud=19200  ", {19200, 'S', 8, 1, false}, B19200},
      {"parity=O data=6", {9600, 'O', 6, 1, false}, B9600},
      {"baud=50", {50, 'N', 8, 1, false}, B50},
      {"baud=4000000", {4000000, 'N', 8, 1, false}, B4000000},
  };
  for (const Case& c : cases) {
    std::string error;
    auto mode = parseSerialMode(c.text, &error);
    ASSERT_TRUE(mode.has_value()) << c.text << ": " << error;
    EXPECT_EQ(*mode, c.mode) << c.text;
    termios tio{};
    applySerialMode(*mode, tio);
    EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.text;
  }
}

TEST(SerialMode, RejectsBadModeStrings) {
  struct Case {
    const char* text;
    const char* reasonMentions;
  };
  // Only blanks separate settings, so the comma in the last row makes a single baud value,
  // "9600,parity=N". A sign, a trailing letter or a value past 64 bits is refused, and so is 9601,
  // a good number but no termios rate.
  const Case cases[] = {
      {"", "empty"},
      {" \t ", "empty"},
      {"baud=9601", "9601"},
      {"baud=0", "baud"},
      {"baud=", "baud"},
      {"baud=96x", "96x"},
      {"baud=-9600", "-9600"},
      {"baud=+9600", "+9600"},
      {"baud=99999999999999999999", "baud"},
      {"parity=X", "parity"},
      {"parity=NO", "parity"},
      {"parity=", "parity"},
      {"data=4", "data"},
      {"data=9", "data"},
      {"stop=1.5", "1.5"},
      {"stop=0", "stop"},
      {"octs=yes", "octs"},
      {"baud=9600 xon=on", "xon"},
      {"to=on", "to"},
      {"baud", "baud"},
      {"=9600", "unknown key"},
      {"baud=9600 baud=9600", "twice"},
      {"baud=9600,parity=N", "9600,parity=N"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseSerialMode(c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << c.text << " gave: " << error;
  }
  EXPECT_FALSE(parseSerialMode("data=9").has_value());  // without asking for the reason
}

TEST(SerialMode, AppliesToTermiosReplacingEarlierLineBits) {
  struct Case {
    const char* text;
    tcflag_t bits;
    speed_t speed;
  };
  const Case cases[] = {
      {"baud=9600 parity=N data=8 stop=1 octs=off", CS8, B9600},
      {"baud=19200 parity=O data=7", CS7 | PARENB | PARODD, B19200},
      {"parity=E data=5 stop=2", CS5 | PARENB | CSTOPB, B9600},
      {"parity=M data=6", CS6 | PARENB | PARODD | CMSPAR, B9600},
      {"parity=S octs=on", CS8 | PARENB | CMSPAR | CRTSCTS, B9600},
  };
  // CS5 is zero on Linux, so the data=5 row fails if the old size bits are not cleared before the
  // new ones are set.
  constexpr tcflag_t kLineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  for (const Case& c : cases) {
    termios tio{};
    tio.c_cflag = kLineBits | HUPCL;  // everything set that a mode may clear
    cfsetispeed(&tio, B300);
    cfsetospeed(&tio, B300);
    applySerialMode(*parseSerialMode(c.text), tio);
    EXPECT_EQ(tio.c_cflag & kLineBits, c.bits) << c.text;
    // CREAD and CLOCAL start clear and must be switched on; HUPCL starts set and must survive.
    EXPECT_EQ(tio.c_cflag & (CREAD | CLOCAL | HUPCL), CREAD | CLOCAL | HUPCL) << c.text;
    EXPECT_EQ(cfgetispeed(&tio), c.speed) << c.text;
    EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.text;
  }
}

}  // namespace
}  // namespace lotrix::platform
