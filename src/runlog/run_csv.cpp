/*
 * Builds the text rows of a run's CSV: a row starts with the wall time and the elapsed seconds
 * from stamp(), goes on with the decoder's columns and ends with the missing column. Header,
 * record row and gap row must keep the same number of commas.
 */
#include "runlog/run_csv.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <charconv>

#include "protocol/record_csv.h"

namespace lotrix {
namespace {

// Three decimals and a point whatever the locale.
std::string seconds(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value,
                                          std::chars_format::fixed, 3);
  // A value too long for the 64 characters makes to_chars() fail, and the cell then reads 0.000.
  return error == std::errc() ? std::string(text, end) : std::string("0.000");
}

std::string stamp(std::chrono::system_clock::time_point framed,
                  std::chrono::steady_clock::time_point steady,
                  std::chrono::steady_clock::time_point start) {
  // Elapsed time comes from the steady clock, so setting the system clock during a run does not
  // distort it.
  return runCsvTime(framed) + ',' + seconds(std::chrono::duration<double>(steady - start).count()) + ',';
}

// The decoded columns of lotrix-decode --csv, without their line end.
std::string decodedColumns(const DecodedRecord& record) {
  // Asked for with a line feed, the row ends in a single character, which one pop_back() removes.
  std::string row = csvRow(record, CsvLineEnd::LineFeed);
  row.pop_back();
  return row;
}

}  // namespace

std::string runCsvTime(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms.count());
  const int offset = local.offsetFromUtc() / 60;
  // The sign is written apart, so that hours and minutes divide a positive number: -210 minutes
  // becomes -03:30.
  const int magnitude = offset < 0 ? -offset : offset;
  const QString zone = QStringLiteral("%1%2:%3")
                           .arg(QLatin1Char(offset < 0 ? '-' : '+'))
                           .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                           .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
  return (local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + zone).toStdString();
}

std::string runCsvHeader() {
  std::string header = csvHeader(CsvLineEnd::LineFeed);
  header.pop_back();
  return "time,elapsed_s," + header + ",missing\r\n";
}

std::string runCsvRow(const RunLogRecord& record, std::chrono::steady_clock::time_point start) {
  return stamp(record.framed, record.steady, start) + decodedColumns(record.record) + ",\r\n";
}

std::string runCsvGapRow(const RunGap& gap, std::chrono::steady_clock::time_point start) {
  // As many commas as the decoded header has, which makes every decoded cell of a gap's row empty;
  // counted once and kept.
  static const std::string empty = [] {
    const std::string header = csvHeader(CsvLineEnd::LineFeed);
    return std::string(static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')), ',');
  }();
  return stamp(gap.framed, gap.steady, start) + empty + ',' + std::to_string(gap.count) + "\r\n";
}

}  // namespace lotrix
