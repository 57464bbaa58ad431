/*
 * Checks the console notice for each source form, made of the encoding, the byte-order mark and
 * the line end, and that CP932 with CR LF gives none.
 */
#include "run/form_notice.h"

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace kuwake::run {
namespace {

using services::LineEnd;
using services::SourceForm;
using services::TextEncoding;
using testing::cp932;

TEST(FormNotice, NamesTheFormOfEverySourceButTheClassicOne) {
  const struct {
    SourceForm form;
    // Written in UTF-8 here, but compared in CP932, the encoding formNotice answers in.
    // LineEnd::kCr reads as CR LF in the notice.
    const char* notice;
  } cases[] = {
      {{TextEncoding::kCp932, false, LineEnd::kLf}, "Shift_JIS・LF 改行として変換します"},
      {{TextEncoding::kUtf8, false, LineEnd::kCr}, "UTF-8・CR LF 改行として変換します"},
      {{TextEncoding::kUtf8, false, LineEnd::kLf}, "UTF-8・LF 改行として変換します"},
      {{TextEncoding::kUtf8, true, LineEnd::kCr}, "UTF-8（BOM 付き）・CR LF 改行として変換します"},
      {{TextEncoding::kUtf8, true, LineEnd::kLf}, "UTF-8（BOM 付き）・LF 改行として変換します"},
  };
  for (const auto& c : cases) EXPECT_EQ(formNotice(c.form), cp932(c.notice)) << c.notice;
  EXPECT_EQ(formNotice({TextEncoding::kCp932, false, LineEnd::kCr}), std::nullopt);
}

}  // namespace
}  // namespace kuwake::run
