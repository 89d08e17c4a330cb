// Window files: what --print-paste writes reads back the same, and each
// kind of error is refused with its line.

#include <gtest/gtest.h>

#include "review/number_text.h"
#include "review/window_file.h"
#include "support/locales.h"

namespace lotrix::review {
namespace {

// Process windows are turned into text and parsed back, and faulty texts are parsed to see the
// message they are refused with. The parser takes the text and a file name separately, so most
// cases need no file on disk; loadWindow is the entry that takes either a built-in name or a path.
// Its result holds a window or an error. Round trips are compared field by field with exact
// equality, so the written numbers must lose nothing.
bool sameWindow(const ProcessWindow& a, const ProcessWindow& b) {
  if (a.name != b.name || a.thresholds.liquidus != b.thresholds.liquidus ||
      a.thresholds.soakMin != b.thresholds.soakMin || a.thresholds.soakMax != b.thresholds.soakMax) {
    return false;
  }
  for (std::size_t i = 0; i < kFigureCount; ++i) {
    // Absent limits equal only absent ones: a missing low limit that came back as 0 would fail
    // here.
    if (a.limits[i].low != b.limits[i].low || a.limits[i].high != b.limits[i].high) return false;
  }
  return true;
}

TEST(WindowFile, ThePrintedBuiltInWindowsReadBackTheSameUnderEveryLocale) {
  for (const std::string& locale : testing::kTestLocales) {
    testing::ScopedLocale scoped(locale);
    // A locale that could not be set is skipped, not failed.
    if (!scoped.active()) continue;
    for (const char* name : {"sac305", "sn63pb37"}) {
      const ProcessWindow builtIn = *builtInWindow(name);
      // The text has to carry the window's name: without it the parser would take "copy" from the
      // file name and the comparison would fail.
      const WindowLoad load = parseWindowFile(windowFileText(builtIn), "copy.toml");
      ASSERT_TRUE(load.window) << load.error;
      EXPECT_TRUE(sameWindow(*load.window, builtIn)) << name << " under " << locale;
    }
    // Under a locale with a decimal comma the point must still be written and read, and "62,5"
    // must be refused whole instead of being read as 62.
    EXPECT_EQ(numberText(62.5), "62.5");
    EXPECT_EQ(readNumber("62.5"), 62.5);
    EXPECT_FALSE(readNumber("62,5"));
  }
}

TEST(WindowFile, TakesItsNameFromTheFileWithoutOne) {
  const WindowLoad load = parseWindowFile(
      "liquidus_c = 220\nsoak_min_c = 150\nsoak_max_c = 190.5\n[tal_s]\nmin = 30\nmax = 60\n",
      "/tmp/паста-1.toml");
  ASSERT_TRUE(load.window) << load.error;
  // The folder and the extension are dropped, and the rest is kept in its own script.
  EXPECT_EQ(load.window->name, "паста-1");
  EXPECT_EQ(load.window->thresholds.soakMax, 190.5);
  EXPECT_EQ(*load.window->limit(FigureId::TimeAboveLiquidus).low, 30);
  // A table left out of the file leaves its figure unjudged.
  EXPECT_FALSE(load.window->limit(FigureId::Peak).judged());
}

TEST(WindowFile, RefusesWithTheFileLineAndReason) {
  const std::string head = "liquidus_c = 217\nsoak_min_c = 150\nsoak_max_c = 200\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {head + "colour = 3\n", "w.toml:4: unknown key colour"},
      {head + "[peak_c]\nmin = 235\nmaximum = 250\n", "w.toml:6: unknown key peak_c.maximum"},
      {head + "[peak_c]\nmin = \"235\"\nmax = 250\n", "w.toml:5: peak_c.min: not a number"},
      {head + "[peak_c]\nmin = 250\nmax = 235\n", "w.toml:4: peak_c: min 250 is not below max 235"},
      {head + "[peak_c]\nmin = 240\nmax = 240\n", "w.toml:4: peak_c: min 240 is not below max 240"},
      {head + "[tal_s]\nmin = 45\n", "w.toml:4: tal_s: a min needs a max"},
      {head + "[peak_c]\nmin = 210\nmax = 250\n", "w.toml:1: liquidus_c 217 is not below the peak's min 210"},
      {"soak_min_c = 150\nsoak_max_c = 200\nliquidus_c = 190\n",
       "w.toml:3: liquidus_c 190 is below soak_max_c 200"},
      {"liquidus_c = 217\nsoak_min_c = 200\nsoak_max_c = 150\n", "w.toml:2: soak_min_c 200 is not below"},
      {"liquidus_c = 217\nsoak_min_c = 150\n", "w.toml:1: soak_max_c is missing"},
      {head + "peak_c = 240\n", "w.toml:4: peak_c: not a table"},
      {head + "[peak_c\n", "w.toml:4: "},
  };
  for (const auto& c : cases) {
    const WindowLoad load = parseWindowFile(c.text, "w.toml");
    EXPECT_FALSE(load.window) << c.text;
    // Only the start of the message is compared, so a case may leave out the wording after its
    // prefix, as the one with the unclosed bracket does.
    EXPECT_EQ(load.error.substr(0, c.error.size()), c.error) << load.error;
  }
}

TEST(WindowFile, LoadsABuiltInByNameAndTellsAFileItCannotRead) {
  ASSERT_TRUE(loadWindow("sn63pb37").window);
  // The message lists the built-in names, since a mistyped name is also taken for a path.
  const WindowLoad missing = loadWindow("/nonexistent/paste.toml");
  EXPECT_FALSE(missing.window);
  EXPECT_NE(missing.error.find("/nonexistent/paste.toml: cannot read the window file (built in: sac305, "
                               "sn63pb37)"),
            std::string::npos);
}

}  // namespace
}  // namespace lotrix::review
