#pragma once

#include "ocr/OcrPage.h"

#include <QRect>
#include <QString>
#include <QVector>

namespace orvex {

// What a proposal to hide text stands for.
enum class SensitiveCategory { Email, IpAddress, Url, Token, CardNumber };

// The label shown on a proposal's frame.
QString sensitiveCategoryLabel(SensitiveCategory category);

// A piece of a text that looks secret: the characters [start, end).
struct TextMatch {
    SensitiveCategory category;
    int start = 0;
    int end = 0;

    bool operator==(const TextMatch &) const = default;
};

// Every piece of `text` that is an e-mail address, an IPv4 or IPv6
// address, a URL with a user and password or a secret in its query, a key,
// token or hash (known token forms, long hexadecimal or base64-like
// strings, the value given to a password, secret, token or key), or a card
// number (13 to 19 digits, alone or in groups, passing the Luhn check, with
// a card network's first digit).  Matches do not overlap and come in text
// order.
QVector<TextMatch> findSensitiveMatches(const QString &text);

// The Luhn check over the digits of `digits` (other characters ignored).
bool passesLuhn(const QString &digits);

// A box proposed for hiding, in picture pixels.
struct SensitiveProposal {
    SensitiveCategory category;
    QRect box;
    QString text; // what was read there
};

// The proposals for a recognised page.  Words of one line that the
// recogniser split inside one token (a gap far narrower than a space, or a
// piece ending or starting with '@', '.', ':', '/' or '=') are read as one;
// a card number in groups of four is one proposal.  Boxes cover the
// characters found, with a margin for their anti-aliased edges.
QVector<SensitiveProposal> findSensitiveText(const OcrPage &page);

} // namespace orvex
