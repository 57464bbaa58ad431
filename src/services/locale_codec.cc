#include "services/locale_codec.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <string>

namespace kuwake::services {
namespace {

constexpr std::string_view kGetaMark = "\x81\xAC";  // 〓

bool isAscii(std::string_view text) {
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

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

// One iconv direction. On a byte it cannot convert it hands the rest to onInvalid, which
// appends a stand-in and says how many input bytes to skip (0 gives up: no result).
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  // A copy would close the same iconv descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (handle_ != kNoHandle) iconv_close(handle_);
  }

  template <typename OnInvalid>
  std::optional<std::string> convert(std::string_view in, OnInvalid onInvalid) {
    // With no conversion available the bytes pass unchanged, and onInvalid is not asked.
    if (handle_ == kNoHandle) return std::string(in);
    std::string out;
    // The descriptor is shared by successive calls, so any state left by the previous text is
    // cleared first.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char chunk[256];
    while (srcLeft > 0) {
      char* dst = chunk;
      std::size_t dstLeft = sizeof chunk;
      const std::size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
      out.append(chunk, static_cast<std::size_t>(dst - chunk));
      // E2BIG only means that chunk is full: src and srcLeft have already moved on, and the loop
      // takes the rest. 600 bytes of typed ASCII need three rounds, of 256, 256 and 88 bytes.
      // Other errors are a bad byte or a character cut off at the end.
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        const std::size_t skip = onInvalid(out, std::string_view(src, srcLeft));
        if (skip == 0) return std::nullopt;
        src += skip;
        srcLeft -= skip;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_;
};

// Both directions, made once for the process from the locale of the first use.
struct Codec {
  Codec()
      : passThrough(isShiftJisFamily(localeCodeset())),
        outward(passThrough ? "CP932" : localeCodeset(), "CP932"),
        inward("CP932", passThrough ? "CP932" : localeCodeset()),
        utf8(localeCodeset() == "UTF-8") {}
  // Must stay declared before the converters, whose initialisers read it.
  bool passThrough;
  Converter outward;
  Converter inward;
  bool utf8;
};

Codec& codec() {
  static Codec instance;
  return instance;
}

// The number of bytes to skip for one unconvertible UTF-8 character, so that it yields one geta
// mark: lead byte 0xF0 with 4 bytes left gives 4. With only 2 left it gives 1, which keeps the
// skip inside the input.
std::size_t utf8SequenceLength(unsigned char lead, std::size_t left) {
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  }
  return length <= left ? length : 1;
}

}  // namespace

std::string toTerminalText(std::string_view cp932) {
  Codec& c = codec();
  // Plain ASCII is the same in CP932 and in every terminal codeset this program meets.
  if (c.passThrough || isAscii(cp932)) return std::string(cp932);
  // The rule here skips 1 and never 0, so convert has a result to dereference.
  return *c.outward.convert(cp932, [](std::string& out, std::string_view) {
    out.push_back('?');
    return std::size_t{1};
  });
}

std::string fromTerminalText(std::string_view typed) {
  Codec& c = codec();
  if (c.passThrough) return std::string(typed);
  const bool utf8 = c.utf8;
  return *c.inward.convert(typed, [utf8](std::string& out, std::string_view rest) {
    out.append(kGetaMark);
    return utf8 ? utf8SequenceLength(static_cast<unsigned char>(rest.front()), rest.size())
                : std::size_t{1};
  });
}

bool localeIsAscii() { return isAsciiCodeset(nl_langinfo(CODESET)); }

std::optional<std::string> toSystemName(std::string_view cp932) {
  // A NUL would cut the name short at the system call and name another file.
  if (cp932.find('\0') != std::string_view::npos) return std::nullopt;
  Codec& c = codec();
  if (c.passThrough) return std::string(cp932);
  return c.outward.convert(cp932, [](std::string&, std::string_view) { return std::size_t{0}; });
}

}  // namespace kuwake::services
