/*
 * Gives tests a throwaway folder, a temporary change of the current folder, and whole-file reads
 * and writes that throw when a file cannot be opened. Both classes act in the constructor and undo
 * it in the destructor, so scope decides when a folder goes away or the previous current folder
 * returns.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kuwake::testing {

TempFolder::TempFolder() {
  // create_directory is false for a name that exists: another random name is tried.
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::filesystem::temp_directory_path() / ("kuwake-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
  // Errors are collected here because an exception must not leave a destructor.
  std::error_code ignored;
  // Tests may leave a folder without write permission behind; open it up first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links, so without the symlink test the permissions of a link's target
    // outside this folder would change. The iterator enters a directory at the next increment,
    // after its permissions were added.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::operator/(std::string_view name) const {
  // The char8_t string makes the path read the bytes as UTF-8.
  return path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  // The current folder belongs to the whole process, so nested objects must end in reverse order.
  std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() { std::filesystem::current_path(previous_); }

}  // namespace kuwake::testing
