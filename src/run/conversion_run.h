// ConversionRun: converts one source file record by record into its "_NEW" copy, puts the
// records that name the city but were not converted into the "_x" file, shows progress,
// and appends the block of running totals to the report. Sources in CP932 or UTF-8, with
// CR (LF) or LF line ends, give outputs in their own form; a UTF-16 source is refused
// before anything is written. Any failure ends the program.
#pragma once

#include <string_view>

#include "run/output_names.h"
#include "run/run_counters.h"
#include "services/console/console.h"
#include "services/files/text_file.h"
#include "services/location.h"
#include "ward/record_analysis.h"

namespace kuwake::run {

class ConversionRun {
 public:
  // refusals: where a refused source is said (the console of the dialogue, standard error
  // of a batch).
  ConversionRun(services::Console& console, services::Console& refusals,
                const ward::RecordAnalysis& analysis);

  // False when the source is UTF-16 and so left alone: no outputs, no report block. The
  // outputs take no permission bit the source lacks.
  // REQUIRES: sourceName names an existing file.
  bool convert(const services::FileName& sourceName, services::OutputFile& report,
               RunCounters& counters);

 private:
  // Out of line, as the steps around the record loop are: the loop is where the time goes,
  // and the compiler builds it best when the function around it is small.
  // The reject file is closed before the converted file (destroyed first, too): its name is
  // safe from other runs only while the converted file is held (openOutputs).
  struct RunOutputs {
    services::OutputFile converted;
    services::OutputFile rejected;
  };

  [[gnu::noinline]] void refuse(std::string_view sourceName);
  [[gnu::noinline]] void showStart(std::string_view sourceName, const services::SourceForm& form);
  // Replaces the two outputs with new files of the source's form.
  [[nodiscard]] static RunOutputs openOutputs(const OutputNames& names,
                                              const services::SourceForm& form,
                                              const services::InputFile& source,
                                              services::LocationStep& step);
  // The record loop: converts the source's records into the outputs until its end, or
  // until the source shows that it is not in the encoding it was taken for; whether any
  // record went to the reject file.
  bool convertRecords(services::InputFile& source, services::TextEncoding encoding,
                      RunOutputs& outputs, RunCounters& counters);
  // convertRecords for a source in kEncoding, CP932 or UTF-8.
  template <services::TextEncoding kEncoding>
  bool convertRecordsIn(services::InputFile& source, RunOutputs& outputs, RunCounters& counters);

  services::Console& console_;
  services::Console& refusals_;
  const ward::RecordAnalysis& analysis_;
};

}  // namespace kuwake::run
