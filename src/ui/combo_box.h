#pragma once
// THIComboBox: an editable drop-down whose list is never filled (the port
// field). The user types into its edit part; typing, opening the list and
// picking from it trigger nothing.
//
//   doText     the value's text replaces the whole edit text; the caret
//              stands after the last character, nothing is selected.
//   doEnabled  the integer 0 disables the field (it can be neither edited
//              nor dropped down), every other value enables it.
//   getText    the current edit text, as a string. Answers on any thread
//              without waiting for the GUI thread (the worker reads it while
//              the GUI thread may be joining that worker): from a copy kept
//              under a lock and updated on every change of the edit text.
//
// The inputs may be called on any thread; the change is handed to the GUI
// thread, calls from one thread keep their order, and a change the GUI thread
// has not made yet gives way to a newer one of the same state.
//
//   THIComboBox port(box.client(), {.bounds = {.left = 25, .top = 34, .width = 170, .height = 21},
//       .font = {.face = "MS Sans Serif"_cp, .points = 8}, .hint = "Порт подключения"_cp});

#include <QPointer>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "bounds.h"
#include "control_look.h"
#include "core/points.h"
#include "fonts.h"

class QComboBox;
class QWidget;

namespace lotrix {

struct ComboBoxSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 145, .height = 21};
  std::string_view text = {};  // Windows-1251 edit text at creation
  FontSpec font = {};
  std::uint32_t fontColor = 0;
  std::uint32_t background = kColorWindow;
  bool enabled = true;
  int maxVisibleRows = 8;  // rows of the drop-down list
  std::string_view hint = {};   // Windows-1251 tooltip text; empty for none
};

class THIComboBox : NonCopyable {
 public:
  THIComboBox(QWidget* parent, const ComboBoxSettings& settings);
  ~THIComboBox();

  Input doText = input<&THIComboBox::setTextInput>(this);
  Input doEnabled = input<&THIComboBox::setEnabledInput>(this);
  DataSource getText = source<&THIComboBox::textAnswer>(this);

  QComboBox* widget() const noexcept;
  // The edit text as getText answers it, in Windows-1251. Any thread.
  std::string text() const;

 private:
  void setTextInput(TData& data);
  void setEnabledInput(TData& data);
  void textAnswer(TData& out);
  void keep(std::string text);

  QPointer<QComboBox> combo_;
  mutable std::mutex mutex_;
  std::string text_;  // guarded by mutex_
};

}  // namespace lotrix
