// DOS wildcard matching of names.
#include "dos/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace krx::dos {
namespace {

// One row of the table: a pattern, a name to try against it, and whether MatchesWildcard must
// accept that pair.
struct WildcardCase {
  const char* pattern;
  std::string name;
  bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, Matches) {
  const WildcardCase& test = GetParam();
  // The message names both the pattern and the name, because gtest labels each parameterised
  // instance only by its index.
  EXPECT_EQ(MatchesWildcard(test.pattern, test.name), test.matches)
      << test.pattern << " against " << test.name;
}

// The rows show that matching ignores case and that `*.*` also accepts names without a dot. `?`
// may match nothing at the end of a part (A?.TXT takes A.TXT) but must match a character in front
// (?B.TXT refuses B.TXT). An empty pattern refuses A.
const WildcardCase kWildcardCases[] = {
    WildcardCase{"*.DOC", "A.DOC", true},
    WildcardCase{"*.DOC", "a.doc", true},
    WildcardCase{"*.doc", "LOG-KRX.DOC", true},
    WildcardCase{"*.DOC", "A.DOCX", false},
    WildcardCase{"*.DOC", "DOC", false},
    WildcardCase{"*.DOC", "A.B.DOC", true},
    WildcardCase{"*.DOC", ".DOC", true},
    WildcardCase{"*.*", "README", true},
    WildcardCase{"*.*", "A.B.C", true},
    WildcardCase{"*.*", ".profile", true},
    WildcardCase{"*", "README", true},
    WildcardCase{"*", "A.TXT", true},
    WildcardCase{"*.", "README", true},
    WildcardCase{"*.", "A.TXT", false},
    WildcardCase{"A?.TXT", "AB.TXT", true},
    WildcardCase{"A?.TXT", "A.TXT", true},
    WildcardCase{"A?.TXT", "ABC.TXT", false},
    WildcardCase{"?B.TXT", "B.TXT", false},
    WildcardCase{"FILE.???", "FILE.C", true},
    WildcardCase{"FILE.???", "FILE", true},
    WildcardCase{"FILE.???", "FILE.CPPX", false},
    WildcardCase{"LOG*.EXE", "LOGKRX.EXE", true},
    WildcardCase{"LOG*.EXE", "JRKRX.EXE", false},
    WildcardCase{"*KRX.EXE", "LOGKRX.EXE", true},
    WildcardCase{"*K*X*.E*", "LOGKRX.EXE", true},
    WildcardCase{"LOGKRX.EXE", "logkrx.exe", true},
    WildcardCase{"LOGKRX.EXE", "LOGKRX.EXE.BAK", false},
    WildcardCase{"LOGKRX", "LOGKRX.EXE", false},
    WildcardCase{"\x82T\x82.TXT", "\x90T\x90.TXT", true},  // été / ÉTÉ
    WildcardCase{"*a*a*a*a*a*a*b", std::string(200, 'a'), false},
    WildcardCase{"", "A", false},
};

// Each row of kWildcardCases becomes one Matches instance under the Names prefix, numbered in
// table order.
INSTANTIATE_TEST_SUITE_P(Names, WildcardTest, ::testing::ValuesIn(kWildcardCases));

// Only `*` and `?` count as wildcards: the hyphen and dot in LOG-KRX.EXE do not.
TEST(HasWildcardTest, SeesStarsAndQuestionMarks) {
  EXPECT_TRUE(HasWildcard("*.DOC"));
  EXPECT_TRUE(HasWildcard("A?C"));
  EXPECT_FALSE(HasWildcard("LOG-KRX.EXE"));
}

}  // namespace
}  // namespace krx::dos
