/*
 * Builds the frame assembler by linking small elements, so nearly all its behaviour lies in the
 * order of the links. A chunk event runs through joining, scanning and tail keeping in one nested
 * call, while elements fetch further values through their data links when they need them. The
 * pending text is the state that joins one chunk to the next.
 */
#include "protocol/frame_assembler.h"

namespace lotrix {

TClassMultiElementEx_2509340::TClassMultiElementEx_2509340() : TClassMultiBase(edit) {
  nameElements({{joiner_, "joiner_"},
                {afterJoinHub_, "afterJoinHub_"},
                {pendingText_, "pendingText_"},
                {afterStoreHub_, "afterStoreHub_"},
                {joinedLengthMeter_, "joinedLengthMeter_"},
                {scanMemory_, "scanMemory_"},
                {recordFinder_, "recordFinder_"},
                {perRecordHub_, "perRecordHub_"},
                {blankRemover_, "blankRemover_"},
                {markerCutter_, "markerCutter_"},
                {suffixAdder_, "suffixAdder_"},
                {endOfSearchHub_, "endOfSearchHub_"},
                {lengthSubtractor_, "lengthSubtractor_"},
                {tailCopier_, "tailCopier_"},
                {bounder_, "bounder_"},
                {tailHub_, "tailHub_"},
                {processedEventSource_, "processedEventSource_"}});
  // Left unlinked by design: the joined chunk, the lengths' and the tail's
  // texts come with the event; the memory's and the meter's events are not
  // used; the fixed settings have no override.
  markOptional(joiner_.dataArg(2), pendingText_.onStore, joinedLengthMeter_.onResult,
               joinedLengthMeter_.dataText, suffixAdder_.dataSecond, tailCopier_.dataCount,
               bounder_.dataText, bounder_.dataCount, processedEventSource_.dataData);

  connect(edit.in(kChunkIn), joiner_.doFormat);
  connect(edit.in(kResetIn), pendingText_.doClear);
  connect(joiner_.dataArg(1), pendingText_.getValue);
  connect(joiner_.onResult, afterJoinHub_.doEvent);
  connect(afterJoinHub_.out(0), pendingText_.doStore);
  // The length is measured before the scan starts, because the subtractor fetches it when the
  // search ends, still inside the scan memory's store event.
  connect(afterJoinHub_.out(1), afterStoreHub_.doEvent);
  connect(afterStoreHub_.out(0), joinedLengthMeter_.doLength);
  connect(afterStoreHub_.out(1), scanMemory_.doStore);
  connect(scanMemory_.onStore, recordFinder_.doSearch);
  connect(recordFinder_.dataText, joiner_.getResult);
  connect(recordFinder_.onSearch, perRecordHub_.doEvent);
  connect(recordFinder_.onEndSearch, endOfSearchHub_.doEvent);
  connect(perRecordHub_.out(0), blankRemover_.doReplace);
  // Fires after the record has left through kRecordOut. The pending text is still the whole joined
  // text at this point, as the tail replaces it only at the end of the search.
  connect(perRecordHub_.out(1), processedEventSource_.doData);
  connect(blankRemover_.onResult, markerCutter_.doDelete);
  connect(markerCutter_.onResult, suffixAdder_.doStrCat);
  connect(suffixAdder_.onResult, edit.out(kRecordOut));
  // For the joined text "WK=12 3WK=4" of 11 bytes, the finder is done with the 7 bytes before the
  // second "WK", so the last 4, "WK=4", are kept. This branch comes first so that the pending text
  // is settled when the chunk's closing event goes out.
  connect(endOfSearchHub_.out(0), lengthSubtractor_.doOperation);
  connect(endOfSearchHub_.out(1), processedEventSource_.doData);
  connect(lengthSubtractor_.dataOperand1, joinedLengthMeter_.getResult);
  connect(lengthSubtractor_.dataOperand2, recordFinder_.getConsumed);
  connect(lengthSubtractor_.onResult, tailCopier_.doCopy);
  connect(tailCopier_.dataText, scanMemory_.getValue);
  connect(tailCopier_.onResult, bounder_.doCopy);
  connect(bounder_.onResult, tailHub_.doEvent);
  // Clear must come before store; the other way round the tail would be lost, and with it any
  // record split between chunks.
  connect(tailHub_.out(0), pendingText_.doClear);
  connect(tailHub_.out(1), pendingText_.doStore);
  connect(processedEventSource_.onEventData, edit.out(kProcessedOut));
}

// Reads the same source that the joiner takes its first argument from, so between chunks it shows
// what the next chunk will be appended to.
std::string TClassMultiElementEx_2509340::pendingText() const {
  const DataSource& from = pendingText_.getValue;
  TData value;
  from.getter(from.target, value, from.index);
  return value.toStr();
}

}  // namespace lotrix
