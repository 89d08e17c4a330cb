#pragma once
// The Windows side of tests/support/com_peer.cpp: the data port's number,
// and the control port, over which a test makes the peer send bytes and
// asks what the peer received. The control port is opened with plain Win32
// calls, not with the serial device under test.

#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/hex_text.h"

namespace lotrix::testing {

// A COM number that com-peer passed in the environment.
inline int peerPort(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) throw std::runtime_error(std::string(variable) + " is not set: run the test under com-peer");
  return std::atoi(value);
}

// The data port: the device under test opens it.
inline int peerDataPort() { return peerPort("LOTRIX_TEST_COM"); }

class PeerControl {
 public:
  PeerControl() {
    const std::string path = "\\\\.\\COM" + std::to_string(peerPort("LOTRIX_TEST_CONTROL_COM"));
    handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the control port " + path);
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 10;  // a read returns 10 ms after a byte with no further byte
    timeouts.ReadTotalTimeoutConstant = 10000;
    SetCommTimeouts(handle_, &timeouts);
  }
  ~PeerControl() { CloseHandle(handle_); }
  PeerControl(const PeerControl&) = delete;
  PeerControl& operator=(const PeerControl&) = delete;

  // The bytes leave the data port at once; returns when they have.
  void send(std::string_view bytes) { command("send " + hexText(bytes)); }
  // `count` bytes, one every `ms` milliseconds; returns after the last.
  void drip(int count, int ms) { command("drip " + std::to_string(count) + " " + std::to_string(ms)); }
  // The data port's other side closes for good.
  void hangUp() { command("hangup"); }
  // What the data port received since the last take.
  std::string take() {
    const std::string answer = command("take");
    if (answer.rfind("got ", 0) != 0) throw std::runtime_error("peer answered: " + answer);
    return bytesOfHex(answer.substr(4, answer.find('\n') - 4));
  }

 private:
  // Sends one line; the peer's answer up to its "ok".
  std::string command(const std::string& line) {
    const std::string out = line + "\n";
    DWORD written = 0;
    if (!WriteFile(handle_, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) || written != out.size()) {
      throw std::runtime_error("cannot write to the control port");
    }
    std::string answer;
    while (answer.size() < 3 || answer.compare(answer.size() - 3, 3, "ok\n") != 0) {
      char buffer[256];
      DWORD got = 0;
      if (!ReadFile(handle_, buffer, sizeof buffer, &got, nullptr) || got == 0) {
        throw std::runtime_error("the peer did not answer \"" + line + "\"");
      }
      answer.append(buffer, got);
    }
    return answer;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace lotrix::testing
