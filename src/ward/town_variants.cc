#include "ward/town_variants.h"

#include <initializer_list>
#include <utility>

#include "services/text/byte_text.h"

namespace kuwake::ward {
namespace {

constexpr std::string_view kSmallKe = "\x83\x96";        // ヶ
constexpr std::string_view kKatakanaKe = "\x83\x50";     // ケ
constexpr std::string_view kHiraganaGa = "\x82\xAA";     // が
constexpr std::string_view kKatakanaGa = "\x83\x4B";     // ガ
constexpr std::string_view kSmallKa = "\x83\x95";        // ヵ
constexpr std::string_view kKore = "\x94\x56";           // 之
constexpr std::string_view kField = "\x96\xEC";          // 野
constexpr std::string_view kKatakanaNo = "\x83\x6D";     // ノ
constexpr std::string_view kHiraganaNo = "\x82\xCC";     // の
constexpr std::string_view kDropped = "";

// Adds head + replacement + tail for each replacement of the two-byte character at offset
// of line: head is the bytes before it, tail the bytes after it.
void addVariants(std::vector<std::string>& variants, std::string_view line, std::size_t offset,
                 std::initializer_list<std::string_view> replacements) {
  const std::string_view head = line.substr(0, offset);
  const std::string_view tail = line.substr(offset + 2);
  for (const std::string_view replacement : replacements) {
    std::string variant;
    variant.reserve(head.size() + replacement.size() + tail.size());
    variant.append(head).append(replacement).append(tail);
    variants.push_back(std::move(variant));
  }
}

}  // namespace

std::vector<std::string> foldVariants(std::string_view line) {
  std::vector<std::string> variants;
  using services::findOffset;
  using services::kNotFound;
  if (const std::size_t at = findOffset(line, kSmallKe); at != kNotFound) {
    addVariants(variants, line, at, {kKatakanaKe, kHiraganaGa, kKatakanaGa, kSmallKa, kDropped});
  }
  if (const std::size_t at = findOffset(line, kKore); at != kNotFound) {
    addVariants(variants, line, at, {kKatakanaNo, kHiraganaNo});
    // Only a 之 inside the line has a dropped form: 北之町 gives 北町, 北之 gives no 北.
    if (at + 2 != line.size()) addVariants(variants, line, at, {kDropped});
  }
  if (const std::size_t at = findOffset(line, kField); at != kNotFound && at >= 2) {
    addVariants(variants, line, at, {kKatakanaNo, kHiraganaNo});
  }
  return variants;
}

}  // namespace kuwake::ward
