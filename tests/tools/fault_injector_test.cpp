/*
 * Drives the simulator's FaultInjector with one fault at a time and then with its default rates.
 * Each test feeds it the nine fields of one fixed record, glues the returned bursts together and
 * compares the text with the undisturbed record. Setting one rate to 1 and the others to 0 makes
 * that fault strike on every call, so the loops check many random placements of it and not whether
 * it happens. The injector keeps its random state between calls, so a seed fixes the whole
 * sequence of results.
 */
#include "sim/fault_injector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "receiver_fields.h"
#include "running_record.h"

namespace lotrix::sim {
namespace {

std::vector<RecordField> runningFields() { return recordFields(testing::runningRecord(1)); }

std::string joined(const std::vector<std::string>& bursts) {
  std::string text;
  for (const auto& b : bursts) text += b;
  return text;
}

std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Where the record's markers (keys and trailers) stand.
std::vector<std::pair<std::size_t, std::size_t>> markerSpans(const std::vector<RecordField>& fields) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  std::size_t at = 0;
  for (const auto& f : fields) {
    // Each entry is a start offset and a length. WK= gives (0, 3); its value 35 moves the offset
    // to 5, where VP= gives (5, 3).
    spans.emplace_back(at, f.key.size());
    at += f.key.size() + f.value.size();
    if (!f.trailer.empty()) spans.emplace_back(at, f.trailer.size());
    at += f.trailer.size();
  }
  return spans;
}

TEST(SimFaults, NoFaultsGivesTheRecordInOneBurst) {
  FaultInjector injector(1, FaultRates{0, 0, 0, 0});
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(injector.apply(runningFields()),
              std::vector<std::string>{joinFields(runningFields())});
  }
}

TEST(SimFaults, SplitFallsInsideAMarkerAndKeepsTheBytes) {
  FaultInjector injector(2, FaultRates{1, 0, 0, 0});
  const std::string record = joinFields(runningFields());
  const auto spans = markerSpans(runningFields());
  for (int i = 0; i < 200; ++i) {
    const auto bursts = injector.apply(runningFields());
    ASSERT_EQ(bursts.size(), 2u);
    ASSERT_FALSE(bursts[0].empty());
    ASSERT_FALSE(bursts[1].empty());
    EXPECT_EQ(joined(bursts), record);
    const std::size_t cut = bursts[0].size();
    // Both comparisons are strict, because a cut at a marker's edge leaves the marker whole. For
    // WK= at offset 0 only cuts 1 and 2 count.
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [&](const auto& s) {
      return cut > s.first && cut < s.first + s.second;
    })) << bursts[0] << " | " << bursts[1];
  }
}

TEST(SimFaults, BlanksGoInsideValuesOnly) {
  FaultInjector injector(3, FaultRates{0, 1, 0, 0});
  const std::string record = joinFields(runningFields());
  for (int i = 0; i < 200; ++i) {
    const std::string text = joined(injector.apply(runningFields()));
    const auto blanks = std::count(text.begin(), text.end(), ' ');
    EXPECT_GE(blanks, 1);
    EXPECT_LE(blanks, 2);
    // The record has no blanks of its own, so removing them must restore it exactly: blanks are
    // inserted and replace nothing.
    EXPECT_EQ(withoutBlanks(text), record);
    // Keys stay whole, so every field is still found (values carry the blanks).
    EXPECT_EQ(testing::receiverFields(text).size(), 9u) << text;
  }
}

TEST(SimFaults, JunkFollowsTheRecordAndFormsNoMarker) {
  FaultInjector injector(4, FaultRates{0, 0, 1, 0});
  const std::string record = joinFields(runningFields());
  const std::string junkBytes = kJunkBytes;
  for (int i = 0; i < 200; ++i) {
    const std::string text = joined(injector.apply(runningFields()));
    ASSERT_TRUE(text.starts_with(record));
    const std::string junk = text.substr(record.size());
    EXPECT_GE(junk.size(), 1u);
    EXPECT_LE(junk.size(), 4u);
    EXPECT_EQ(junk.find_first_not_of(junkBytes), std::string::npos);
    // The search starts at 1 to skip the record's own start marker. A second one would make a
    // reader that splits the stream at WK= see another record.
    EXPECT_EQ(text.find("WK", 1), std::string::npos);
  }
}

TEST(SimFaults, MissingFieldNeverTakesTheStartMarker) {
  FaultInjector injector(5, FaultRates{0, 0, 0, 1});
  const auto full = runningFields();
  std::vector<bool> dropped(full.size(), false);
  for (int i = 0; i < 300; ++i) {
    const std::string text = joined(injector.apply(full));
    ASSERT_TRUE(text.starts_with("WK=35"));
    bool matched = false;
    for (std::size_t k = 1; k < full.size(); ++k) {
      auto less = full;
      less.erase(less.begin() + static_cast<long>(k));
      // Which field went is found by trial: leave out field k with its key, value and trailer, and
      // see whether the rest joins to the same text.
      if (joinFields(less) == text) dropped[k] = matched = true;
    }
    EXPECT_TRUE(matched) << text;
  }
  EXPECT_FALSE(dropped[0]);
  EXPECT_TRUE(std::all_of(dropped.begin() + 1, dropped.end(), [](bool b) { return b; }));
}

TEST(SimFaults, DefaultRatesMixAllFaultsAndRepeatBySeed) {
  FaultInjector a(6);
  FaultInjector b(6);
  int split = 0, blanks = 0, junk = 0, missing = 0;
  const std::string junkBytes = kJunkBytes;
  for (int i = 0; i < 1000; ++i) {
    const auto bursts = a.apply(runningFields());
    // Both injectors must be called once per round, or their random sequences would drift apart
    // and the comparison would fail.
    ASSERT_EQ(bursts, b.apply(runningFields()));
    const std::string text = joined(bursts);
    ASSERT_TRUE(text.starts_with("WK="));
    ASSERT_EQ(text.find("WK", 1), std::string::npos);
    split += bursts.size() > 1;
    blanks += text.find(' ') != std::string::npos;
    // Blanks are removed first so that one inside the last value can't hide the final byte or
    // disturb the field count.
    const std::string clean = withoutBlanks(text);
    junk += junkBytes.find(clean.back()) != std::string::npos;  // values end in digits
    missing += testing::receiverFields(clean).size() < 9;
  }
  EXPECT_GT(split, 200);
  EXPECT_GT(blanks, 100);
  EXPECT_GT(junk, 50);
  EXPECT_GT(missing, 5);
}

}  // namespace
}  // namespace lotrix::sim
