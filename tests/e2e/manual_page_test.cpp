// The manual page and the software-centre metadata say what the program
// does: the page has an entry for every option --help lists (and no other),
// and the metadata's newest release is the version --version prints.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/read_text.h"
#include "support/run_binary.h"

namespace {

// The long options of the help's option list: each entry starts two spaces
// in, a short form before it when there is one ("  -h,--help").
std::set<std::string> options_of_help(const std::string& help) {
    std::set<std::string> out;
    static const std::regex entry(R"(^  (?:-[A-Za-z],)?--([a-z0-9][a-z0-9-]*))");
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, entry)) out.insert(m[1]);
    }
    return out;
}

// The long options the page's OPTIONS section has entries for: the line
// after each .TP names them (\-\-name), before any argument.
std::set<std::string> options_of_page(const std::string& page) {
    std::set<std::string> out;
    static const std::regex name(R"(\\-\\-([a-z0-9][a-z0-9\\-]*))");
    std::istringstream lines(page);
    bool in_options = false, tag_next = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH", 0) == 0) {
            in_options = line == ".SH OPTIONS";
            continue;
        }
        if (!in_options) continue;
        if (line.rfind(".TP", 0) == 0) {
            tag_next = true;
            continue;
        }
        if (!tag_next) continue;
        tag_next = false;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), name); it != std::sregex_iterator(); ++it) {
            std::string opt = (*it)[1];
            opt = std::regex_replace(opt, std::regex(R"(\\-)"), "-");
            out.insert(opt);
        }
    }
    return out;
}

std::string listed(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string s;
    for (const std::string& o : a)
        if (!b.count(o)) s += " --" + o;
    return s.empty() ? " (none)" : s;
}

TEST(ManualPage, HasAnEntryForEveryOptionOfTheHelpAndNoOther) {
    const BinaryResult help = run_zelvrin("--help");
    ASSERT_EQ(help.exit_code, 0);
    const std::set<std::string> from_help = options_of_help(help.out);
    ASSERT_GE(from_help.size(), 10u) << "the help's option list was not read:\n" << help.out;
    ASSERT_TRUE(from_help.count("help") && from_help.count("version") && from_help.count("headless"));

    const std::string page = read_text(ZELVRIN_MANUAL_PAGE);
    ASSERT_FALSE(page.empty()) << ZELVRIN_MANUAL_PAGE;
    const std::set<std::string> from_page = options_of_page(page);
    EXPECT_EQ(from_help, from_page) << "in --help, not in packaging/zelvrin.6.in's OPTIONS:" << listed(from_help, from_page)
                                    << "\nin the page, not in --help:" << listed(from_page, from_help);

    // The parsers themselves, on a line of each kind they must tell apart.
    EXPECT_EQ(options_of_help("  --seconds FLOAT Excludes: --script\n                              Game --x\n"),
              (std::set<std::string>{"seconds"}));
    EXPECT_EQ(options_of_page(".SH OPTIONS\n.TP\n.BI \\-\\-shot\\-dir \" DIR\"\nSee \\-\\-script.\n.SH FILES\n"
                              ".TP\n.B \\-\\-other\n"),
              (std::set<std::string>{"shot-dir"}));
}

TEST(ManualPage, AndTheMetadataCarryTheVersionTheProgramPrints) {
    const BinaryResult version = run_zelvrin("--version");
    ASSERT_EQ(version.exit_code, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(version.out, m, std::regex(R"(^zelvrin ([0-9][0-9.]*)\n$)"))) << version.out;
    const std::string v = m[1];
    const std::string metainfo = read_text(ZELVRIN_METAINFO_FILE);
    std::smatch r;
    ASSERT_TRUE(std::regex_search(metainfo, r, std::regex(R"re(<release version="([^"]+)")re"))) << metainfo;
    EXPECT_EQ(r[1], v) << "the newest release of " << ZELVRIN_METAINFO_FILE;
    EXPECT_NE(read_text(ZELVRIN_MANUAL_PAGE).find("\"Zelvrin " + v + "\""), std::string::npos);
}

}  // namespace
