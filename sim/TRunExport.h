#pragma once

#include <functional>
#include <iosfwd>
#include <string>

class TRun;

// The run's data as tab-separated text that pastes into a spreadsheet:
//   distribution<TAB><the list's text>
//   <parameter key><TAB><value>      one line per parameter the kind uses
//   seed<TAB><the state the run started from>
//   observations<TAB><m>
//   [note<TAB><why the values are left out>]
//   <empty line>
//   iteration<TAB><statistic>[<TAB><statistic>_first_<M2>]<TAB>x1<TAB>...<TAB>xm
//   one line per iteration 1 .. lastIteration
// where <statistic> is the run's statistic's key ("mean", "median", ...) and
// the second column, the statistic of the first M2 values, is there only
// when the run compares sample sizes. An infinite or undefined statistic (t
// of a sample without spread) is an empty cell.
// Every number is the shortest text that reads back to the same double, with
// `separator` as the decimal separator.

// Writes the text above for iterations 1 .. lastIteration of `run`, rows drawn
// again from their start states. With withValues false the lines hold the
// iteration and mean only, the header says so in a note line and reads
// "iteration<TAB>mean" (or the statistic's columns). `progress(k)` is called after each iteration line; when
// it returns false writing stops and false is returned. Requires
// 0 <= lastIteration <= run.Generated() and the rows' means tallied
// (lastIteration <= run.CurrentIter()).
bool WriteRunData(std::ostream& out, const TRun& run, const std::string& distribution, char separator,
                  int lastIteration, bool withValues = true,
                  const std::function<bool(int)>& progress = {});

// The text above in two parts, for writing it a piece at a time: the lines
// up to the column names, then the lines of iterations first .. last (with
// `progress` as above). WriteRunData is the head and rows 1 .. lastIteration.
void WriteRunDataHead(std::ostream& out, const TRun& run, const std::string& distribution, char separator,
                      bool withValues);
bool WriteRunDataRows(std::ostream& out, const TRun& run, char separator, int first, int last, bool withValues,
                      const std::function<bool(int)>& progress = {});

// The length in bytes of that text with values, estimated from above, so a
// caller can decide before writing whether it fits the clipboard.
size_t RunDataSizeBound(const TRun& run, int lastIteration);
