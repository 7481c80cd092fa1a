#include "ocr/OcrPage.h"

#include <algorithm>

namespace orvex {

namespace {

// Below this confidence a word of punctuation alone is most likely a line,
// an icon or a frame edge read as text.
constexpr float kSpeckConfidence = 60;

bool hasLetterOrDigit(const QString &text)
{
    for (QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

} // namespace

QRect OcrWord::boxOf(int from, int to) const
{
    if (glyphs.size() != text.size() || from >= to)
        return box;
    QRect r;
    for (int i = std::max(0, from); i < std::min(to, int(glyphs.size())); ++i)
        r |= glyphs[i];
    return r.isEmpty() ? box : r;
}

OcrPage wordsInside(const OcrPage &page, const QRegion &shape)
{
    if (shape.isEmpty())
        return page;
    OcrPage out;
    for (const OcrWord &w : page.words)
        if (shape.contains(w.box.center()))
            out.words.append(w);
    return out;
}

QString pageText(const OcrPage &page)
{
    QString text;
    int line = -1;
    for (const OcrWord &w : page.words) {
        if (w.text.isEmpty() || (w.confidence < kSpeckConfidence && !hasLetterOrDigit(w.text)))
            continue;
        if (line >= 0)
            text += w.line != line ? u'\n' : u' ';
        text += w.text;
        line = w.line;
    }
    return text;
}

} // namespace orvex
