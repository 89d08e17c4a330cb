/*
 * Packs a report into a four-part value and unpacks it again, refusing a value of another shape.
 */
#include "core/failure_report.h"

namespace lotrix {

TData FailureReport::toData() const {
  TData data(connection);
  data.append(TData(line));
  data.append(TData(headline));
  data.append(TData(detail));
  return data;
}

std::optional<FailureReport> FailureReport::fromData(const TData& data) {
  const TData* line = data.nextPart();
  const TData* headline = line ? line->nextPart() : nullptr;
  const TData* detail = headline ? headline->nextPart() : nullptr;
  // A non-null detail implies that line and headline exist too; parts after the fourth are not
  // looked at.
  if (data.kind() != kInt || !detail) return std::nullopt;
  for (const TData* text : {line, headline, detail}) {
    if (text->kind() != kStr) return std::nullopt;
  }
  return FailureReport{data.idata, line->sdata, headline->sdata, detail->sdata};
}

}  // namespace lotrix
