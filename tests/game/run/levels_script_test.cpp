// The level-script token grammar and its error reporting.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "run/LevelScript.h"

namespace {

// The expected value lists tunId, rtoVal and rtoInd in that order. The letters a to g become 1 to
// 7, and 0 means the piece carries no angle or no letter, so "60(315)g" is {60, 315, 7}.
struct PieceCase {
    const char* piece;
    MissionData expected;
};

class TokenGrammar : public ::testing::TestWithParam<PieceCase> {};

TEST_P(TokenGrammar, ParsesOnePieceWithoutComplaint) {
    const auto& c = GetParam();
    // The capture has to exist before parse runs, because the log line of a rejected piece is
    // written during that call.
    zel::log::Capture log;
    const auto tokens = LevelScript::parse(c.piece);
    ASSERT_EQ(tokens.size(), 1u) << c.piece;
    EXPECT_EQ(tokens[0], c.expected) << c.piece;
    EXPECT_TRUE(log.lines().empty()) << c.piece;
}

// Two cases sit at the edge of number reading: 2147483647 is the largest 32-bit int and is still
// accepted, and leading zeros do not count, so "007" is plain 7.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TokenGrammar,
    ::testing::Values(
        PieceCase{"10", {10, 0, 0}}, PieceCase{"0", {0, 0, 0}}, PieceCase{"21(90)", {21, 90, 0}},
        PieceCase{"21(90)a", {21, 90, 1}}, PieceCase{"20a", {20, 0, 1}}, PieceCase{"20b", {20, 0, 2}},
        PieceCase{"20c", {20, 0, 3}}, PieceCase{"20d", {20, 0, 4}}, PieceCase{"20e", {20, 0, 5}},
        PieceCase{"20f", {20, 0, 6}}, PieceCase{"20g", {20, 0, 7}}, PieceCase{"60(315)g", {60, 315, 7}},
        PieceCase{"33(45)e", {33, 45, 5}},
        // Text behind ")" counts only when it is exactly one letter a..g.
        PieceCase{"21(90)x", {21, 90, 0}}, PieceCase{"21(90)ab", {21, 90, 0}},
        PieceCase{"21(90)h", {21, 90, 0}}, PieceCase{"21(90)A", {21, 90, 0}},
        PieceCase{"21(90)a)b", {21, 90, 1}},
        // A missing ")" still gives the angle; groups after a second "(" are ignored.
        PieceCase{"21(90", {21, 90, 0}}, PieceCase{"21(90)a(5)c", {21, 90, 1}},
        // The piece is cut at the first occurrence of the letter it ends with.
        PieceCase{"2a0a", {2, 0, 1}}, PieceCase{"1g2g", {1, 0, 7}},
        PieceCase{"2147483647", {2147483647, 0, 0}}, PieceCase{"007", {7, 0, 0}}));

class BadPiece : public ::testing::TestWithParam<const char*> {};

// The parameter must not contain a hyphen. A hyphen would split it into two pieces, and then the
// single log line and position 1 would no longer be right.
TEST_P(BadPiece, IsSkippedAndLoggedWithPositionAndScript) {
    // The bad piece sits between two good ones, at position 1.
    const std::string script = std::string("10-") + GetParam() + "-21(90)a";
    zel::log::Capture log;
    const auto tokens = LevelScript::parse(script);
    // The size is asserted before indexing. Two tokens from three pieces show that a bad piece
    // costs only itself and that parsing goes on behind it.
    ASSERT_EQ(tokens.size(), 2u) << script;
    EXPECT_EQ(tokens[0], MissionData(10));
    EXPECT_EQ(tokens[1], MissionData(21, 90, 1));
    ASSERT_EQ(log.lines().size(), 1u) << script;
    EXPECT_EQ(log.lines()[0].level, zel::log::Level::Error);
    // The text is compared whole: prefix, zero-based piece position, then the script itself. This
    // form holds for short scripts; a long one is shown as an excerpt, which the last test covers.
    EXPECT_EQ(log.lines()[0].text, "关卡脚本错误 1 " + script);
}

