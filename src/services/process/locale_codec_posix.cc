#include "services/process/locale_codec.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <string>

#include "services/failure.h"
#include "services/os_error.h"
#include "services/text/byte_text.h"
#include "services/text/utf8_sequence.h"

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
  Converter(const std::string& to, const std::string& from) : to_(to), from_(from) { open(); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (handle_ != kNoHandle) iconv_close(handle_);
  }

  // False when the conversion could not be set up for want of memory or files, which
  // may come back: it is tried again at the next use.
  bool ready() {
    if (handle_ == kNoHandle && openErrno_ != EINVAL) open();
    return handle_ != kNoHandle || openErrno_ == EINVAL;
  }
  [[nodiscard]] int openErrno() const { return openErrno_; }

  // REQUIRES: ready(). A codeset iconv does not know passes the bytes unchanged.
  template <typename OnInvalid>
  std::optional<std::string> convert(std::string_view in, OnInvalid onInvalid) {
    if (handle_ == kNoHandle) return std::string(in);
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
  void open() {
    handle_ = iconv_open(to_.c_str(), from_.c_str());
    openErrno_ = handle_ == kNoHandle ? errno : 0;
  }

  static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
  std::string to_;
  std::string from_;
  iconv_t handle_ = kNoHandle;
  int openErrno_ = 0;
};

// Typed text and file names cannot be taken without their conversion (error 7 when
// memory ran short).
void requireReady(Converter& converter) {
  if (!converter.ready()) throw Failure::fatal(errorCodeFor(converter.openErrno()));
}

// Both directions, made once for the process from the locale of the first use.
struct Codec {
  Codec()
      : passThrough(isShiftJisFamily(localeCodeset())),
        outward(passThrough ? "CP932" : localeCodeset(), "CP932"),
        inward("CP932", passThrough ? "CP932" : localeCodeset()),
        utf8(localeCodeset() == "UTF-8") {}
  bool passThrough;
  Converter outward;
  Converter inward;
  bool utf8;
};

Codec& codec() {
  static Codec instance;
  return instance;
}

// CP932 characters with two Unicode forms: iconv gives the usual one, while an input method
// types the other (〜 U+301C, not ～ U+FF5E), and a file is named as it was typed.
struct TwoFormCharacter {
  std::string_view cp932;
  std::string_view usual;  // UTF-8
  std::string_view other;  // UTF-8
  bool otherPreferred = false;
};
TwoFormCharacter twoFormCharacters[] = {
    {"\x81\x60", "\xEF\xBD\x9E", "\xE3\x80\x9C"},  // ～ 〜
    {"\x81\x61", "\xE2\x88\xA5", "\xE2\x80\x96"},  // ∥ ‖
    {"\x81\x7C", "\xEF\xBC\x8D", "\xE2\x88\x92"},  // － −
    {"\x81\x91", "\xEF\xBF\xA0", "\xC2\xA2"},      // ￠ ¢
    {"\x81\x92", "\xEF\xBF\xA1", "\xC2\xA3"},      // ￡ £
    {"\x81\xCA", "\xEF\xBF\xA2", "\xC2\xAC"},      // ￢ ¬
};

// Whether cp932 holds the character as a whole character, not as the bytes of two others.
bool holdsCharacter(std::string_view cp932, std::string_view character) {
  for (std::size_t at = 0; at < cp932.size(); at += characterLength(cp932, at)) {
    if (cp932.substr(at, character.size()) == character) return true;
  }
  return false;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The typed bytes one geta mark stands for: the sequence that rest's leading byte begins,
// or that byte alone when it begins none or the text ends first.
std::size_t typedBytesRefused(std::string_view rest) {
  const std::size_t length = utf8Lead(static_cast<unsigned char>(rest.front())).length;
  return length != 0 && length <= rest.size() ? length : 1;
}

}  // namespace

std::string toTerminalText(std::string_view cp932) {
  Codec& c = codec();
  // Plain ASCII is the same in CP932 and in every terminal codeset this program meets.
  if (c.passThrough || isAscii(cp932)) return std::string(cp932);
  if (!c.outward.ready()) {
    // Reports are shown even then: what is not ASCII shows as "?".
    std::string text(cp932);
    for (char& byte : text) {
      if (static_cast<unsigned char>(byte) >= 0x80) byte = '?';
    }
    return text;
  }
  return *c.outward.convert(cp932, [](std::string& out, std::string_view) {
    out.push_back('?');
    return std::size_t{1};
  });
}

std::string fromTerminalText(std::string_view typed) {
  Codec& c = codec();
  if (c.passThrough) return std::string(typed);
  requireReady(c.inward);
  if (c.utf8) {
    // A name then goes to the system in the forms it was typed in.
    for (TwoFormCharacter& character : twoFormCharacters) {
      if (typed.find(character.other) != std::string_view::npos) {
        character.otherPreferred = true;
      } else if (typed.find(character.usual) != std::string_view::npos) {
        character.otherPreferred = false;
      }
    }
  }
  return cp932OfSystemName(typed);
}

std::string cp932OfSystemName(std::string_view systemName) {
  Codec& c = codec();
  if (c.passThrough) return std::string(systemName);
  requireReady(c.inward);
  const bool utf8 = c.utf8;
  return *c.inward.convert(systemName, [utf8](std::string& out, std::string_view rest) {
    out.append(kGetaMark);
    return utf8 ? typedBytesRefused(rest) : std::size_t{1};
  });
}

bool localeIsAscii() { return isAsciiCodeset(nl_langinfo(CODESET)); }

std::optional<std::string> toSystemName(std::string_view cp932) {
  // A NUL would cut the name short at the system call and name another file.
  if (cp932.find('\0') != std::string_view::npos) return std::nullopt;
  Codec& c = codec();
  if (c.passThrough) return std::string(cp932);
  requireReady(c.outward);
  std::optional<std::string> name =
      c.outward.convert(cp932, [](std::string&, std::string_view) { return std::size_t{0}; });
  if (name && c.utf8) {
    for (const TwoFormCharacter& character : twoFormCharacters) {
      if (character.otherPreferred) replaceAll(*name, character.usual, character.other);
    }
  }
  return name;
}

bool switchCharacterForms(std::string_view cp932) {
  if (!codec().utf8 || codec().passThrough) return false;
  bool any = false;
  for (TwoFormCharacter& character : twoFormCharacters) {
    if (!holdsCharacter(cp932, character.cp932)) continue;
    character.otherPreferred = !character.otherPreferred;
    any = true;
  }
  return any;
}

}  // namespace kuwake::services
