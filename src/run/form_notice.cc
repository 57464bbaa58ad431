/*
 * Builds the console sentences by joining fixed fragments in reading order; nothing is printed
 * here, the caller gets the text.
 */
#include "run/form_notice.h"

namespace kuwake::run {

std::optional<std::string> formNotice(const services::SourceForm& form) {
  if (form.isClassic()) return std::nullopt;
  // A two-way choice: every encoding other than kUtf8 is called Shift_JIS, so UTF-16 has to be
  // turned away before this call.
  std::string notice = form.encoding == services::TextEncoding::kUtf8 ? "UTF-8" : "Shift_JIS";
  if (form.byteOrderMark) notice += "（BOM 付き）";
  notice += form.lineEnd == services::LineEnd::kLf ? "・LF 改行" : "・CR LF 改行";
  return notice + "として変換します";
}

std::string restartNotice(const services::SourceForm& form) {
  return std::string("途中に UTF-8 でないバイトがあったので、最初から Shift_JIS") +
         (form.lineEnd == services::LineEnd::kLf ? "・LF 改行" : "・CR LF 改行") +
         "として変換し直します";
}

std::string utf16Refusal(std::string_view sourceName) {
  return std::string(sourceName) +
         " は UTF-16 のファイルなので変換しません。UTF-8 か Shift_JIS で保存し直してください。";
}

}  // namespace kuwake::run
