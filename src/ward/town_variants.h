// Variant spellings of a town line of the conversion table. Records are matched byte for
// byte and never folded, so the table stores the alternative forms of ヶ, 之 and 野 as
// entries of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kuwake::ward {

// The variants of line, in order, 0 to 10 texts: the first ヶ as ケ, が, ガ, ヵ and dropped;
// the first 之 as ノ and の, and dropped unless it ends the line; the first 野 with at
// least two bytes before it as ノ and の. Each family changes only its own character of
// the line as given; occurrences are byte matches at any offset, as findOffset finds them.
[[nodiscard]] std::vector<std::string> foldVariants(std::string_view line);

}  // namespace kuwake::ward
