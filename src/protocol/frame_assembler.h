#pragma once
// TClassMultiElementEx_2509340, the frame assembler: cuts the controller's
// stream into records. The main container holds it in a THIMultiElementEx.
//
//   in(0)   kChunkIn       a chunk of the stream (string, possibly empty):
//                          the serial port's read event. Runs to completion,
//                          records and all, before it returns. Chunks must
//                          come one at a time (the caller serialises them);
//                          any thread may deliver them.
//   in(1)   kResetIn       reset: the pending text becomes empty. Fired before
//                          the first read of a connection, so a new stream
//                          never continues an old one.
//   out(0)  kRecordOut     one record text per complete record, in stream
//                          order: the stream from a "WK=" up to the next
//                          "WK", blanks (0x20 only) removed and the closing
//                          "WK" replaced by "END".
//   out(1)  kProcessedOut  no value: after each record, and once more after
//                          each chunk, empty chunks included.
//
// Framing: only "WK=" starts a record (case-sensitive), and the first "WK"
// after it ends the record, also when it stands inside a value. In a healthy
// stream that closing "WK" opens the next record, so the search for the next
// record begins at it. The pending text keeps the stream from there on, less
// what can no longer begin a record: it holds a started record (from its
// "WK=") or at most the two bytes that may begin one, bounded to the newest
// kPendingLimit bytes, so a started record that fits is kept whole. A record
// that would not fit while it waits for its closing marker under some
// chunking -- more than kPendingLimit bytes before the last byte of that
// marker -- is dropped in every chunking, so the records never depend on
// where the chunks end.
//
// The network, per chunk K:
//   joiner (pending text + K: the joined text J) -> after-join hub
//     0: pending-text memory (store J)
//     1: after-store hub
//          0: joined-length meter (|J|)
//          1: scan memory (store J) -> record finder over J
//               each record block -> per-record hub
//                 0: blank remover -> marker cutter -> suffix adder -> out(0)
//                 1: processed-event source -> out(1)
//               end of search -> end-of-search hub
//                 0: length subtractor (|J| - bytes the finder is done with)
//                    -> tail copier (that many last bytes of J)
//                    -> bounder (the last kPendingLimit of them)
//                    -> tail hub: 0 pending-text clear, 1 pending-text store
//                 1: processed-event source -> out(1)
// The pending text is set once per chunk, so a chunk holding many records
// costs time linear in its length.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "elements/block_find.h"
#include "elements/copy.h"
#include "elements/delete.h"
#include "elements/format_str.h"
#include "elements/length.h"
#include "elements/math.h"
#include "elements/memory.h"
#include "elements/replace.h"
#include "elements/str_cat.h"
#include "protocol/telemetry_field.h"

#ifndef LOTRIX_PENDING_LIMIT
#define LOTRIX_PENDING_LIMIT 4096
#endif

namespace lotrix {

class TClassMultiElementEx_2509340 : public TClassMultiBase {
 public:
  // 4096 as designed. A fuzzing build sets it small (LOTRIX_PENDING_LIMIT),
  // so that short inputs reach the drop past the bound.
  static constexpr std::size_t kPendingLimit = LOTRIX_PENDING_LIMIT;

  TClassMultiElementEx_2509340();

  enum Inputs : std::size_t { kChunkIn, kResetIn, kInputCount };
  enum Outputs : std::size_t { kRecordOut, kProcessedOut, kOutputCount };
  enum DataPoints : std::size_t { kDataCount };
  static_assert(kInputCount == 2 && kOutputCount == 2 && kDataCount == 0);

  THIEditMultiEx edit{kInputCount, kOutputCount, kDataCount};

  // The pending text as it stands between chunks, for diagnostics and tests.
  std::string pendingText() const;

 private:
  THIFormatStr joiner_{2, "%1%2"};
  THIHub afterJoinHub_{2};
  THIMemory pendingText_;
  THIHub afterStoreHub_{2};
  THILength joinedLengthMeter_;
  THIMemory scanMemory_;
  THIBlockFind recordFinder_{{.start = "WK=",
                              .end = "WK",
                              .markers = THIBlockFind::Included,
                              .resume = THIBlockFind::AtEnd,
                              .maxBlock = kPendingLimit + 1}};
  THIHub perRecordHub_{2};
  THIReplace blankRemover_{{.from = " ", .to = ""}};
  THIDelete markerCutter_{{.position = 0, .count = 3}};
  THIStrCat suffixAdder_{std::string(kRecordEnd)};
  THIHub endOfSearchHub_{2};
  THIMath lengthSubtractor_{{.operation = THIMath::Subtract, .result = THIMath::Integer}};
  THICopy tailCopier_{{.position = 1}};
  THICopy bounder_{{.position = 1, .count = static_cast<std::int32_t>(kPendingLimit)}};
  THIHub tailHub_{2};
  THIDoData processedEventSource_{TData()};  // no value
};

using FrameAssembler = TClassMultiElementEx_2509340;

}  // namespace lotrix
