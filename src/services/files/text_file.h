// Sequential text files. InputFile splits a file into record lines (a line ends at CR, an
// LF right after the CR belongs to it, a lone LF is an ordinary byte, a 0x1A that is the
// file's last byte is no data); a source whose form it recognises may have every LF end a
// line instead. OutputFile writes buffered and adds the single closing 0x1A when it is
// closed; its destructor does the same on every way out, so what was written before an end
// stays in the file, cut back to whole lines when a write failed. Failures raise Failure
// with the file's name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/files/system_file.h"
#include "services/text/byte_copy.h"
#include "services/text/byte_text.h"
#include "services/text/line_scan.h"
#include "services/text/source_form.h"
#include "services/text/text_edit.h"
#include "services/text/utf8_validator.h"

namespace kuwake::services {

class InputFile {
 public:
  // An existing file, read from its start (missing: 63; bad name: 55).
  [[nodiscard]] static InputFile openForInput(const FileName& name);
  // As openForInput, for a name as the system spells it (installed_file.h); reportName
  // names the file in failures.
  [[nodiscard]] static InputFile openSpelledForInput(std::string_view spelling,
                                                     std::string_view reportName);

  InputFile(InputFile&&) noexcept;
  InputFile& operator=(InputFile&&) noexcept;
  ~InputFile();

  // How much of a file recogniseForm reads. kBeforeReading: all that the form needs, the
  // whole of a UTF-8 file without a byte-order mark. kWhileReading: a UTF-8 file without a
  // byte-order mark only up to its first character beyond ASCII; the rest is checked as
  // the lines are read, and formFailed tells when it breaks the form.
  enum class FormCheck { kBeforeReading, kWhileReading };
  // The form of the file, from its first bytes; from then on lines end as the form says
  // and a UTF-8 byte-order mark is no data. Looks at the signals between its reads.
  // REQUIRES: nothing has been read yet.
  [[nodiscard]] SourceForm recogniseForm(FormCheck check = FormCheck::kBeforeReading);
  // Whether the bytes read so far (all of the file, once at its end) break the form that
  // recogniseForm took for UTF-8 on the strength of the file's start: the file is CP932.
  [[nodiscard]] bool formFailed() const;
  // After formFailed: reads the file anew from its start, in form, now CP932; returns it.
  [[nodiscard]] SourceForm restartAsCp932(SourceForm form);
  // Whether the file's last byte is 0x1A; known once recogniseForm has run.
  [[nodiscard]] bool endsWithMark() const { return endsWithMark_; }

  // True when nothing remains, or only one 0x1A byte.
  [[nodiscard]] bool atEndOfFile();
  // The next line without its terminator, as a view into the file's buffer that holds
  // until the next read. Reading at the end of the file is error 54; a line over
  // kMaxLineBytes is error 15.
  [[nodiscard]] std::string_view readRecordView() {
    if (const std::optional<std::string_view> line = takeBufferedLine()) return *line;
    return readRecordViewFromFile();
  }
  // The next lines, looked through for pattern in the pass that finds their ends, as a
  // batch of runs (LineRun) of some tens of KiB in all; empty at the end of the file.
  // Pointers into the file's buffer that hold until the next read. A line over kMaxLineBytes is error 15,
  // once the lines before it are taken.
  [[nodiscard]] const LineBatch& readBatch(const LinePattern& pattern);
  // As readRecordView, copied into line (whose storage is reused).
  void readRecordLine(std::string& line);

  [[nodiscard]] const std::string& name() const { return name_; }
  // Its permission bits, for files made from it (SystemFile::permissions).
  [[nodiscard]] std::uint32_t permissions() const;

