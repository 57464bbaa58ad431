#include "services/process/locale_codec.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "services/failure.h"
#include "services/os_error.h"
#include "services/text/byte_text.h"
#include "services/text/utf8_name.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

bool isShiftJisFamily(std::string_view codeset) {
  for (std::string_view name : {"SJIS", "SHIFT_JIS", "SHIFT-JIS", "CP932", "WINDOWS-31J", "MS932",
                                "IBM-943", "IBM943"}) {
    if (codeset == name) return true;
  }
  return false;
}

bool isAsciiCodeset(std::string_view codeset) {
  return codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset.empty();
}

std::string localeCodeset() {
  std::string codeset = nl_langinfo(CODESET);
  if (isAsciiCodeset(codeset)) return "UTF-8";
  return codeset;
}

// One iconv direction, set up at its first use. One that could not be set up (no memory,
// no module) is tried again at the next use: memory may come back.
class Converter {
 public:
  Converter(std::string to, std::string from) : to_(std::move(to)), from_(std::move(from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (handle_ != kNoHandle) iconv_close(handle_);
  }

  bool ready() {
    if (handle_ == kNoHandle) {
      handle_ = iconv_open(to_.c_str(), from_.c_str());
      openErrno_ = handle_ == kNoHandle ? errno : 0;
    }
    return handle_ != kNoHandle;
  }
  // Names and typed text cannot be taken without their conversion.
  void requireReady() {
    if (!ready()) throw Failure::fatal(conversionErrorCodeFor(openErrno_));
  }

  // The conversion of in. At a byte sequence iconv cannot convert it hands the rest to
  // onInvalid, which appends a stand-in and says how many bytes to skip (0: no result).
  // None too when iconv fails for another reason; failedErrno() says which.
  // REQUIRES: ready().
  template <typename OnInvalid>
  std::optional<std::string> convert(std::string_view in, OnInvalid onInvalid) {
    std::string out;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char chunk[256];
    while (srcLeft > 0) {
      char* dst = chunk;
      std::size_t dstLeft = sizeof chunk;
      const std::size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
      out.append(chunk, static_cast<std::size_t>(dst - chunk));
      if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      if (errno != EILSEQ && errno != EINVAL) {
        failedErrno_ = errno;
        return std::nullopt;
      }
      const std::size_t skip = onInvalid(out, std::string_view(src, srcLeft));
      if (skip == 0) return std::nullopt;
      src += skip;
      srcLeft -= skip;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }
  // The conversion of in, none when a byte sequence cannot be converted or iconv itself
  // fails; failed says its errno then (0 otherwise).
  std::optional<std::string> tryWhole(std::string_view in, int& failed) {
    failedErrno_ = 0;
    std::optional<std::string> out =
        convert(in, [](std::string&, std::string_view) { return std::size_t{0}; });
    failed = failedErrno_;
    return out;
  }
  // As tryWhole; a failure of iconv itself is raised, naming the text it was converting.
  std::optional<std::string> convertWhole(std::string_view in, std::string_view text) {
    int failed = 0;
    std::optional<std::string> out = tryWhole(in, failed);
    if (failed != 0) throw Failure::fatal(errorCodeFor(failed), text);
    return out;
  }

 private:
  static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
  std::string to_;
  std::string from_;
  iconv_t handle_ = kNoHandle;
  int openErrno_ = 0;
  int failedErrno_ = 0;
};

enum class Codeset {
  kShiftJis,  // the program's own bytes
  kUtf8,      // character by character (utf8_name.h), keeping each character's form
  kOther,     // converted whole with iconv
};

// The code points of the CP932 characters converted one at a time, each converted by
// iconv once for the process: a name is spelled for the system at each call on it, and
// shown, character by character. By code: 0 not converted yet, kNoCharacter none, else
// the code point plus 1. Zero from the start (no page of it is touched before its use).
constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;
std::array<std::uint32_t, 0x10000> knownCodePoints{};

// Converts code by itself through outward and keeps what it gives (0 when iconv itself
// failed, with its errno in failed; nothing is kept then). Apart from the look-up below,
// which stays small where it is called.
[[gnu::noinline]] std::uint32_t learnCodePoint(Converter& outward, Cp932Code code, int& failed) {
  const char pair[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const std::string_view cp932 =
      code > 0xFF ? std::string_view(pair, 2) : std::string_view(pair + 1, 1);
  const std::optional<std::string> utf8 = outward.tryWhole(cp932, failed);
  if (failed != 0) return 0;
  std::uint32_t known = kNoCharacter;
  if (utf8 && !utf8->empty()) {
    const std::optional<Utf8Character> character = utf8CharacterAt(*utf8, 0);
    if (character && character->length == utf8->size()) known = character->codePoint + 1;
  }
  knownCodePoints[code] = known;
  return known;
}

// The code point of code by outward, none when it has none. failed: iconv's errno when
// iconv itself failed.
std::optional<char32_t> rememberedUnicodeOf(Converter& outward, Cp932Code code, int& failed) {
  failed = 0;
  std::uint32_t known = knownCodePoints[code];
  if (known == 0) known = learnCodePoint(outward, code, failed);
  if (known == 0 || known == kNoCharacter) return std::nullopt;
  return known - 1;
}

// The locale's codeset and the two directions, made once for the process at the first use.
struct Codec {
  Codec()
      : codeset(isShiftJisFamily(localeCodeset()) ? Codeset::kShiftJis
                : localeCodeset() == "UTF-8"       ? Codeset::kUtf8
                                                   : Codeset::kOther),
        outward(localeCodeset(), "CP932"),
        inward("CP932", localeCodeset()) {}
  Codeset codeset;
  Converter outward;
  Converter inward;
};

Codec& codec() {
  static Codec instance;
  return instance;
}

// The single characters of a UTF-8 locale, through the two directions, for text (a name)
// that a failure names.
class LocaleCharacters : public CharacterCodec {
 public:
  LocaleCharacters(Codec& c, std::string_view text) : c_(c), text_(text) {}

  std::optional<Cp932Code> cp932Of(char32_t codePoint) override {
    std::string utf8;
    appendUtf8(utf8, codePoint);
    const std::optional<std::string> cp932 = c_.inward.convertWhole(utf8, text_);
    if (!cp932 || cp932->empty() || cp932->size() > 2) return std::nullopt;
    auto code = static_cast<Cp932Code>(static_cast<unsigned char>((*cp932)[0]));
    if (cp932->size() == 2) {
      code = static_cast<Cp932Code>(code << 8 | static_cast<unsigned char>((*cp932)[1]));
    }
    return code;
  }
  std::optional<char32_t> unicodeOf(Cp932Code code) override {
    int failed = 0;
    const std::optional<char32_t> codePoint = rememberedUnicodeOf(c_.outward, code, failed);
    if (failed != 0) throw Failure::fatal(errorCodeFor(failed), text_);
    return codePoint;
  }

 private:
  Codec& c_;
  std::string_view text_;
};

// Typed text in a codeset other than UTF-8: expressible when it comes back as it was typed.
TypedText fromOtherCodeset(Codec& c, std::string_view typed) {
  c.inward.requireReady();
  c.outward.requireReady();
  if (const std::optional<std::string> cp932 = c.inward.convertWhole(typed, {})) {
    if (c.outward.convertWhole(*cp932, {}) == typed) return {FileName(*cp932), true};
  }
  const std::optional<std::string> shown =
      c.inward.convert(typed, [](std::string& out, std::string_view) {
        out.append(kGetaMark);
        return std::size_t{1};
      });
  return {FileName(shown.value_or(std::string(kGetaMark))), false};
}

// Appends cp932 in UTF-8 from the conversions of its characters one by one; false, with
// out as it was, unless each character converts by itself to one code point (iconv
// failing included). Each one converting so, iconv reads the text whole at the same
// boundaries, into the same characters.
// REQUIRES: c.outward.ready().
bool appendUtf8ByCharacters(Codec& c, std::string_view cp932, std::string& out) {
  // No CP932 byte takes more than three bytes of UTF-8; written through a pointer, as a
  // byte at a time through the string would cost more than the look-ups.
  const std::size_t start = out.size();
  out.resize(start + cp932.size() * 3);
  char* next = out.data() + start;
  for (std::size_t at = 0; at < cp932.size();) {
    const auto first = static_cast<unsigned char>(cp932[at]);
    if (first < 0x80) {
      *next++ = static_cast<char>(first);
      ++at;
      continue;
    }
    int failed = 0;
    const std::optional<char32_t> codePoint =
        rememberedUnicodeOf(c.outward, cp932CodeAt(cp932, at), failed);
    if (!codePoint || *codePoint >= 0x10000) {
      // None, or beyond the three bytes kept for it: iconv reads the text whole.
      out.resize(start);
      return false;
    }
    next = writeUtf8(next, *codePoint);
    at += characterLength(cp932, at);
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
  return true;
}

}  // namespace

void appendTerminalText(std::string& out, std::string_view cp932) {
  // Plain ASCII is the same in CP932 and in every terminal codeset this program meets:
  // the progress dots go by no look at the codec.
  if (isAscii(cp932)) {
    out.append(cp932);
    return;
  }
  Codec& c = codec();
  if (c.codeset == Codeset::kShiftJis) {
    out.append(cp932);
    return;
  }
  if (c.outward.ready()) {
    if (c.codeset == Codeset::kUtf8 && appendUtf8ByCharacters(c, cp932, out)) return;
    // Text with a byte that is no character, or in another codeset: iconv over it whole.
    const std::optional<std::string> text =
        c.outward.convert(cp932, [](std::string& converted, std::string_view) {
          converted.push_back('?');
          return std::size_t{1};
        });
    if (text) {
      out += *text;
      return;
    }
  }
  // Reports are shown even then: each character that is not ASCII shows as "?".
  for (std::size_t at = 0; at < cp932.size(); at += characterLength(cp932, at)) {
    const auto byte = static_cast<unsigned char>(cp932[at]);
    out.push_back(byte < 0x80 ? static_cast<char>(byte) : '?');
  }
}

bool terminalShowsJapanese() {
  Codec& c = codec();
  return c.codeset == Codeset::kShiftJis || c.outward.ready();
}

void prepareTerminalText() {
  Codec& c = codec();
  if (c.codeset != Codeset::kShiftJis) c.outward.requireReady();
}

TypedText fromTerminalText(std::string_view typed) {
  Codec& c = codec();
  if (c.codeset == Codeset::kShiftJis || isAscii(typed)) return {FileName(typed), true};
  if (c.codeset == Codeset::kOther) return fromOtherCodeset(c, typed);
  c.inward.requireReady();
  c.outward.requireReady();
  LocaleCharacters characters(c, {});
  return typedFromUtf8(typed, characters);
}

bool localeIsAscii() { return isAsciiCodeset(nl_langinfo(CODESET)); }

std::optional<std::string> systemNameOf(const FileName& name) {
  const std::string& cp932 = name.bytes();
  // A NUL would cut the name short at the system call and name another file.
  if (cp932.find('\0') != std::string::npos) return std::nullopt;
  Codec& c = codec();
  if (c.codeset == Codeset::kShiftJis || isAscii(cp932)) return cp932;
  c.outward.requireReady();
  if (c.codeset == Codeset::kOther) return c.outward.convertWhole(cp932, cp932);
  LocaleCharacters characters(c, cp932);
  return utf8Of(name, characters);
}

}  // namespace kuwake::services
