#pragma once

namespace lotrix {

// A base for objects that are built in place and never copied or moved:
// elements, whose links hold their addresses, and owners of threads, locks
// and system handles.
class NonCopyable {
 public:
  NonCopyable() = default;
  NonCopyable(const NonCopyable&) = delete;
  NonCopyable& operator=(const NonCopyable&) = delete;

 protected:
  ~NonCopyable() = default;
};

}  // namespace lotrix