 private:
  InputFile(SystemFile file, std::string_view name, std::unique_ptr<char[]> buffer);
  // Makes at least count bytes available from pos_, unless the file ends first; the bytes
  // available. Asked for every record, so the usual answer, "already buffered", is inline.
  [[nodiscard]] std::size_t available(std::size_t count) {
    if (end_ - pos_ >= count || eof_) return end_ - pos_;
    return refill(count);
  }
  [[nodiscard]] std::size_t refill(std::size_t count);
  // The next line when its CR and the byte after it are both buffered, as they are for
  // nearly every line; none otherwise. Before the end of the file the last byte buffered
  // cannot end a line: whether an LF follows a CR shows only with the next byte.
  [[nodiscard]] std::optional<std::string_view> takeBufferedLine() {
    const std::size_t left = end_ - pos_;
    if (left < 2) return std::nullopt;
    const char* start = buffer_.get() + pos_;
    const void* end = std::memchr(start, lineEnd_, left - 1);
    if (end == nullptr) return std::nullopt;
    return takeLine(static_cast<std::size_t>(static_cast<const char*>(end) - start));
  }
  // The line of length bytes at pos_, ended by a CR whose next byte is buffered too, or by
  // an LF.
  [[nodiscard]] std::string_view takeLine(std::size_t length) {
    if (length > kMaxLineBytes) failLineTooLong();
    const char* start = buffer_.get() + pos_;
    pos_ += length + (lineEnd_ == '\r' && start[length + 1] == '\n' ? 2 : 1);
    return std::string_view(start, length);
  }
  // The lines that takeBufferedLine leaves: the last of the file, and those that run past
  // the buffered bytes.
  [[nodiscard]] std::string_view readRecordViewFromFile();
  [[noreturn]] void failLineTooLong() const;

  SystemFile file_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  char lineEnd_ = '\r';  // the byte that ends a line
  bool endsWithMark_ = false;
  // The check of a UTF-8 file's rest, fed every byte read beyond checkedUpTo_.
  std::optional<Utf8Validator> restCheck_;
  std::uint64_t checkedUpTo_ = 0;
  std::uint64_t fileOffset_ = 0;  // where in the file the byte after the buffered ones is
  bool readFromStart_ = false;    // read by offset: the file was read anew from its start
  LineScanner scanner_;
  // A batch of the one line that the pass leaves to readRecordView, and its copies.
  LineBatch lastLine_;
  LineRun lastLineRun_{};
  std::vector<std::size_t> lastLineCopies_;
};

// The form of an output file: the bytes it begins with, how its lines end (kCr: CR LF),
// whether it closes with 0x1A, the permission bits it may have at most (those of the file
// it is made from, so that a copy of private data stays private), and whether its name is
// looked at again once it is locked (NameCheck).
struct OutputForm {
  std::string_view start;
  LineEnd lineEnd = LineEnd::kCr;
  bool closingMark = true;
  std::uint32_t permissions = kNewFilePermissions;
  NameCheck nameCheck = NameCheck::kAfterLock;
};

class OutputFile {
 public:
  // A new file holding form.start; an existing name (a link included) is error 64. Never
  // follows a link.
  [[nodiscard]] static OutputFile openForOutput(const FileName& name,
                                                const OutputForm& form = {});
  // As openForOutput, but nothing when the name is taken, so that another name can be
  // tried: one of several programs that create it at once gets it.
  [[nodiscard]] static std::optional<OutputFile> openForOutputIfFree(const FileName& name,
                                                                     const OutputForm& form = {});
  // Removes whatever stands at name (a missing name is fine; a link is removed, never
  // followed) and creates it anew with openForOutput. A plain file that may not be
  // written, that is open as an InputFile, or that another run of the program is writing,
  // is error 75 and stays as it is.
  [[nodiscard]] static OutputFile replace(const FileName& name, const OutputForm& form = {});

  OutputFile(OutputFile&&) noexcept;
  OutputFile& operator=(OutputFile&&) noexcept;
  // Closes as close() does, but silently: it runs while a failure or a signal ends the program.
  ~OutputFile();

