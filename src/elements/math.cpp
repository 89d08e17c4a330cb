/*
 * Computes a sum or difference of two reals and keeps it in result_, so getResult repeats the
 * value onResult last carried.
 */
#include "elements/math.h"

#include <utility>

namespace lotrix {

namespace {

TData asResult(double value, THIMath::Result kind) {
  if (kind == THIMath::Integer) return TData(realToInteger(value));
  return TData(value);
}

}  // namespace

THIMath::THIMath(Settings settings)
    : settings_(settings), result_(asResult(0.0, settings.result)) {}

void THIMath::operation(TData& data) {
  const double a = readReal(dataOperand1, data, settings_.operand1);
  const double b = readReal(dataOperand2, data, settings_.operand2);
  // The operands are combined unrounded: 0.4 + 0.4 as Integer gives 1, not 0.
  const double value = settings_.operation == Add ? a + b : a - b;
  result_ = asResult(value, settings_.result);
  data = result_;
  onResult.forward(data);
}

}  // namespace lotrix
