#pragma once

#include <QRect>
#include <QRegion>
#include <QString>
#include <QVector>

namespace orvex {

// One word the text recognition found.
struct OcrWord {
    QString text;
    QRect box;            // in picture pixels
    int line = 0;         // the text line it belongs to, in reading order
    float confidence = 0; // 0..100
    // The box of each character of `text`, where the recogniser gave them
    // (empty otherwise: the word's box stands for every character).
    QVector<QRect> glyphs;

    // The box over the characters [from, to) of `text`.
    QRect boxOf(int from, int to) const;
};

// The words of a picture, in reading order.
struct OcrPage {
    QVector<OcrWord> words;
};

// The words whose box's centre lies in `shape` (all of them for an empty
// shape), in their order.
OcrPage wordsInside(const OcrPage &page, const QRegion &shape);

// The page as plain text: the words of a line joined by one space, lines
// by a line break.  Words the recogniser was not sure of and that hold no
// letter or digit (the specks and frames it reads as "|" or "—") are left
// out.
QString pageText(const OcrPage &page);

} // namespace orvex
