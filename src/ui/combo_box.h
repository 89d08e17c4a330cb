#pragma once
// THIComboBox: an editable drop-down (the port field). The user types into
// its edit part; typing, opening the list and picking from it fire nothing.
//
// Beyond the design, the list can offer choices: with ComboBoxSettings::
// items it is filled afresh each time it opens, and picking an entry puts
// that entry's value, not its label, into the edit part. Without items the
// list stays empty, as designed. The placeholder (grey) shows while the
// edit part is empty and the list, as last filled, has no entry.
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
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bounds.h"
#include "control_look.h"
#include "core/points.h"
#include "fonts.h"

class QComboBox;
class QWidget;

namespace lotrix {

// One entry of the list: what it shows, and what choosing it puts in the
// edit part.
struct ComboBoxItem {
  std::string label;  // UTF-8
  std::string value;  // Windows-1251
};

struct ComboBoxSettings {
  Bounds bounds = {.left = 0, .top = 0, .width = 145, .height = 21};
  std::string_view text = {};  // Windows-1251 edit text at creation
  FontSpec font = {};
  std::uint32_t fontColor = 0;
  std::uint32_t background = kColorWindow;
  bool enabled = true;
  int maxVisibleRows = 8;  // rows of the drop-down list
  std::string_view hint = {};   // Windows-1251 tooltip text; empty for none
  // The list's entries, asked for each time it opens (GUI thread); none when empty.
  std::function<std::vector<ComboBoxItem>()> items = {};
  std::string_view placeholder = {};  // Windows-1251; see above
};

class THIComboBox : NonCopyable {
 public:
  THIComboBox(QWidget* parent, const ComboBoxSettings& settings);
  ~THIComboBox();

  Input doText = input<&THIComboBox::setTextInput>(this, "doText");
  Input doEnabled = input<&THIComboBox::setEnabledInput>(this, "doEnabled");
  DataSource getText = source<&THIComboBox::textAnswer>(this, "getText");

  QComboBox* widget() const noexcept;
  // Fills the list from the items now, as opening it does (GUI thread).
  void refreshList();
  // The edit text as getText answers it, in Windows-1251. Any thread.
  std::string text() const;

 private:
  void setTextInput(TData& data);
  void setEnabledInput(TData& data);
  void textAnswer(TData& out);
  void keep(std::string text);

  std::function<std::vector<ComboBoxItem>()> items_;
  QString placeholder_;
  QPointer<QComboBox> combo_;
  mutable std::mutex mutex_;
  std::string text_;  // guarded by mutex_
};

}  // namespace lotrix