  // The text, then the line end of the file's form (CR LF unless set). The file only ever
  // holds whole lines, then at most one 0x1A.
  [[gnu::always_inline]] void writeLine(std::string_view text) {
    if (!hasRoomFor(text.size()) && !makeRoomFor(text.size())) return writeLongLine(text);
    endLine(copyBytes(buffer_.get() + used_, text.data(), text.size()));
  }
  // text with edits made (see TextEdit), as one line.
  [[gnu::always_inline]] void writeLine(std::string_view text, std::span<const TextEdit> edits) {
    const std::size_t size = editedSize(text, edits);
    if (!hasRoomFor(size) && !makeRoomFor(size)) return writeLongLine(editedText(text, edits));
    endLine(copyEdited(text, edits, buffer_.get() + used_));
  }
  // Lines that end as this file's lines end already, written as they are, and out to the
  // file at the same line as when each is written with writeLine.
  // REQUIRES: lines is whole lines and no longer than some tens of KiB.
  [[gnu::always_inline]] void writeLines(std::string_view lines) {
    // The room a line wants is its text and CR LF whatever the line end, so these lines
    // want the bytes a CR LF has beyond their last line's end too.
    if (!hasRoomFor(lines.size() - lineEndBytes_)) return writeLinesOneByOne(lines);
    std::memcpy(buffer_.get() + used_, lines.data(), lines.size());
    used_ += lines.size();
  }
  // lines as writeLines takes them, then text as writeLine writes it, with edits made: the
  // same bytes, out to the file at the same lines, but in one copy when both fit and text
  // has one edit or none.
  // REQUIRES: lines, unless empty, ends where text begins (a read buffer's plain lines and
  // the record after them).
  [[gnu::always_inline]] void writeLines(std::string_view lines, std::string_view text) {
    // Room for both is room for each: the buffer goes out before neither.
    if (!hasRoomFor(lines.size() + text.size())) return writeApart(lines, text, {});
    endLine(copyBytes(buffer_.get() + used_, text.data() - lines.size(),
                      lines.size() + text.size()));
  }
  [[gnu::always_inline]] void writeLines(std::string_view lines, std::string_view text,
                                         std::span<const TextEdit> edits) {
    if (edits.size() != 1) return writeApart(lines, text, edits);
    const TextEdit& edit = edits.front();
    const std::size_t size = text.size() + edit.inserted.size() - edit.removed;
    if (!hasRoomFor(lines.size() + size)) return writeApart(lines, text, edits);
    endLine(copyWithOneEdit(text, edit, buffer_.get() + used_, lines.size()));
  }
  // Writes every buffered line out.
  void flush();
  // Writes the closing 0x1A (unless the form has none), flushes and closes. Closing a
  // closed file does nothing.
  void close();

  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  OutputFile(SystemFile file, std::string_view name, std::unique_ptr<char[]> buffer,
             const OutputForm& form);
  static constexpr std::size_t kBufferBytes = 128 * 1024;

  // Whether a line of textBytes and its line end can be buffered without writing the
  // buffer out. The buffer is written out only between lines, so that a failed write can
  // be cut back to whole lines, and before a line that might not fit with CR LF, so that
  // it goes out at the same lines in every form.
  [[nodiscard]] bool hasRoomFor(std::size_t textBytes) const {
    return used_ + textBytes + 2 <= kBufferBytes;
  }
  // Writes the buffer out; whether a line of textBytes then fits in it.
  [[nodiscard]] bool makeRoomFor(std::size_t textBytes);
  // Ends the line whose text was copied up to at: one store of the line end, CR LF or,
  // an LF line end being one byte shorter, the LF over the CR.
  void endLine(char* at) {
    std::memcpy(at, lineEndPair_.data(), 2);
    used_ = static_cast<std::size_t>(at - buffer_.get()) + lineEndBytes_;
  }
  // writeLines(lines, text, edits) when the two do not fit together: each on its own.
  void writeApart(std::string_view lines, std::string_view text, std::span<const TextEdit> edits);
  // Lines that do not all fit in the buffer, each written out as writeLine would.
  void writeLinesOneByOne(std::string_view lines);
  // Writes the buffer out; returns 0 or the error code of the failed write.
  [[nodiscard]] int drain() noexcept;
  // A line longer than the buffer, written straight to the file.
  void writeLongLine(std::string_view text);
  void queueMark();
  // The end on every way out: what is buffered and the mark when they can be written;
  // otherwise the file is cut back to its last whole line and takes the mark there.
  void finish() noexcept;

  SystemFile file_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;  // whole lines, the first starting at written_
  std::size_t used_ = 0;
  std::size_t written_ = 0;     // bytes in the file
  std::size_t wholeBytes_ = 0;  // of those, the bytes of whole lines
  bool markQueued_ = false;
  // CR LF, or its LF alone: a line ends in the last lineEndBytes_ of them.
  std::size_t lineEndBytes_ = 2;
  // What endLine stores: CR LF, or for an LF line end LF LF, of which the first counts.
  std::array<char, 2> lineEndPair_ = {'\r', '\n'};
  bool closingMark_ = true;
};

// "*" or "?" in the name is error 55; an empty name or one that cannot be expressed on
// this system is missing.
[[nodiscard]] FileLookup lookUpFile(const FileName& name);

// The name of an existing plain file, spelled as the system spells it (lookUpName); none
// for a missing name or one that names something else. A refused look-up raises its error.
[[nodiscard]] std::optional<FileName> existingFile(const FileName& name);

}  // namespace kuwake::services
