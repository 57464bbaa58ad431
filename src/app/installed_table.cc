#include "app/installed_table.h"

#include "run/conversion_table_file.h"
#include "services/files/text_file.h"
#include "services/location.h"

namespace kuwake::app {

std::string installedTableNote(const services::Failure& failure) {
  if (failure.code() != services::error::kNotFound ||
      failure.location() != services::Location::kLoadConversionTable) {
    return {};
  }
  // The folder comes from the build as a literal, which the compiler turns into CP932 like
  // every text of the program.
  const std::string installed =
      std::string(KUWAKE_DATA_DIR "/") + std::string(run::kConversionTableFileName);
  if (!services::fileExists(installed)) return {};
  return "全町名入りの変換テーブル: " + installed;
}

}  // namespace kuwake::app
