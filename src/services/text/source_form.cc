/*
 * Works out a text file's encoding and line end from its bytes, fed in order from the start. While
 * the form is open, feed adds to the saved first bytes, the CR and LF flags and the UTF-8 check;
 * wantsMore tells from these whether more could change the answer, and form turns them into a
 * SourceForm.
 */
#include "services/text/source_form.h"

#include <algorithm>

namespace kuwake::services {
namespace {

bool hasUtf16Mark(std::string_view start) {
  return start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF";
}

}  // namespace

bool FormRecognition::feed(std::string_view bytes) {
  if (!wantsMore()) return false;
  // Goes on at the first free place of start_, so a mark split between pieces is still found:
  // after a piece of 2 bytes, the next one's first byte lands in start_[2].
  for (std::size_t k = seen_; k < sizeof start_ && k - seen_ < bytes.size(); ++k) {
    start_[k] = bytes[k - seen_];
  }
  if (seen_ < kFormSampleBytes) {
    const std::string_view sample = bytes.substr(0, kFormSampleBytes - seen_);
    sampleHasCr_ = sampleHasCr_ || sample.find('\r') != std::string_view::npos;
    sampleHasLf_ = sampleHasLf_ || sample.find('\n') != std::string_view::npos;
  }
  seen_ += bytes.size();
  utf8_.feed(bytes);
  return wantsMore();
}

std::string_view FormRecognition::start() const {
  return std::string_view(start_, std::min(seen_, sizeof start_));
}

bool FormRecognition::wantsMore() const {
  if (hasUtf16Mark(start())) return false;
  // Only a CR settles the line end early: after an LF, a CR may still come within the sample and
  // rule out kLf.
  const bool lineEndOpen = seen_ < kFormSampleBytes && !sampleHasCr_;
  // With the UTF-8 byte-order mark the encoding is settled; without it only the whole file
  // can show UTF-8, and the first byte that is not shows CP932.
  const bool encodingOpen = start() != kUtf8ByteOrderMark && !utf8_.failed();
  return lineEndOpen || encodingOpen;
}

SourceForm FormRecognition::form(Extent extent) const {
  SourceForm form;
  if (hasUtf16Mark(start())) {
    form.encoding = TextEncoding::kUtf16;
    form.byteOrderMark = true;
    return form;
  }
  if (start() == kUtf8ByteOrderMark) {
    form.encoding = TextEncoding::kUtf8;
    form.byteOrderMark = true;
  } else if ((extent == kWhole ? utf8_.valid() : !utf8_.failed()) && utf8_.sawMultiByte()) {
    form.encoding = TextEncoding::kUtf8;
  }
  if (sampleHasLf_ && !sampleHasCr_) form.lineEnd = LineEnd::kLf;
  return form;
}

}  // namespace kuwake::services
