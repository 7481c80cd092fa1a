#include "ocr/SensitiveText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace orvex {

namespace {

using Re = QRegularExpression;

// Names that announce a secret, in an assignment ("DB_PASSWORD=...",
// "token: ...") or a URL's query ("?access_token=...").
const char *const kSecretNames = "pass(?:word|wd|phrase)?|pwd|secret|token|api[_-]?key|access[_-]?key|private[_-]?key|"
                                 "auth|credentials?|session(?:[_-]?id)?|sig(?:nature)?|client[_-]?secret";

const Re &emailPattern()
{
    static const Re re(QStringLiteral("[A-Za-z0-9_%+-][A-Za-z0-9._%+-]*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                                      "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}"));
    return re;
}

const Re &urlPattern()
{
    static const Re re(QStringLiteral("(?<![A-Za-z0-9])[A-Za-z][A-Za-z0-9+.-]{1,15}://[^\\s<>\"']+"));
    return re;
}

const Re &ipv4Pattern()
{
    static const Re re(QStringLiteral("(?<![0-9.])(?:(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}"
                                      "(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)(?![0-9]|\\.\\d)"));
    return re;
}

const Re &ipv6Candidates()
{
    static const Re re(QStringLiteral("[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*"));
    return re;
}

const Re &cardPattern()
{
    static const Re re(QStringLiteral("(?<![0-9])\\d(?:[ -]?\\d){12,18}(?![0-9])"));
    return re;
}

const Re &knownTokenPattern()
{
    static const Re re(QStringLiteral(
        "(?<![A-Za-z0-9])(?:gh[pousr]_[A-Za-z0-9]{20,}|github_pat_[A-Za-z0-9_]{20,}|glpat-[A-Za-z0-9_-]{20,}|"
        "sk-(?:proj-)?[A-Za-z0-9_-]{20,}|[rs]k_(?:live|test)_[A-Za-z0-9]{16,}|xox[abposr]-[A-Za-z0-9-]{10,}|"
        "A(?:KIA|SIA)[0-9A-Z]{16}|AIza[0-9A-Za-z_-]{35}|"
        "eyJ[A-Za-z0-9_-]{8,}\\.eyJ[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]*)"));
    return re;
}

const Re &assignmentPattern()
{
    static const Re re(QStringLiteral("(?i)(?<![A-Za-z])[A-Za-z0-9_]*(?:%1)[A-Za-z_]*\\s*[:=]\\s*[\"']?([^\\s\"']{6,})")
                           .arg(QLatin1String(kSecretNames)));
    return re;
}

const Re &hexPattern()
{
    static const Re re(QStringLiteral("(?<![0-9A-Za-z])(?:[0-9A-Fa-f]{32,}|[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-"
                                      "[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})(?![0-9A-Za-z])"));
    return re;
}

const Re &base64Runs()
{
    static const Re re(QStringLiteral("[A-Za-z0-9+/_-]{20,}={0,2}"));
    return re;
}

int charClass(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return 0;
    if (c >= u'a' && c <= u'z')
        return 1;
    if (c >= u'A' && c <= u'Z')
        return 2;
    return 3;
}

// A run of random characters: letters and digits mixed, changing class
// about every other character.  Words, identifiers and paths change
// class rarely ("libQt6Widgets", "Pixelate_and_Redact_2024").
bool looksRandom(const QString &s, int minLength)
{
    // The longest piece between separators must be random by itself.
    static const Re separators(QStringLiteral("[/_+=.-]"));
    QString longest;
    for (const QString &piece : s.split(separators, Qt::SkipEmptyParts))
        if (piece.size() > longest.size())
            longest = piece;
    if (longest.size() < minLength)
        return false;
    int digits = 0, lower = 0, upper = 0, changes = 0;
    for (qsizetype i = 0; i < longest.size(); ++i) {
        const int c = charClass(longest[i]);
        digits += c == 0;
        lower += c == 1;
        upper += c == 2;
        if (i > 0 && c != charClass(longest[i - 1]))
            ++changes;
    }
    if (digits < 2 || lower + upper < 2)
        return false;
    return changes * 10 >= (longest.size() - 1) * 4;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool validIpv6(QString s)
{
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s.startsWith(u':') && !s.startsWith(QLatin1String("::")))
        s.remove(0, 1);
    if (s.endsWith(u':') && !s.endsWith(QLatin1String("::")))
        s.chop(1);
    const qsizetype gap = s.indexOf(QLatin1String("::"));
    if (gap >= 0 && s.indexOf(QLatin1String("::"), gap + 1) >= 0)
        return false;
    QStringList groups;
    if (gap >= 0) {
        const QString head = s.left(gap), tail = s.mid(gap + 2);
        if (!head.isEmpty())
            groups += head.split(u':');
        if (!tail.isEmpty())
            groups += tail.split(u':');
    } else {
        groups = s.split(u':');
    }
    int count = 0, filled = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &g = groups[i];
        if (g.contains(u'.')) {
            // An IPv4 address may end an IPv6 one.
            if (i != groups.size() - 1 || !ipv4Pattern().match(g).hasMatch() ||
                ipv4Pattern().match(g).capturedLength() != g.size())
                return false;
            count += 2;
            ++filled;
            continue;
        }
        if (g.isEmpty() || g.size() > 4 || !std::all_of(g.begin(), g.end(), isHexDigit))
            return false;
        ++count;
        ++filled;
    }
    // "::1" and the like name no machine worth hiding; times and MAC
    // addresses have too few groups and no "::".
    return filled >= 2 && (gap >= 0 ? count <= 7 : count == 8);
}

// A URL is a secret when it carries a user's password or a token, in its
// user part or in its query.
bool urlHoldsSecret(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const QString rest = url.mid(schemeEnd + 3);
    const qsizetype authorityEnd = rest.indexOf(Re(QStringLiteral("[/?#]")));
    const QString authority = authorityEnd < 0 ? rest : rest.left(authorityEnd);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at > 0) {
        const QString user = authority.left(at);
        if (user.contains(u':') || looksRandom(user, 16))
            return true;
    }
    static const Re param(QStringLiteral("[?&#;]([A-Za-z0-9_.-]+)=([^&#;]*)"));
    static const Re secretName(
        QStringLiteral("(?i)^(?:[A-Za-z0-9_.-]*[_.-])?(?:%1|key|code|x-amz-[a-z]+)$").arg(QLatin1String(kSecretNames)));
    for (auto it = param.globalMatch(rest); it.hasNext();) {
        const auto m = it.next();
        const QString value = m.captured(2);
        if (value.size() >= 6 && secretName.match(m.captured(1)).hasMatch())
            return true;
        if (looksRandom(value, 16) || hexPattern().match(value).hasMatch())
            return true;
    }
    return false;
}

