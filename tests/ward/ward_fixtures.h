// Helpers for the ward tests: conversion tables built from UTF-8 lines, the error code of
// a failure, and a record's conversion with the resume offset of each analysis.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ward/conversion_table.h"
#include "ward/record_analysis.h"

namespace kuwake::ward {

// A table of the given lines of a table file, each UTF-8 line in CP932.
[[nodiscard]] ConversionTable tableOf(std::initializer_list<std::string_view> utf8Lines);

// The code of the Failure that action raises, 0 when it raises none.
[[nodiscard]] int failureCode(const std::function<void()>& action);

struct Conversion {
  std::string record;
  bool recordConverted = false;
  std::vector<std::size_t> resumeOffsets;  // one per occurrence analysed
};

// The record as the analysis converts it, and where the search resumed after each of its
// occurrences: stepped one analysis at a time, and checked against convertRecord.
[[nodiscard]] Conversion convertRecord(const RecordAnalysis& analysis, std::string record);

}  // namespace kuwake::ward
