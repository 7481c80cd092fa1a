#include "ocr/SensitiveText.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

using C = SensitiveCategory;

// Lays out `text` as one line of recognised words: one word per piece
// between spaces, 8 pixels a character, a 10-pixel space, 16 pixels high.
// A '|' splits a word the way the recogniser sometimes does, with a
// 2-pixel gap.
OcrPage line(const QString &text, int lineIndex = 0, int y = 0)
{
    OcrPage page;
    int x = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        for (const QString &piece : word.split(u'|')) {
            OcrWord w;
            w.text = piece;
            w.box = QRect(x, y, 8 * int(piece.size()), 16);
            w.line = lineIndex;
            w.confidence = 90;
            page.words.append(w);
            x += 8 * int(piece.size()) + 2;
        }
        x += 8;
    }
    return page;
}

} // namespace

TEST(SensitiveText, LuhnCheck)
{
    EXPECT_TRUE(passesLuhn(QStringLiteral("4111111111111111")));
    EXPECT_TRUE(passesLuhn(QStringLiteral("5555 5555 5555 4444")));
    EXPECT_TRUE(passesLuhn(QStringLiteral("378282246310005")));
    EXPECT_TRUE(passesLuhn(QStringLiteral("79927398713")));
    EXPECT_FALSE(passesLuhn(QStringLiteral("4111111111111112")));
    EXPECT_FALSE(passesLuhn(QStringLiteral("79927398710")));
    EXPECT_FALSE(passesLuhn(QString()));
}

TEST(SensitiveText, WhatIsFoundAndWhatIsNot)
{
    const struct {
        const char *text;
        const char *found; // the piece found, or nullptr for nothing
        C category;
    } cases[] = {
        // e-mail addresses
        {"mail alice.wong@example.com today", "alice.wong@example.com", C::Email},
        {"<bob+news@mail.example.co.uk>,", "bob+news@mail.example.co.uk", C::Email},
        {"DEPLOY_USER=carol@corp.example.org", "carol@corp.example.org", C::Email},
        {"user@buildhost:~/src$ make", nullptr, C::Email},
        {"@channel please look", nullptr, C::Email},
        // IP addresses
        {"DEPLOY_HOST=192.168.17.42", "192.168.17.42", C::IpAddress},
        {"connect to 10.0.0.1:8080 now", "10.0.0.1", C::IpAddress},
        {"ping 2001:db8:85a3::8a2e:370:7334", "2001:db8:85a3::8a2e:370:7334", C::IpAddress},
        {"inet6 fe80::1c2a:3bff:fe4d:5e6f/64", "fe80::1c2a:3bff:fe4d:5e6f", C::IpAddress},
        {"addr 2001:0db8:0000:0000:0000:ff00:0042:8329", "2001:0db8:0000:0000:0000:ff00:0042:8329", C::IpAddress},
        {"version 5.3.0 released", nullptr, C::IpAddress},
        {"build 1.2.3.4.5 out", nullptr, C::IpAddress},
        {"host 256.1.1.1 bad", nullptr, C::IpAddress},
        {"at 12:30:45 sharp", nullptr, C::IpAddress},
        {"mac 00:1a:2b:3c:4d:5e", nullptr, C::IpAddress},
        {"loopback ::1 only", nullptr, C::IpAddress},
        {"std::vector<int>", nullptr, C::IpAddress},
        // URLs with a user's password or a token
        {"BACKUP_URL=https://backup:Sup3rS3cret@files.example.org/nightly",
         "https://backup:Sup3rS3cret@files.example.org/nightly", C::Url},
        {"see https://example.com/cb?code=abc123&access_token=Zx81kLq0PpR4 ok",
         "https://example.com/cb?code=abc123&access_token=Zx81kLq0PpR4", C::Url},
        {"(https://api.example.com/v1?sig=8fK2mQ9xLr4TzW1vB7nY).",
         "https://api.example.com/v1?sig=8fK2mQ9xLr4TzW1vB7nY", C::Url},
        {"docs at https://example.com/help?page=2&lang=en", nullptr, C::Url},
        {"git clone https://github.com/org/repo.git", nullptr, C::Url},
        // keys, tokens and hashes
        {"API_TOKEN=ghp_8fK2mQ9xLr4TzW1vB7nYc3Hd6Js0PaEu5GiX", "ghp_8fK2mQ9xLr4TzW1vB7nYc3Hd6Js0PaEu5GiX", C::Token},
        {"key AKIAIOSFODNN7EXAMPLE here", "AKIAIOSFODNN7EXAMPLE", C::Token},
        {"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08  release.tar.gz",
         "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", C::Token},
        {"id 123e4567-e89b-12d3-a456-426614174000", "123e4567-e89b-12d3-a456-426614174000", C::Token},
        {"Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NSJ9.Xc9fQ2",
         "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NSJ9.Xc9fQ2", C::Token},
        {"secret Zm9vYmFyQmF6UXV4MTIzNDU2Nzg5MA== end", "Zm9vYmFyQmF6UXV4MTIzNDU2Nzg5MA==", C::Token},
        {"DB_PASSWORD=hunter22", "hunter22", C::Token},
        {"password: Tr0ub4dor&3", "Tr0ub4dor&3", C::Token},
        {"Password: ********", nullptr, C::Token},
        {"Token: expired", nullptr, C::Token},
        {"commit 4506ff1 merged", nullptr, C::Token},
        {"/usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6.4.2", nullptr, C::Token},
        {"CMAKE_CXX_COMPILER_LAUNCHER=ccache", nullptr, C::Token},
        {"Pixelate_and_Redact_2024_editor_release", nullptr, C::Token},
        {"internationalization localization", nullptr, C::Token},
        // card numbers
        {"paid with card 4111 1111 1111 1111 on Tuesday", "4111 1111 1111 1111", C::CardNumber},
        {"card 5555-5555-5555-4444", "5555-5555-5555-4444", C::CardNumber},
        {"amex 378282246310005 ok", "378282246310005", C::CardNumber},
        {"invoice 5555 5555 5555 4445 sent", nullptr, C::CardNumber}, // fails the check
        {"ts 1700000000000000 ms", nullptr, C::CardNumber},           // no card network starts with 1
        {"zeros 0000 0000 0000 0000", nullptr, C::CardNumber},
        {"phone +1 555 0100 call", nullptr, C::CardNumber},
        // ordinary words and numbers
        {"The quick brown fox jumps over the lazy dog", nullptr, C::Email},
        {"Total price $1,234.56 on 2024-05-17 at 12:30", nullptr, C::Email},
        {"/dev/sda2 457G 201G 233G 47% /home", nullptr, C::Email},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QVector<TextMatch> found = findSensitiveMatches(text);
        if (!c.found) {
            EXPECT_TRUE(found.isEmpty()) << c.text << ": found \""
                                         << qPrintable(text.mid(found[0].start, found[0].end - found[0].start)) << "\"";
            continue;
        }
        ASSERT_EQ(found.size(), 1) << c.text;
        EXPECT_EQ(found[0].category, c.category) << c.text;
        EXPECT_EQ(text.mid(found[0].start, found[0].end - found[0].start), QLatin1String(c.found)) << c.text;
    }
}

