/*
 * Sorts the names in two passes: the first records which outputs each name that is not a pattern
 * would make, the second looks every name up among them. One pass would not do, as an output may
 * stand before its source in the list.
 */
#include "app/batch_names.h"

#include <map>
#include <string_view>

#include "run/output_names.h"

namespace kuwake::app {
namespace {

bool isPattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

}  // namespace

std::vector<BatchName> sortOutBatchNames(const std::vector<services::FileName>& names) {
  // Each output name of the batch's sources, with the first source that makes it.
  std::map<services::FileName, const services::FileName*> outputs;
  for (const services::FileName& name : names) {
    if (isPattern(name.bytes())) continue;
    run::OutputNames made = run::outputNamesFor(name);
    // The pointers into names hold for the second pass because the vector is not changed in
    // between.
    outputs.try_emplace(std::move(made.converted), &name);
    outputs.try_emplace(std::move(made.rejected), &name);
  }
  std::vector<BatchName> sorted;
  sorted.reserve(names.size());
  for (const services::FileName& name : names) {
    if (isPattern(name.bytes())) {
      sorted.push_back({name, BatchName::Kind::kPattern, {}});
    } else if (const auto output = outputs.find(name); output != outputs.end()) {
      sorted.push_back({name, BatchName::Kind::kOutput, *output->second});
    } else {
      sorted.push_back({name, BatchName::Kind::kSource, {}});
    }
  }
  return sorted;
}

}  // namespace kuwake::app
