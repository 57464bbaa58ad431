#include "app/quoted_name.h"

namespace kuwake::app {

std::string_view withoutQuotes(std::string_view name) {
  // A double quote is never a CP932 trail byte: the last byte is the closing quote itself.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    return name.substr(1, name.size() - 2);
  }
  return name;
}

}  // namespace kuwake::app
