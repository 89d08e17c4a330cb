#pragma once
// The station's name of --station NAME, which goes into every file name of
// the run log (lotrix-<station>-YYYYMMDD-HHMMSS.csv) and into the folder
// index's station column. A name is refused when a file name on Linux or
// Windows cannot hold it: empty, a character Windows keeps out of names
// (< > : " / \ | ? *) or a control character, or too long for the longest
// name made from it.
//
//   in:  the name as UTF-8
//   out: why it is refused, in English (one line for stderr, after the
//        option's name); empty when fine

#include <cstddef>
#include <string>
#include <string_view>

namespace lotrix {

// The longest name made from a station's: the temporary picture of a run
// that continues, ".lotrix-<station>-YYYYMMDD-HHMMSS-continues-YYYYMMDD-HHMMSS.png.part",
// within the 255 bytes a name may take (Linux counts bytes, Windows UTF-16
// units, never more than UTF-8's bytes).
inline constexpr std::size_t kMaxStationBytes = 255 - 59;

std::string stationNameError(std::string_view name);

}  // namespace lotrix
