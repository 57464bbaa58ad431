#include "app/table_choice.h"

#include "run/conversion_table_file.h"
#include "services/files/text_file.h"
#include "services/location.h"

namespace kuwake::app {

TableFile batchTable(const std::optional<services::FileName>& named,
                     services::Console& console) {
  if (named) return *named;
  // A name here that cannot be looked up is a failure of loading the table.
  const services::LocationStep step(services::Location::kLoadConversionTable);
  const services::FileName here(run::kConversionTableFileName);
  if (std::optional<services::FileName> found = services::existingFile(here)) return *found;
  std::optional<services::InstalledFile> installed =
      services::InstalledFile::find(run::kConversionTableFileName);
  // Without one anywhere, the current folder's name is the one the report says is missing.
  if (!installed) return here;
  console.print("カレントフォルダに変換テーブルがないので、次のテーブルを使います: ");
  console.printShown(installed->shownName());
  console.printLine("");
  return std::move(*installed);
}

services::ReportNote missingTableNote(const services::Failure& failure) {
  if (failure.code() != services::error::kNotFound ||
      failure.location() != services::Location::kLoadConversionTable) {
    return {};
  }
  return [](services::Console& console) {
    if (const std::optional<services::InstalledFile> installed =
            services::InstalledFile::find(run::kConversionTableFileName)) {
      console.print("全町名入りの変換テーブル: ");
      console.printShown(installed->shownName());
      console.printLine("");
    }
    console.print("カレントフォルダに 変換テーブル.DAT を置くか、一括変換では --table で指定してください。");
  };
}

}  // namespace kuwake::app