// "20ba" ends in a, so cutting at the first a leaves "20b", which is not a number; "20ab" likewise
// leaves "20a". 2147483648 is one above the largest accepted id, and the twenty nines exceed even
// 64 bits, so overflow is an error and not a wrapped value.
INSTANTIATE_TEST_SUITE_P(Pieces, BadPiece,
                         ::testing::Values("20a(90)", "a", "x", "20A", "20h", "20ba", "20ab", "(90)", "21()",
                                           "21(x)", "21(9 0)", " 21", "21 ", "+21", "2147483648",
                                           "99999999999999999999", "21)90(", "21(+5)"));

// The script splits into "20", an empty piece and "21". The empty piece takes position 1, so
// positions count what stands between hyphens, not what was parsed.
TEST(LevelScriptParse, DoubleHyphenGivesEmptyPieceAtItsPosition) {
    zel::log::Capture log;
    const auto tokens = LevelScript::parse("20--21");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], MissionData(20));
    EXPECT_EQ(tokens[1], MissionData(21));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "关卡脚本错误 1 20--21");
}

TEST(LevelScriptParse, EmptyScriptGivesEmptyListAndOneErrorAtZero) {
    zel::log::Capture log;
    EXPECT_TRUE(LevelScript::parse("").empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "关卡脚本错误 0 ");
}

TEST(LevelScriptParse, EveryBadPieceIsReportedAndTheRestKept) {
    zel::log::Capture log;
    // The pieces are empty, "x", "20(45)b", empty, "30" and empty, at positions 0 to 5. Leading
    // and trailing hyphens therefore make pieces too: 0, 1, 3 and 5 are errors, while 2 and 4 give
    // the tokens.
    const auto tokens = LevelScript::parse("-x-20(45)b--30-");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], MissionData(20, 45, 2));
    EXPECT_EQ(tokens[1], MissionData(30));
    ASSERT_EQ(log.lines().size(), 4u);
    const char* positions[] = {"0", "1", "3", "5"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(log.lines()[i].text, std::string("关卡脚本错误 ") + positions[i] + " -x-20(45)b--30-");
}

TEST(LevelScriptParse, KeepsScriptOrder) {
    const auto tokens = LevelScript::parse("26-26(30)-20a-21(90)f-10");
    // The bare 26 and the turned 26(30) stay two tokens, so neighbours with the same id are
    // neither merged nor sorted.
    const MissionData expected[] = {{26, 0, 0}, {26, 30, 0}, {20, 0, 1}, {21, 90, 6}, {10, 0, 0}};
    ASSERT_EQ(tokens.size(), std::size(expected));
    for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i], expected[i]) << i;
}

}  // namespace

namespace {

// This sums bytes, not characters, so the Chinese prefix counts with its full encoded length.
std::size_t loggedBytes(const zel::log::Capture& log) {
    std::size_t n = 0;
    for (const auto& l : log.lines()) n += l.text.size();
    return n;
}

}  // namespace

// A long script is not copied into every error line: the line names the
// position and shows the bad piece with a little of its surroundings, and a
// script full of bad pieces reports a bounded number of them.
TEST(LevelScriptParse, ErrorsInALongScriptLogABoundedExcerpt) {
    // The good pieces in front take positions 0 to 499, which puts the bad one at 500, and the 500
    // behind it bring the tokens to 1000.
    std::string script;
    for (int i = 0; i < 500; ++i) script += "20-";
    script += "BAD(piece";
    for (int i = 0; i < 500; ++i) script += "-21";
    {
        zel::log::Capture log;
        EXPECT_EQ(LevelScript::parse(script).size(), 1000u);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].text;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        EXPECT_EQ(line.rfind("关卡脚本错误 500 ", 0), 0u) << line;
        EXPECT_NE(line.find("BAD(piece"), std::string::npos) << line;
        // The script is 3009 bytes long, so a line under 300 cannot hold a full copy of it.
        EXPECT_LT(line.size(), 300u);
    }
    // The trailing hyphen adds an empty piece behind the 10000 x pieces, hence the 10001 expected
    // in the last log line.
    std::string junk;
    for (int i = 0; i < 10000; ++i) junk += "x-";
    zel::log::Capture log;
    EXPECT_TRUE(LevelScript::parse(junk).empty());
    EXPECT_LT(loggedBytes(log), 16u * 1024) << "20 KB of bad input, " << log.lines().size() << " lines";
    EXPECT_NE(log.lines().back().text.find("10001"), std::string::npos) << "the count of bad pieces is told";
}
