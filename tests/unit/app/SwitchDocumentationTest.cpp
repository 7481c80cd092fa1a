/*
 * Keeps the switch table kCommandLineSwitches, the manual page doc/orvex.1 and the AppStream
 * metainfo file in step by reading both files from the source tree. The manual's switch entries
 * are pulled out of its .TP blocks and compared both ways with the table, and each description
 * must begin with the switch's help text. The metainfo must hold exactly one list item per switch,
 * with the same text and help.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace orvex;

namespace {

std::string sourceFile(const char *relative)
{
    // A file that cannot be opened gives an empty string, which each test rejects before parsing.
    std::ifstream in(std::filesystem::path(ORVEX_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// "\-" is a plain hyphen in roff.
std::string unescapeRoff(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Skipping the backslash lets the next '-' be copied, so '\-\-help' becomes '--help'. A
        // backslash followed by anything else, or at the end, is kept.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '-')
            ++i;
        out += s[i];
    }
    return out;
}

// The switch entries of the manual page: ".TP", then ".B /x" or
// ".BI /d= seconds", then the description's first line.
std::multimap<std::string, std::string> manPageSwitches(const std::string &page)
{
    std::multimap<std::string, std::string> found;
    const std::vector<std::string> l = lines(page);
    // i + 2 < size keeps both the tag line and the description line inside the vector.
    for (size_t i = 0; i + 2 < l.size(); ++i) {
        if (l[i] != ".TP")
            continue;
        std::istringstream tag(l[i + 1]);
        std::string macro, name;
        // Extraction splits at whitespace: '.BI /d= seconds' gives macro '.BI' and name '/d=', and
        // the argument word is ignored.
        tag >> macro >> name;
        name = unescapeRoff(name);
        if ((macro == ".B" || macro == ".BI") && name.starts_with('/'))
            found.emplace(name, unescapeRoff(l[i + 2]));
    }
    return found;
}

} // namespace

TEST(SwitchDocumentation, ManPageDescribesEverySwitchInTheHelpsWords)
{
    const std::string page = sourceFile("doc/orvex.1");
    ASSERT_FALSE(page.empty()) << "doc/orvex.1 not found";
    const auto documented = manPageSwitches(page);

    for (const CommandLineSwitch &s : kCommandLineSwitches) {
        const std::string text(s.text), help(s.help);
        // A multimap keeps duplicates, so a switch listed twice fails here instead of being
        // merged.
        ASSERT_EQ(documented.count(text), 1u) << text << " is not documented once in orvex.1";
        const std::string &description = documented.find(text)->second;
        EXPECT_TRUE(description.starts_with(help))
            << text << ": \"" << description << "\" does not begin with \"" << help << '"';
    }
    for (const auto &[text, description] : documented) {
        bool known = false;
        for (const CommandLineSwitch &s : kCommandLineSwitches)
            known = known || s.text == text;
        EXPECT_TRUE(known) << "orvex.1 documents " << text << ", which the parser does not read";
    }
    EXPECT_NE(page.find("\\-\\-help"), std::string::npos);
    EXPECT_NE(page.find("\\-\\-version"), std::string::npos);
    EXPECT_NE(page.find("Tessaly 3.6/registry.reg"), std::string::npos) << "the settings file is not named";
}

TEST(SwitchDocumentation, AppStreamDescriptionListsEverySwitch)
{
    const std::string meta = sourceFile("resources/linux/org.example.tessaly.metainfo.xml");
    ASSERT_FALSE(meta.empty());
    size_t items = 0;
    // Counts every item whose code starts with '/', so one switch item too many or too few changes
    // the count.
    for (size_t at = 0; (at = meta.find("<li><code>/", at)) != std::string::npos; ++at)
        ++items;
    EXPECT_EQ(items, kCommandLineSwitches.size());
    for (const CommandLineSwitch &s : kCommandLineSwitches) {
        const std::string item = "<li><code>" + std::string(s.text) + "</code> " + std::string(s.help) + "</li>";
        EXPECT_NE(meta.find(item), std::string::npos) << "missing: " << item;
    }
}

TEST(SwitchDocumentation, TableHoldsEachSwitchOnce)
{
    for (size_t i = 0; i < kCommandLineSwitches.size(); ++i)
        for (size_t j = i + 1; j < kCommandLineSwitches.size(); ++j)
            EXPECT_NE(kCommandLineSwitches[i].text, kCommandLineSwitches[j].text);
}
