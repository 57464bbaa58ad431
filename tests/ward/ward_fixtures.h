// Helpers for the ward tests: conversion tables loaded from real files in a fresh folder,
// the error code of a failure, and the occurrence loop of the conversion run.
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

// The bytes of a table file: each UTF-8 line in CP932, followed by CR LF.
[[nodiscard]] std::string tableFileBytes(std::initializer_list<std::string_view> utf8Lines);

// Writes fileBytes as "変換テーブル.DAT" into a fresh folder and loads it from there.
[[nodiscard]] ConversionTable loadTableFrom(std::string_view fileBytes);

// The code of the Failure that action raises, 0 when it raises none.
[[nodiscard]] int failureCode(const std::function<void()>& action);

struct Conversion {
  std::string record;
  bool recordConverted = false;
  std::vector<std::size_t> resumePositions;  // one per occurrence analysed
};

// Analyses every occurrence of 堺市 in record as the conversion run does: search from byte
// 1, and after each call again from resumePosition + 1.
[[nodiscard]] Conversion convertRecord(const RecordAnalysis& analysis, std::string record);

}  // namespace kuwake::ward
