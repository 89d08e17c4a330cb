#pragma once
// TClassChildGroupBox_2508370, the control panel: decodes the records of the
// frame assembler and hands the values on to the readout panels and, for the
// four measured quantities, to the graph lines. The main container holds it
// in a THIMultiElement.
//
//   in(0)    one record text: decoded by the telemetry decoder.
//   in(1)    run the serial port discovery (the connection panel's; nothing
//            yet).
//   data(0)  the connection panel's port field text (nothing yet: the
//            wrapper answers the no-value kind).
//   out(0)   thermocouple temperature       -> graph line 1
//   out(1)   lower heater temperature       -> graph line 2
//   out(2)   connect                        (connection panel; nothing yet)
//   out(3)   disconnect                     (connection panel; nothing yet)
//   out(4)   the stop command "S"           (STOP button; nothing yet)
//   out(5)   upper heater power             -> graph line 3
//   out(6)   lower heater power             -> graph line 4

#include "core/multi.h"
#include "protocol/telemetry_decoder.h"

namespace lotrix {

class TClassChildGroupBox_2508370 : public TClassMultiBase {
 public:
  TClassChildGroupBox_2508370();

  THIEditMulti edit{2, 7, 1};

 private:
  TelemetryDecoder decoder_;
};

}  // namespace lotrix