TEST(SensitiveText, SeveralFindingsOnOneLineInOrder)
{
    const QString text = QStringLiteral("from alice@example.com at 10.1.2.3 card 4111111111111111");
    const QVector<TextMatch> found = findSensitiveMatches(text);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].category, C::Email);
    EXPECT_EQ(found[1].category, C::IpAddress);
    EXPECT_EQ(found[2].category, C::CardNumber);
    EXPECT_LT(found[0].end, found[1].start);
}

TEST(SensitiveText, WordsSplitByTheRecogniserAreReadAsOne)
{
    const struct {
        const char *line;
        C category;
        const char *text;
    } cases[] = {
        {"mail alice.wong@|example.com now", C::Email, "alice.wong@example.com"},
        {"mail alice.wong|@example.com now", C::Email, "alice.wong@example.com"},
        {"host 2001:db8:|85a3::8a2e:370:7334", C::IpAddress, "2001:db8:85a3::8a2e:370:7334"},
        {"sum 9f86d081884c7d659a2|feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", C::Token,
         "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"},
        // A card in groups of four, with spaces as wide as any other.
        {"card 4111 1111 1111 1111 paid", C::CardNumber, "4111 1111 1111 1111"},
    };
    for (const auto &c : cases) {
        const OcrPage page = line(QString::fromLatin1(c.line));
        const QVector<SensitiveProposal> found = findSensitiveText(page);
        ASSERT_EQ(found.size(), 1) << c.line;
        EXPECT_EQ(found[0].category, c.category) << c.line;
        EXPECT_EQ(found[0].text, QLatin1String(c.text)) << c.line;
        // The box covers every word the finding was read from, with a margin.
        QRect words;
        for (const OcrWord &w : page.words)
            if (QString::fromLatin1(c.text).contains(w.text))
                words |= w.box;
        EXPECT_TRUE(found[0].box.contains(words.adjusted(-2, -2, 2, 2))) << c.line;
        EXPECT_FALSE(found[0].box.contains(page.words.first().box)) << c.line;
    }
}

TEST(SensitiveText, OrdinaryWordsAreNotGluedIntoSecrets)
{
    // Spaced words never join, nor do words of different lines or columns.
    OcrPage page = line(QStringLiteral("alice.wong@ example.com and 4111 1111"), 0, 0);
    const OcrPage below = line(QStringLiteral("1111 1111 is not a card"), 1, 30);
    page.words += below.words;
    const QVector<SensitiveProposal> found = findSensitiveText(page);
    for (const SensitiveProposal &p : found)
        ADD_FAILURE() << qPrintable(sensitiveCategoryLabel(p.category)) << " " << qPrintable(p.text);
}

TEST(SensitiveText, TheBoxIsTheCharactersFoundWhereTheirBoxesAreKnown)
{
    OcrWord w;
    w.text = QStringLiteral("HOST=10.0.0.7");
    w.box = QRect(100, 50, 8 * 13, 16);
    for (int i = 0; i < w.text.size(); ++i)
        w.glyphs.append(QRect(100 + 8 * i, 50, 7, 16));
    OcrPage page;
    page.words.append(w);
    const QVector<SensitiveProposal> found = findSensitiveText(page);
    ASSERT_EQ(found.size(), 1);
    // "10.0.0.7" is characters 5..12: x 140 .. 203, with the margin.
    EXPECT_EQ(found[0].box, QRect(QPoint(140, 50), QPoint(202, 65)).adjusted(-2, -2, 2, 2));
}

TEST(SensitiveText, LabelsOfTheCategories)
{
    EXPECT_EQ(sensitiveCategoryLabel(C::Email), QStringLiteral("E-mail"));
    EXPECT_EQ(sensitiveCategoryLabel(C::IpAddress), QStringLiteral("IP address"));
    EXPECT_EQ(sensitiveCategoryLabel(C::Url), QStringLiteral("URL"));
    EXPECT_EQ(sensitiveCategoryLabel(C::Token), QStringLiteral("Token"));
    EXPECT_EQ(sensitiveCategoryLabel(C::CardNumber), QStringLiteral("Card number"));
}
