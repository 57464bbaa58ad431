// The terminal's key mode: no line editing and no echo while one key is read, restored on
// every way out. ISIG stays on, so Ctrl+C is always an interrupt and never a typed key.
// POSIX side only: a Windows console gives a key as an input event, which is never echoed.
#pragma once

namespace kuwake::services {

class KeyMode {
 public:
  // Switches fd to key mode when it is a terminal; does nothing for a pipe or a file.
  explicit KeyMode(int fd);
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;
  ~KeyMode();

  [[nodiscard]] bool onTerminal() const { return active_; }

 private:
  int fd_;
  bool active_ = false;
};

// Puts back the mode saved by a live KeyMode; async-signal-safe and idempotent.
void restoreTerminalMode();

}  // namespace kuwake::services
