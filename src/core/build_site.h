#pragma once
// Where in the source a link or a point was asked for: the file, line and
// function of the caller, taken as a default argument. The compilers'
// built-ins serve where BuildSite is missing (clang 14 with
// libstdc++ 12, which the fuzz build uses).

namespace lotrix {

class BuildSite {
 public:
  static constexpr BuildSite current(const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE(),
                                     const char* function = __builtin_FUNCTION()) noexcept {
    return BuildSite(file, line, function);
  }
  constexpr BuildSite() noexcept = default;

  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  constexpr BuildSite(const char* file, unsigned line, const char* function) noexcept
      : file_(file), line_(line), function_(function) {}

  const char* file_ = "";
  unsigned line_ = 0;
  const char* function_ = "";
};

}  // namespace lotrix
