#include "services/console/console_item.h"

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace kuwake::services {
namespace {

TEST(ParseConsoleItem, TakesOneItem) {
  const struct {
    std::string line;
    std::optional<std::string> item;
  } cases[] = {
      {"  1  ", "1"},
      {"\"1\"  ", "1"},
      {"", ""},
      {"   ", ""},
      {"1,2", std::nullopt},
      {"1:2", std::nullopt},
      {"1,", std::nullopt},
      {"\"a,b", "a,b"},        // no closing quote: the rest without trailing blanks
      {"\"a,b  ", "a,b"},
      {"\" a:b \"", " a:b "},  // inside quotes everything is kept
      {"\"1\"x", std::nullopt},
      {"\"1\" ,2", std::nullopt},
      {"a\"b", "a\"b"},        // a quote inside an unquoted item is ordinary
      {"19", "19"},
      {testing::cp932("　１"), testing::cp932("　１")},  // full-width blank is no blank
  };
  for (const auto& c : cases) EXPECT_EQ(parseConsoleItem(c.line), c.item) << "[" << c.line << "]";
}

}  // namespace
}  // namespace kuwake::services
