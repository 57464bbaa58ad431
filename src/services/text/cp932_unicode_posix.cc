#include <iconv.h>

#include "services/text/cp932_unicode.h"

namespace kuwake::services {

std::optional<std::string> decodeCp932(std::string_view cp932) {
  // One descriptor for the process: the tables are made from some eleven thousand calls.
  static const iconv_t handle = iconv_open("UTF-8", "CP932");
  if (handle == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(cp932.size() * 3, '\0');
  char* src = const_cast<char*>(cp932.data());
  std::size_t srcLeft = cp932.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  if (iconv(handle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace kuwake::services
