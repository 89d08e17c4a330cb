#pragma once
// THIBlockFind: cuts the blocks that lie between a start marker and an end
// marker out of a text.
//
//   doSearch     runs one search over the text: dataText's answer, else the
//                incoming value.
//   onSearch     fired for each block found, in text order, with the block
//                (string) -- the markers included or excluded per settings.
//   onEndSearch  fired once when the search has ended, with no value, whether
//                or not a block was found.
//   dataText     where the text is read from (optional).
//   getConsumed  how many leading bytes of its text the last search is done
//                with (integer): no block still to come can begin in them,
//                however the text goes on. That is up to the start marker of
//                a block begun but not ended; else up to the last
//                (start marker's size - 1) bytes, which may begin one, but
//                never short of where the search resumed after its last
//                block. While a block is being fired: where the search will
//                resume after it.
//
// The search: find the start marker; find the end marker from the character
// after the start marker (the start marker's own bytes never count for the
// end marker); the block runs from the start marker through the end marker;
// the next start marker is searched from the character after the end marker,
// or, with `resume = AtEnd`, from the end marker's first byte (for formats in
// which the end marker opens the next block). Markers compare bytes exactly
// (case-sensitive); any byte passes through.
//
// With `maxBlock` set, a block longer than that many bytes (start marker
// through end marker) is passed over: it is not fired, and the search goes on
// after it as after any other block.
//
//   THIBlockFind finder({.start = "WK=", .end = "WK", .markers = THIBlockFind::Included});

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/points.h"

namespace lotrix {

class THIBlockFind : NonCopyable {
 public:
  enum Markers { Excluded, Included };
  enum Resume { AfterEnd, AtEnd };
  struct Settings {
    std::string start;
    std::string end;
    Markers markers = Excluded;
    Resume resume = AfterEnd;
    std::size_t maxBlock = 0;  // 0: no limit
  };

  // Throws std::invalid_argument for an empty marker.
  explicit THIBlockFind(Settings settings);

  Input doSearch = input<&THIBlockFind::search>(this, "doSearch");
  Event onSearch{"onSearch"};
  Event onEndSearch{"onEndSearch"};
  DataPoint dataText{"dataText"};
  DataSource getConsumed = source<&THIBlockFind::consumed>(this, "getConsumed");

 private:
  void search(TData& data);
  void consumed(TData& out) const { out = TData(consumed_); }

  const Settings settings_;
  std::int32_t consumed_ = 0;
};

}  // namespace lotrix
