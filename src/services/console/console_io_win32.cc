#include "services/console/console_io.h"

#include <windows.h>

#include "services/console/typed_line.h"
#include "services/failure.h"
#include "services/process/console_events_win32.h"
#include "services/process/signals.h"
#include "services/process/wide_text.h"

namespace kuwake::services::console_io {
namespace {

// How the standard input or output is connected. A console window gets UTF-16 through the
// console functions, right under any code page; a pipe or a file gets the CP932 bytes.
enum class Connection { kConsole, kPipe, kOther };

Connection connectionOf(HANDLE handle) {
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return Connection::kConsole;
  return GetFileType(handle) == FILE_TYPE_PIPE ? Connection::kPipe : Connection::kOther;
}

HANDLE standardInput() { return GetStdHandle(STD_INPUT_HANDLE); }

// The UTF-16 units one write to a console window takes at most.
constexpr std::size_t kConsolePieceUnits = 1024;

// One byte of a pipe or a file; false at its end.
bool readByte(HANDLE input, char& byte) {
  DWORD got = 0;
  return ReadFile(input, &byte, 1, &got, nullptr) && got == 1;
}

enum class PipeRead { kByte, kEnded, kEvent };

// Reads a pipe one byte at a time on a thread of its own, so that a console event ends
// the main thread's wait: a blocked ReadFile on a pipe cannot be ended. A byte asked for
// and not yet taken stays asked for, and the next wait takes it; nothing is read ahead.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe)
      : pipe_(pipe),
        wanted_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    CloseHandle(CreateThread(nullptr, 0, &PipeReader::run, this, 0, nullptr));
  }

  // The next byte, unless a console event after the seen-th comes first.
  PipeRead next(char& byte, unsigned seen) {
    if (!asked_) {
      ResetEvent(ready_);
      SetEvent(wanted_);
      asked_ = true;
    }
    if (!waitUnlessEvent(ready_, seen)) return PipeRead::kEvent;
    asked_ = false;
    if (ended_) return PipeRead::kEnded;
    byte = byte_;
    return PipeRead::kByte;
  }

 private:
  // The events order the byte and the end mark between the two threads.
  static DWORD WINAPI run(void* self) {
    PipeReader& reader = *static_cast<PipeReader*>(self);
    while (!reader.ended_) {
      WaitForSingleObject(reader.wanted_, INFINITE);
      reader.ended_ = !readByte(reader.pipe_, reader.byte_);
      SetEvent(reader.ready_);
    }
    return 0;
  }

  HANDLE pipe_;
  HANDLE wanted_;
  HANDLE ready_;
  bool asked_ = false;
  char byte_ = 0;
  bool ended_ = false;
};

// The next byte of the standard input when it is a pipe or a file, unless a console event
// after the seen-th comes first.
PipeRead nextInputByte(HANDLE input, Connection connection, char& byte, unsigned seen) {
  if (connection == Connection::kPipe) {
    static PipeReader reader(input);  // the one standard input, for the whole process
    return reader.next(byte, seen);
  }
  return readByte(input, byte) ? PipeRead::kByte : PipeRead::kEnded;
}

bool isEnterKey(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN;
}

