// The port field's text and the port it names.

#include "link/port_text.h"

#include <gtest/gtest.h>

#include "core/cp1251.h"

namespace lotrix {
namespace {

// Each case checks the number together with both reasons: a text that names a port must leave both
// empty, and a refused one must give 0 and a reason in each language.
TEST(PortText, NamesThePortItsTextEvidentlyMeans) {
  struct Case {
    std::string text;
    std::int32_t number;
    const char* english;  // the stderr reason, when it names none
    const char* russian;
  };
  // Blanks around the text are dropped and "COM" may be in either case, but digits must follow it
  // directly, so "Com 3" is refused. Characters after the digits are ignored. A text without a
  // leading number is quoted in the reason, while a number out of range is written back as a port
  // name, so "-3" becomes COM-3. The largest std::int32_t, 2147483647, is still accepted.
  const Case cases[] = {
      {"3", 3, "", ""},
      {" 3 ", 3, "", ""},
      {"\t12", 12, "", ""},
      {"COM3", 3, "", ""},
      {"com3", 3, "", ""},
      {"Com 3", 0, "\"Com 3\" is not a port number", "«Com 3» — не номер порта"},
      {"3a", 3, "", ""},  // the integer conversion's leading digits
      {"+5", 5, "", ""},
      {"abc", 0, "\"abc\" is not a port number", "«abc» — не номер порта"},
      {"/dev/ttyUSB0", 0, "\"/dev/ttyUSB0\" is not a port number", "«/dev/ttyUSB0» — не номер порта"},
      {std::string("порт"_cp), 0, "\"порт\" is not a port number", "«порт» — не номер порта"},
      {"", 0, "no port number given", "не указан номер порта"},
      {"  ", 0, "no port number given", "не указан номер порта"},
      {"COM", 0, "\"COM\" is not a port number", "«COM» — не номер порта"},
      {"0", 0, "COM0 is not a valid port number", "COM0 — не номер порта"},
      {"-3", 0, "COM-3 is not a valid port number", "COM-3 — не номер порта"},
      {"COM0", 0, "COM0 is not a valid port number", "COM0 — не номер порта"},
      {"2147483647", 2147483647, "", ""},
      // 2^32 + 3: a wrap-around would open COM3.
      {"4294967299", 0, "COM4294967299 is not a valid port number (too large)",
       "COM4294967299 — не номер порта (слишком большой)"},
      {"-4294967299", 0, "COM-4294967299 is not a valid port number (too large)",
       "COM-4294967299 — не номер порта (слишком большой)"},
  };
  for (const Case& c : cases) {
    // The number and the reasons come from one call, so they describe the same decision.
    const PortChoice choice = portFromText(c.text);
    EXPECT_EQ(choice.number, c.number) << '"' << c.text << '"';
    EXPECT_EQ(choice.error.english, c.english) << '"' << c.text << '"';
    EXPECT_EQ(choice.error.russian, c.russian) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace lotrix
