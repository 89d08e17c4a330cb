#pragma once
// THIMath: adds or subtracts two numbers.
//
//   doOperation  reads operand 1, then operand 2, each as a real: the data
//                point's answer, else the operand's setting when non-zero,
//                else the incoming value (which only the first operand
//                without an answer or setting receives), else 0. Fires
//                onResult with operand 1 + or - operand 2, by forwarding.
//   onResult     the result: a real, or with Result::Integer the real rounded
//                to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
//   getResult    the last result (0 of the result's kind before the first).
//   dataOperand1, dataOperand2  where the operands are read from (optional).
//
//   THIMath subtractor({.operation = THIMath::Subtract});
//   THIMath plusTwo({.operation = THIMath::Add, .operand2 = 2.0,
//                    .result = THIMath::Integer});

#include "core/points.h"

namespace lotrix {

class THIMath : NonCopyable {
 public:
  enum Operation { Add, Subtract };
  enum Result { Real, Integer };
  struct Settings {
    Operation operation = Add;
    double operand1 = 0.0;
    double operand2 = 0.0;
    Result result = Real;
  };

  explicit THIMath(Settings settings);

  Input doOperation = input<&THIMath::operation>(this, "doOperation");
  Event onResult{"onResult"};
  DataSource getResult = source<&THIMath::result>(this, "getResult");
  DataPoint dataOperand1{"dataOperand1"};
  DataPoint dataOperand2{"dataOperand2"};

 private:
  void operation(TData& data);
  void result(TData& out) const { out = result_; }

  const Settings settings_;
  TData result_;
};

}  // namespace lotrix