// After a console event ended a line read, wine's console (unlike Windows') still holds
// the read and would take the next keys into it. An Enter put into the input completes
// that leftover read; where no read is left (Windows), the Enter is taken out again, so
// that it never counts as the key the stop message waits for.
void endLeftoverConsoleRead(HANDLE input) {
  INPUT_RECORD enter[2]{};
  for (int k = 0; k < 2; ++k) {
    enter[k].EventType = KEY_EVENT;
    enter[k].Event.KeyEvent.bKeyDown = k == 0;
    enter[k].Event.KeyEvent.wRepeatCount = 1;
    enter[k].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    enter[k].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD count = 0;
  if (!WriteConsoleInputW(input, enter, 2, &count)) return;
  Sleep(50);
  INPUT_RECORD waiting[2]{};
  if (PeekConsoleInputW(input, waiting, 2, &count) && count == 2 && isEnterKey(waiting[0]) &&
      isEnterKey(waiting[1])) {
    ReadConsoleInputW(input, waiting, 2, &count);
  }
}

std::optional<TypedText> readConsoleWindowLine(HANDLE input, std::size_t maxBytes) {
  const std::size_t maxRawCharacters = rawUnitsKept(maxBytes);
  std::wstring typed;
  bool gotAny = false;
  for (;;) {
    // Every event noted so far ends a prompt, also one that came during the prompt's write.
    checkSignals();
    wchar_t chunk[256];
    DWORD got = 0;
    BOOL read = FALSE;
    {
      const CancellableConsoleCall cancellable;
      read = ReadConsoleW(input, chunk, static_cast<DWORD>(std::size(chunk)), &got, nullptr);
    }
    if (!read || got == 0) {
      // Ctrl+C ends the read, and its handler runs on another thread: give it a moment.
      WaitForSingleObject(consoleEventHandle(), 200);
      if (pendingEnding()) endLeftoverConsoleRead(input);
      checkSignals();
      if (!gotAny) return std::nullopt;
      break;
    }
    gotAny = true;
    const std::wstring_view text(chunk, got);
    const std::size_t end = text.find(L'\n');
    const std::wstring_view kept = text.substr(0, end);
    if (typed.size() < maxRawCharacters) {
      typed.append(kept.substr(0, maxRawCharacters - typed.size()));
    }
    if (end != std::wstring_view::npos) break;
  }
  if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
  return cp932FromTyped(typed);
}

// A pipe carries the ANSI code page's bytes, CP932 on a Japanese system: taken as they are,
// saying no form of a two-form character.
std::optional<TypedText> readByteLine(HANDLE input, Connection connection,
                                      std::size_t maxBytes) {
  std::optional<std::string> line = gatherLine(maxBytes, [&](char& byte) {
    // Every event noted so far ends a prompt, also one that came during the prompt's write.
    const PipeRead read = nextInputByte(input, connection, byte, 0);
    if (read == PipeRead::kEvent) checkSignals();
    return read == PipeRead::kByte;
  });
  if (!line) return std::nullopt;
  return TypedText{FileName(*line)};
}

bool isModifierKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// False when a console event after the seen-th ended the wait.
bool readConsoleWindowKey(HANDLE input, unsigned seen) {
  for (;;) {
    if (!waitUnlessEvent(input, seen)) return false;
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) return true;
    // A key pressed, not one let go, a modifier alone, the mouse or the window's size.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !isModifierKey(record.Event.KeyEvent.wVirtualKeyCode)) {
      return true;
    }
  }
}

}  // namespace

void appendConsoleText(std::string& out, std::string_view cp932) { out.append(cp932); }

WriteResult writeSome(ConsoleStream stream, std::string_view bytes, std::size_t& wrote) noexcept {
  wrote = 0;
  const HANDLE output =
      GetStdHandle(stream == ConsoleStream::kErrors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  BOOL done = FALSE;
  DWORD count = 0;
  {
    // A console paused by a selection, or a pipe nobody reads, blocks the write.
    const CancellableConsoleCall cancellable;
    if (connectionOf(output) == Connection::kConsole) {
      // A piece at a time, converted on the stack: this write shows the report of a lack
      // of memory too.
      wchar_t text[kConsolePieceUnits];
      const ConsolePiece piece = wideForConsole(bytes, text);
      done = WriteConsoleW(output, text, static_cast<DWORD>(piece.units), &count, nullptr);
      if (done && count > 0) count = static_cast<DWORD>(piece.bytes);  // taken as a whole
    } else {
      done = WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
    }
  }
  if (done && count > 0) {
    wrote = count;
    return WriteResult::kWrote;
  }
  return !done && GetLastError() == ERROR_OPERATION_ABORTED ? WriteResult::kInterrupted
                                                           : WriteResult::kGone;
}

std::optional<TypedText> readLine(std::size_t maxBytes) {
  const HANDLE input = standardInput();
  const Connection connection = connectionOf(input);
  if (connection == Connection::kConsole) return readConsoleWindowLine(input, maxBytes);
  return readByteLine(input, connection, maxBytes);
}

bool readKey(unsigned seen, const std::function<bool()>& showPrompt) {
  // A console window gives a key as an input event, which is never echoed: no mode to set.
  if (!showPrompt()) return false;
  const HANDLE input = standardInput();
  const Connection connection = connectionOf(input);
  if (connection == Connection::kConsole) return readConsoleWindowKey(input, seen);
  char key = 0;
  // The end of input counts as the key.
  return nextInputByte(input, connection, key, seen) != PipeRead::kEvent;
}

}  // namespace kuwake::services::console_io
