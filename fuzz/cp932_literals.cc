// Build helper of the fuzz targets: copies a UTF-8 C++ source and writes every run of
// non-ASCII bytes inside an ordinary string literal as the \x escapes of its CP932 bytes.
// g++ gets the same bytes from -fexec-charset=CP932, an option clang lacks.
//
// Usage: cp932_literals <source.cc> <copy.cc>
// Prefixed literals (u8"", u"", U"", L"") keep their text; comments and everything outside
// literals are copied unchanged. A raw or character literal holding non-ASCII bytes, a
// literal that does not end, or text CP932 cannot hold stops the build with a message.
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

bool isNonAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool isIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || isNonAscii(c);
}

std::string toCp932(std::string_view utf8) {
  iconv_t handle = iconv_open("CP932", "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no UTF-8 to CP932 in iconv");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* src = const_cast<char*>(utf8.data());
  std::size_t srcLeft = utf8.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const std::size_t rc = iconv(handle, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(handle);
  if (rc == static_cast<std::size_t>(-1)) {
    throw std::runtime_error("text CP932 cannot hold: " + std::string(utf8));
  }
  out.resize(out.size() - dstLeft);
  return out;
}

class Transcoder {
 public:
  explicit Transcoder(std::string_view text) : text_(text) {}

  std::string run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (startsWith("//")) {
        copyUntil("\n", false);
      } else if (startsWith("/*")) {
        copyUntil("*/", true);
      } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
        copyNumber();  // digit separators (3'000) are no character literals
      } else if (isIdentifierChar(c)) {
        copyIdentifierAndLiteral();
      } else if (c == '"') {
        transcodeStringLiteral();
      } else if (c == '\'') {
        copyQuoted('\'', "a character literal");
      } else {
        out_ += c;
        ++at_;
      }
    }
    return out_;
  }

 private:
  [[nodiscard]] bool startsWith(std::string_view s) const {
    return text_.substr(at_, s.size()) == s;
  }

  void copyUntil(std::string_view end, bool includeEnd) {
    const std::size_t found = text_.find(end, at_ + 2);
    const std::size_t stop =
        found == std::string_view::npos ? text_.size() : found + (includeEnd ? end.size() : 0);
    out_.append(text_.substr(at_, stop - at_));
    at_ = stop;
  }

  void copyNumber() {
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const bool exponentSign = (c == '+' || c == '-') && std::string_view("eEpP").find(text_[at_ - 1]) !=
                                                              std::string_view::npos;
      if (!isIdentifierChar(c) && c != '.' && c != '\'' && !exponentSign) break;
      ++at_;
    }
    out_.append(text_.substr(start, at_ - start));
  }

  // An identifier, and a literal it prefixes (u8"..", LR"(..)"), copied as they stand.
  void copyIdentifierAndLiteral() {
    const std::size_t start = at_;
    while (at_ < text_.size() && isIdentifierChar(text_[at_])) ++at_;
    const std::string_view word = text_.substr(start, at_ - start);
    out_.append(word);
    if (at_ >= text_.size()) return;
    const bool rawPrefix = !word.empty() && word.back() == 'R' &&
                           (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR");
    if (rawPrefix && text_[at_] == '"') {
      copyRawLiteral();
    } else if (word == "u8" || word == "u" || word == "U" || word == "L") {
      if (text_[at_] == '"') copyQuoted('"', nullptr);
      else if (text_[at_] == '\'') copyQuoted('\'', nullptr);
    }
  }

  void copyRawLiteral() {
    const std::size_t open = text_.find('(', at_);
    if (open == std::string_view::npos) fail("a raw literal without its opening parenthesis");
    const std::string close = ")" + std::string(text_.substr(at_ + 1, open - at_ - 1)) + "\"";
    const std::size_t end = text_.find(close, open);
    if (end == std::string_view::npos) fail("a raw literal that does not end");
    const std::string_view literal = text_.substr(at_, end + close.size() - at_);
    for (const char c : literal) {
      if (isNonAscii(c)) fail("non-ASCII text in a raw literal");
    }
    out_.append(literal);
    at_ += literal.size();
  }

  // A quoted literal copied unchanged; with a what, non-ASCII bytes in it are refused.
  void copyQuoted(char quote, const char* what) {
    const std::size_t start = at_++;
    while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
      if (what != nullptr && isNonAscii(text_[at_])) fail(std::string("non-ASCII text in ") + what);
      at_ += text_[at_] == '\\' ? 2 : 1;
    }
    if (at_ >= text_.size() || text_[at_] != quote) fail("a literal that does not end");
    ++at_;
    out_.append(text_.substr(start, at_ - start));
  }

  void transcodeStringLiteral() {
    out_ += text_[at_++];
    bool afterHexEscape = false;
    while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n') {
      const char c = text_[at_];
      if (isNonAscii(c)) {
        const std::size_t start = at_;
        while (at_ < text_.size() && isNonAscii(text_[at_])) ++at_;
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const char byte : toCp932(text_.substr(start, at_ - start))) {
          const auto b = static_cast<unsigned char>(byte);
          out_ += "\\x";
          out_ += kHex[b >> 4];
          out_ += kHex[b & 0x0F];
        }
        afterHexEscape = true;
        continue;
      }
      // A hex escape would swallow a following hex digit: end the literal and open another.
      if (afterHexEscape && std::isxdigit(static_cast<unsigned char>(c)) != 0) out_ += "\" \"";
      afterHexEscape = false;
      if (c == '\\') {
        out_.append(text_.substr(at_, 2));
        at_ += 2;
      } else {
        out_ += c;
        ++at_;
      }
    }
    if (at_ >= text_.size() || text_[at_] != '"') fail("a string literal that does not end");
    out_ += text_[at_++];
  }

  [[noreturn]] void fail(const std::string& what) const {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n' ? 1 : 0;
    throw std::runtime_error(what + " at line " + std::to_string(line));
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string out_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cp932_literals <source.cc> <copy.cc>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the source");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string copy = Transcoder(text).run();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
    if (!out) throw std::runtime_error("cannot write the copy");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cp932_literals: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
