#pragma once
// Small test elements: a sink that keeps every value it receives and a data
// source that answers a fixed value.

#include <string>
#include <vector>

#include "core/points.h"

namespace lotrix::testing {

class Sink : NonCopyable {
 public:
  Input doTake = input<&Sink::take>(this);
  std::vector<TData> values;

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const TData& v : values) out.push_back(v.toStr());
    return out;
  }

 private:
  void take(TData& d) { values.push_back(d); }
};

class Answer : NonCopyable {
 public:
  explicit Answer(TData answerValue) : value(std::move(answerValue)) {}
  DataSource getValue = source<&Answer::answer>(this);
  TData value;

 private:
  void answer(TData& out) { out = value; }
};

// What a data point linked to `from` reads (the no-value kind when nothing).
inline TData readFrom(const DataSource& from) {
  DataPoint point;
  connect(point, from);
  TData out = TData::noValue();
  point.read(out);
  return out;
}

// Builds a string from a literal that may hold NUL bytes.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

}  // namespace lotrix::testing
