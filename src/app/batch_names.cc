#include "app/batch_names.h"

#include <string_view>
#include <unordered_map>

#include "run/output_names.h"

namespace kuwake::app {
namespace {

bool isPattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

}  // namespace

std::vector<BatchName> sortOutBatchNames(const std::vector<std::string>& names) {
  // Each output name of the batch's sources, with the first source that makes it.
  std::unordered_map<std::string, std::string_view> outputs;
  for (const std::string& name : names) {
    if (isPattern(name)) continue;
    run::OutputNames made = run::outputNamesFor(name);
    outputs.try_emplace(std::move(made.converted), name);
    outputs.try_emplace(std::move(made.rejected), name);
  }
  std::vector<BatchName> sorted;
  sorted.reserve(names.size());
  for (const std::string& name : names) {
    if (isPattern(name)) {
      sorted.push_back({name, BatchName::Kind::kPattern, {}});
    } else if (const auto output = outputs.find(name); output != outputs.end()) {
      sorted.push_back({name, BatchName::Kind::kOutput, std::string(output->second)});
    } else {
      sorted.push_back({name, BatchName::Kind::kSource, {}});
    }
  }
  return sorted;
}

}  // namespace kuwake::app
