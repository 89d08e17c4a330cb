#pragma once
// A throw-away sysfs tree for tests of the port table and of what is built on
// it: a tty class directory (root()) whose entries are plain directories, or
// USB serial adapters with the device tree and attributes the kernel gives
// them (a ttyUSB node below its USB interface, a ttyACM node on it).

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace lotrix::testing {

class FakeSysfs {
 public:
  struct Usb {
    std::string vendor = "0403";
    std::string product = "6001";
    std::string serial;  // none when empty
    std::string interface = "00";
    std::string socket = "1-1";  // where on the bus it is plugged in
    int port = 0;                // port_number of a ttyUSB node
    std::string productName = {};   // the product string; none when empty
    std::string manufacturer = {};  // the maker's string; none when empty
  };

  explicit FakeSysfs(std::initializer_list<const char*> names = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lotrix-sysfs-XXXXXX").string();
    base_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_());
    for (const char* name : names) std::filesystem::create_directory(root_() / name);
  }
  ~FakeSysfs() { std::filesystem::remove_all(base_); }
  FakeSysfs(const FakeSysfs&) = delete;
  FakeSysfs& operator=(const FakeSysfs&) = delete;

  std::string root() const { return root_().string(); }

  // Adds the tty `name` ("ttyUSB0", "ttyACM1") of a USB adapter.
  void plug(const std::string& name, const Usb& usb) {
    namespace fs = std::filesystem;
    const fs::path device = base_ / "devices" / "usb1" / usb.socket;
    const fs::path interface = device / (usb.socket + ":1." + std::to_string(std::stoi(usb.interface, nullptr, 16)));
    fs::create_directories(interface);
    write(device / "idVendor", usb.vendor);
    write(device / "idProduct", usb.product);
    if (!usb.serial.empty()) write(device / "serial", usb.serial);
    if (!usb.productName.empty()) write(device / "product", usb.productName);
    if (!usb.manufacturer.empty()) write(device / "manufacturer", usb.manufacturer);
    write(interface / "bInterfaceNumber", usb.interface);
    fs::path node = interface;
    if (name.starts_with("ttyUSB")) {
      node = interface / name;
      fs::create_directories(node);
      write(node / "port_number", std::to_string(usb.port));
    }
    fs::create_directory(root_() / name);
    fs::create_directory_symlink(node, root_() / name / "device");
  }

  // Removes the tty `name` and, for a ttyUSB node, its device.
  void unplug(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path device = fs::read_symlink(root_() / name / "device", ec);
    if (!ec && device.filename() == name) fs::remove_all(device);
    fs::remove_all(root_() / name);
  }

 private:
  std::filesystem::path root_() const { return base_ / "class" / "tty"; }
  static void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text << '\n'; }

  std::filesystem::path base_;
};

}  // namespace lotrix::testing
