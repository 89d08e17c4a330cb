/*
 * Builds the new text in one left-to-right pass, copying the stretches between matches from the
 * old one.
 */
#include "elements/replace.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "elements/read_text.h"

namespace lotrix {

THIReplace::THIReplace(Settings settings) : settings_(std::move(settings)) {
  // An empty from would match at done without moving it on, so replace() would loop forever.
  if (settings_.from.empty()) throw std::invalid_argument("nothing to replace");
}

void THIReplace::replace(TData& data) {
  SharedText text = detail::takeText(data);
  const std::string_view from(settings_.from);
  // Views text's bytes, so text is reassigned only after the last append.
  const std::string_view all = text.view();
  std::size_t hit = all.find(from);
  // A text without `from` passes on as it is, sharing its bytes.
  if (hit != std::string_view::npos) {
    std::string out;
    out.reserve(all.size());
    std::size_t done = 0;
    while (hit != std::string_view::npos) {
      out.append(all.substr(done, hit - done));
      out.append(settings_.to);
      // Resumes behind the match: "aa" to "b" turns "aaa" into "ba".
      done = hit + from.size();
      hit = all.find(from, done);
    }
    out.append(all.substr(done));
    text = SharedText(std::move(out));
  }
  data = TData(std::move(text));
  onResult.forward(data);
}

}  // namespace lotrix
