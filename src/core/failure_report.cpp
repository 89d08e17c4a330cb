#include "core/failure_report.h"

namespace lotrix {

TData FailureReport::toData() const {
  TData data(connection);
  data.append(TData(line));
  data.append(TData(headline));
  return data;
}

std::optional<FailureReport> FailureReport::fromData(const TData& data) {
  const TData* line = data.nextPart();
  const TData* headline = line ? line->nextPart() : nullptr;
  if (data.kind() != kInt || !headline || line->kind() != kStr || headline->kind() != kStr) return std::nullopt;
  return FailureReport{data.idata, line->sdata, headline->sdata};
}

}  // namespace lotrix
