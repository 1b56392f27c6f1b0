// Reading names as UTF-8 for a while: the thread's locale while and after readers live.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <memory>
#include <string>

#include "shell/sfx_archive.h"

namespace krx::shell {
namespace {

// A self-extractor keeps one archive found while it tries others, then lets it go: the readers'
// lives overlap and end out of order.
TEST(Utf8NamesTest, OverlappingReadersEndInAnyOrderAndGiveTheLocaleBack) {
  const locale_t before = uselocale(nullptr);
  for (const bool firstEndsFirst : {true, false}) {
    auto first = std::make_unique<Utf8Names>();
    auto second = std::make_unique<Utf8Names>();
    (firstEndsFirst ? first : second).reset();
    EXPECT_EQ(std::string(nl_langinfo(CODESET)), "UTF-8") << "one reader still lives";
    (firstEndsFirst ? second : first).reset();
    EXPECT_EQ(uselocale(nullptr), before);
  }
}

}  // namespace
}  // namespace krx::shell
