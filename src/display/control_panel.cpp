#include "display/control_panel.h"

namespace lotrix {

TClassChildGroupBox_2508370::TClassChildGroupBox_2508370() : TClassMultiBase(edit) {
  connect(edit.in(0), decoder_.doRecord);
  // edit.in(1) will start the connection panel's port discovery.
  // edit.data(0) will read the connection panel's port field.

  // Until the readout panels exist the four measured values go straight to
  // the graph outputs; the temperature and power panels will sit in between.
  connect(decoder_.found(Field::Thermocouple), edit.out(0));
  connect(decoder_.found(Field::LowerHeaterTemperature), edit.out(1));
  // found(Field::ActiveProfile) will feed the active profile panel's input 0.
  // found(Field::Mode) will feed the mode panel's input 0.
  connect(decoder_.found(Field::UpperHeaterPower), edit.out(5));
  connect(decoder_.found(Field::LowerHeaterPower), edit.out(6));
  // found(Field::Firmware) will feed the firmware version panel's input 0.
  // found(Field::ProcessOff) will start the "hG=" hub: STOP disabled, lamp dark.
  // found(Field::ProcessOn) will start the "O=" hub: lamp lit, STOP enabled.

  // edit.out(2) and edit.out(3) will come from the connection panel's connect
  // and disconnect, edit.out(4) from the STOP button.
}

}  // namespace lotrix