bool cardDigitsOk(const QString &match)
{
    QString digits;
    for (QChar c : match)
        if (c.isDigit())
            digits += c;
    if (digits.size() < 13 || digits.size() > 19)
        return false;
    // Card networks' numbers start with 2 to 6; a number of one repeated
    // digit passes the check but is no card.
    if (digits[0] < u'2' || digits[0] > u'6')
        return false;
    if (std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits[0]; }))
        return false;
    return passesLuhn(digits);
}

// The value of an assignment is a secret when it is not a plain word: it
// has a digit, a sign, or capitals past its first letter.
bool secretValue(const QString &v)
{
    if (std::all_of(v.begin(), v.end(), [&](QChar c) { return c == v[0]; }))
        return false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (!c.isLetter() || (i > 0 && c.isUpper()))
            return true;
    }
    return false;
}

struct Collector {
    QVector<TextMatch> out;

    bool free(int start, int end) const
    {
        for (const TextMatch &m : out)
            if (start < m.end && m.start < end)
                return false;
        return true;
    }
    void add(SensitiveCategory c, int start, int end)
    {
        if (end > start && free(start, end))
            out.append({c, start, end});
    }
};

} // namespace

QString sensitiveCategoryLabel(SensitiveCategory category)
{
    switch (category) {
    case SensitiveCategory::Email: return QStringLiteral("E-mail");
    case SensitiveCategory::IpAddress: return QStringLiteral("IP address");
    case SensitiveCategory::Url: return QStringLiteral("URL");
    case SensitiveCategory::Token: return QStringLiteral("Token");
    case SensitiveCategory::CardNumber: return QStringLiteral("Card number");
    }
    return QString();
}

