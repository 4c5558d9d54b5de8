#pragma once
// Whole-record transfers between the record buffers and a curve data file or the work file.

#include <string>

#include "curvedata/record.h"
#include "platform/files/files.h"

namespace cv {

// Positions to record n and reads it into `buffer`. A record at or past the end transfers
// nothing and leaves the buffer as it was; returns whether a record was transferred.
bool ReadCurveRecord(RecordFile& file, long n, CurveRecord& buffer);
// Same for a record the file must hold: a file that ends before it stops the program with
// run-time error 100 and a detail naming the file and `what` the record was read for.
void ReadRequiredRecord(RecordFile& file, long n, CurveRecord& buffer, const std::string& what);
// Positions to record n and writes `buffer` there; past the end the file grows.
void WriteCurveRecord(RecordFile& file, long n, const CurveRecord& buffer);
// Same for `count` records from n on, in one piece.
void WriteCurveRecords(RecordFile& file, long n, const CurveRecord* records, int count);

// Stops with run-time error 201 and a detail naming the file, the chart and the field.
[[noreturn]] void CurveFileFault(const RecordFile& file, int chart, const std::string& field);

}  // namespace cv
