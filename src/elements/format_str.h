#pragma once
// THIFormatStr: fills the placeholders %1..%N of a mask with N arguments.
//
//   doFormat     reads the arguments 1..N in order -- each one dataArg(n)'s
//                answer, else the incoming value (which only the first
//                argument without an answer receives; later ones get the
//                next part of a multi-value or the empty text) -- and fires
//                onResult with the filled mask (string), by forwarding.
//   onResult     the filled mask.
//   getResult    the last filled mask (the empty text before the first).
//   dataArg(n)   argument n, 1-based as in the mask; n outside 1..N throws
//                std::out_of_range.
//
// One pass over the mask: "%n" (n in 1..N) is replaced by argument n, whose
// bytes are inserted verbatim and never scanned again, so NUL, 0x01 and "%2"
// inside an argument come out unchanged. "%%" gives one "%". The digits after
// "%" are read as the longest prefix naming an argument ("%12" with N = 2 is
// argument 1 followed by "2"); a "%" that names no argument ("%0", "%x", a
// "%" at the end) is copied as it stands.
//
//   THIFormatStr joiner(2, "%1%2");

#include <cstddef>
#include <string>
#include <vector>

#include "core/build_site.h"
#include "core/points.h"

namespace lotrix {

class THIFormatStr : NonCopyable {
 public:
  THIFormatStr(std::size_t arguments, std::string mask);

  Input doFormat = input<&THIFormatStr::format>(this, "doFormat");
  Event onResult{"onResult"};
  DataPoint& dataArg(std::size_t n, BuildSite where = BuildSite::current());
  DataSource getResult = source<&THIFormatStr::result>(this, "getResult");

 private:
  void format(TData& data);
  void result(TData& out) const { out = TData(result_); }

  const std::string mask_;
  std::vector<DataPoint> args_;
  SharedText result_;
};

}  // namespace lotrix
