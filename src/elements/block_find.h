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
//
// The search: find the start marker; find the end marker from the character
// after the start marker (the start marker's own bytes never count for the
// end marker); the block runs from the start marker through the end marker;
// the next start marker is searched from the character after the end marker.
// Markers compare bytes exactly (case-sensitive); any byte passes through.
//
//   THIBlockFind finder({.start = "WK=", .end = "WK", .markers = THIBlockFind::Included});

#include <string>

#include "core/points.h"

namespace lotrix {

class THIBlockFind : NonCopyable {
 public:
  enum Markers { Excluded, Included };
  struct Settings {
    std::string start;
    std::string end;
    Markers markers = Excluded;
  };

  // Throws std::invalid_argument for an empty marker.
  explicit THIBlockFind(Settings settings);

  Input doSearch = input<&THIBlockFind::search>(this);
  Event onSearch;
  Event onEndSearch;
  DataPoint dataText;

 private:
  void search(TData& data);

  const Settings settings_;
};

}  // namespace lotrix
