#include "app/CommandLine.h"
#include "app/FormHelp.h"

#include <gtest/gtest.h>

using namespace orvex;

// The manual page, the AppStream text and --help take their descriptions
// from the parser's switch table; they must be the help window's words.
TEST(SwitchTable, MatchesTheHelpWindowLineByLine)
{
    const QStringList lines = TFormHelp::helpLines();
    ASSERT_EQ(lines.size(), qsizetype(kCommandLineSwitches.size()) + 2);
    for (size_t i = 0; i < kCommandLineSwitches.size(); ++i) {
        const CommandLineSwitch &s = kCommandLineSwitches[i];
        const QString expected = QString::fromUtf8(s.text.data(), qsizetype(s.text.size())) + u' ' +
                                 QString::fromUtf8(s.help.data(), qsizetype(s.help.size()));
        EXPECT_EQ(lines[qsizetype(i)].simplified(), expected) << "line " << i;
    }
}
