#pragma once
// A throw-away sysfs tty class directory with the given entries, for tests of
// the port table and of what is built on it.

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace lotrix::testing {

class FakeSysfs {
 public:
  explicit FakeSysfs(std::initializer_list<const char*> names) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lotrix-sysfs-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* name : names) std::filesystem::create_directory(root_ / name);
  }
  ~FakeSysfs() { std::filesystem::remove_all(root_); }
  FakeSysfs(const FakeSysfs&) = delete;
  FakeSysfs& operator=(const FakeSysfs&) = delete;

  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace lotrix::testing