bool passesLuhn(const QString &digits)
{
    int sum = 0, count = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (!digits[i].isDigit())
            continue;
        int d = digits[i].digitValue();
        if (count++ % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return count > 0 && sum % 10 == 0;
}

QVector<TextMatch> findSensitiveMatches(const QString &text)
{
    Collector c;
    for (auto it = urlPattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString url = m.captured();
        while (!url.isEmpty() && QStringLiteral(".,;:)]}").contains(url.back()))
            url.chop(1);
        if (urlHoldsSecret(url))
            c.add(SensitiveCategory::Url, int(m.capturedStart()), int(m.capturedStart() + url.size()));
    }
    for (auto it = emailPattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        c.add(SensitiveCategory::Email, int(m.capturedStart()), int(m.capturedEnd()));
    }
    for (auto it = cardPattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (cardDigitsOk(m.captured()))
            c.add(SensitiveCategory::CardNumber, int(m.capturedStart()), int(m.capturedEnd()));
    }
    for (auto it = ipv6Candidates().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString s = m.captured();
        int start = int(m.capturedStart());
        if (s.startsWith(u':') && !s.startsWith(QLatin1String("::"))) {
            s.remove(0, 1);
            ++start;
        }
        while (s.endsWith(u'.') || (s.endsWith(u':') && !s.endsWith(QLatin1String("::"))))
            s.chop(1);
        if (s.count(u':') >= 2 && validIpv6(s))
            c.add(SensitiveCategory::IpAddress, start, start + int(s.size()));
    }
    for (auto it = ipv4Pattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        c.add(SensitiveCategory::IpAddress, int(m.capturedStart()), int(m.capturedEnd()));
    }
    for (auto it = knownTokenPattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        c.add(SensitiveCategory::Token, int(m.capturedStart()), int(m.capturedEnd()));
    }
    for (auto it = assignmentPattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString value = m.captured(1);
        int end = int(m.capturedEnd(1));
        while (!value.isEmpty() && QStringLiteral(".,;)]}").contains(value.back())) {
            value.chop(1);
            --end;
        }
        if (value.size() >= 6 && secretValue(value))
            c.add(SensitiveCategory::Token, int(m.capturedStart(1)), end);
    }
    for (auto it = hexPattern().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString h = m.captured();
        const bool digits = std::any_of(h.begin(), h.end(), [](QChar ch) { return ch.isDigit(); });
        const bool letters = std::any_of(h.begin(), h.end(), [](QChar ch) { return ch.isLetter(); });
        if (digits && letters)
            c.add(SensitiveCategory::Token, int(m.capturedStart()), int(m.capturedEnd()));
    }
    for (auto it = base64Runs().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (looksRandom(m.captured(), 16))
            c.add(SensitiveCategory::Token, int(m.capturedStart()), int(m.capturedEnd()));
    }
    std::sort(c.out.begin(), c.out.end(), [](const TextMatch &a, const TextMatch &b) { return a.start < b.start; });
    return c.out;
}

namespace {

bool connector(QChar c)
{
    return c == u'@' || c == u'.' || c == u':' || c == u'/' || c == u'=' || c == u'_';
}

// A piece of a key or hash: eight or more letters and digits with digits
// among them.
bool tokenPiece(const QString &text)
{
    if (text.size() < 8)
        return false;
    bool digit = false;
    for (QChar c : text) {
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'/' || c == u'=' || c == u'_' || c == u'-'))
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

// Whether two neighbouring words of a line are pieces of one token.
bool gluedTogether(const OcrWord &a, const OcrWord &b)
{
    const int gap = b.box.left() - a.box.right() - 1;
    const int h = std::max({a.box.height(), b.box.height(), 1});
    if (gap * 100 <= h * 25)
        return true;
    // Monospaced text leaves wide gaps around '.', '@' and ':' that the
    // recogniser takes for spaces; a real space is wider still.
    if (gap * 100 <= h * 60 && (connector(a.text.back()) || connector(b.text.front())))
        return true;
    // A long key or hash is sometimes cut in two where no space is.
    return gap * 100 <= h * 45 && tokenPiece(a.text) && tokenPiece(b.text);
}

// Whether `b` continues the row of text `a` is on: to its right, at about
// its height.  The recogniser's lines of sparse text may hold pieces of
// several rows.
bool sameRow(const OcrWord &a, const OcrWord &b)
{
    const int h = std::max({a.box.height(), b.box.height(), 1});
    // Boxes may overlap: the recogniser sometimes stretches a word's box
    // over the next one.
    return b.box.left() > a.box.left() && std::abs(b.box.center().y() - a.box.center().y()) * 2 <= h;
}

void proposeLine(const QVector<OcrWord> &words, int first, int end, QVector<SensitiveProposal> &out)
{
    // The line as one text, with each character's word and place in it.
    QString text;
    QVector<int> word, place;
    for (int i = first; i < end; ++i) {
        const OcrWord &w = words[i];
        if (i > first && !gluedTogether(words[i - 1], w)) {
            // Beyond a few spaces the words belong to different things
            // (columns, windows): nothing is read across the gap.
            const int gap = w.box.left() - words[i - 1].box.right();
            text += gap > 4 * std::max(w.box.height(), 1) ? u'\n' : u' ';
            word.append(-1);
            place.append(-1);
        }
        for (qsizetype k = 0; k < w.text.size(); ++k) {
            word.append(i);
            place.append(int(k));
        }
        text += w.text;
    }
    for (const TextMatch &m : findSensitiveMatches(text)) {
        QRect box;
        int height = 0;
        for (int k = m.start; k < m.end;) {
            if (word[k] < 0) {
                ++k;
                continue;
            }
            const int w = word[k], from = place[k];
            int to = from;
            while (k < m.end && word[k] == w)
                to = place[k++] + 1;
            box |= words[w].boxOf(from, to);
            height = std::max(height, words[w].box.height());
        }
        // Anti-aliased edges reach a pixel or two past the recognised box.
        const int margin = std::max(2, height / 8);
        out.append({m.category, box.adjusted(-margin, -margin, margin, margin), text.mid(m.start, m.end - m.start)});
    }
}

} // namespace

QVector<SensitiveProposal> findSensitiveText(const OcrPage &page)
{
    QVector<SensitiveProposal> out;
    const QVector<OcrWord> &words = page.words;
    for (int first = 0; first < words.size();) {
        int end = first + 1;
        while (end < words.size() && words[end].line == words[first].line && sameRow(words[end - 1], words[end]))
            ++end;
        proposeLine(words, first, end, out);
        first = end;
    }
    return out;
}

} // namespace orvex
