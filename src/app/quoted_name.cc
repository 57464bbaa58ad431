#include "app/quoted_name.h"

namespace kuwake::app {

services::FileName withoutQuotes(const services::FileName& name) {
  const std::string& bytes = name.bytes();
  // A double quote is never a CP932 trail byte: the last byte is the closing quote itself.
  if (bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"') {
    return name.part(1, bytes.size() - 2);
  }
  return name;
}

}  // namespace kuwake::app
