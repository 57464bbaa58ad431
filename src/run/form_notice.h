// What the console says about a source that is not CP932 with CR or CR LF line ends: the
// form it is converted in, or, for UTF-16, why it is not converted. CP932 texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/text/source_form.h"

namespace kuwake::run {

// The line shown before the progress line, such as "UTF-8・LF 改行として変換します";
// none for CP932 with CR or CR LF line ends, the form the console says nothing about.
// REQUIRES: form.encoding is not UTF-16.
[[nodiscard]] std::optional<std::string> formNotice(const services::SourceForm& form);

// The line shown when a source taken for UTF-8 by its start turns out not to be UTF-8 further
// on, and is converted again from its start in form, its CP932 form.
[[nodiscard]] std::string restartNotice(const services::SourceForm& form);

// The line that tells why a UTF-16 source is left alone, with what to do instead.
[[nodiscard]] std::string utf16Refusal(std::string_view sourceName);

}  // namespace kuwake::run
