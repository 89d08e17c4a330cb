#include "protocol/telemetry_decoder.h"

#include <stdexcept>

namespace lotrix {

TelemetryDecoder::TelemetryDecoder() {
  connect(fieldHub_.out(0), thermocoupleSearch_.doSearch);
  connect(fieldHub_.out(1), lowerHeaterTemperatureSearch_.doSearch);
  connect(fieldHub_.out(2), activeProfileSearch_.doSearch);
  connect(fieldHub_.out(3), modeSearch_.doSearch);
  connect(fieldHub_.out(4), upperHeaterPowerSearch_.doSearch);
  connect(fieldHub_.out(5), lowerHeaterPowerSearch_.doSearch);
  connect(fieldHub_.out(6), firmwareSearch_.doSearch);
  connect(fieldHub_.out(7), processOffSearch_.doSearch);
  connect(fieldHub_.out(8), processOnSearch_.doSearch);
}

Event& TelemetryDecoder::found(Field field) { return search(field).onSearch; }

THIBlockFind& TelemetryDecoder::search(Field field) {
  switch (field) {
    case Field::Thermocouple: return thermocoupleSearch_;
    case Field::LowerHeaterTemperature: return lowerHeaterTemperatureSearch_;
    case Field::ActiveProfile: return activeProfileSearch_;
    case Field::Mode: return modeSearch_;
    case Field::UpperHeaterPower: return upperHeaterPowerSearch_;
    case Field::LowerHeaterPower: return lowerHeaterPowerSearch_;
    case Field::Firmware: return firmwareSearch_;
    case Field::ProcessOff: return processOffSearch_;
    case Field::ProcessOn: return processOnSearch_;
  }
  throw std::out_of_range("the decoder has no such field");
}

}  // namespace lotrix
