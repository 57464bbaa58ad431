// A fresh folder for one test, removed with everything in it afterwards, and plain file
// helpers that work on bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kuwake::testing {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // A file name inside the folder; name is given in UTF-8.
  [[nodiscard]] std::filesystem::path operator/(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

void writeBytes(const std::filesystem::path& file, std::string_view bytes);
[[nodiscard]] std::string readBytes(const std::filesystem::path& file);

// Makes the current folder the given one for the lifetime of the object.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder);
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  ~CurrentFolder();

 private:
  std::filesystem::path previous_;
};

}  // namespace kuwake::testing
