#pragma once

#include <QImage>
#include <QRandomGenerator>

#include <vector>

// Full-HD desktop pictures that differ from one to the next as a working
// session's copies do.  Every frame has a wallpaper (one of three:
// gradient under soft clouds, each shifted per frame; with
// `grainyWallpaper`, also the fine grain of a photograph all over), a top panel with a
// clock, a dock, and a random choice of four windows at random places and
// in random stacking order: a dark code editor and a terminal with freshly
// typed lines, a browser page of new wrapped text, and a photo viewer
// showing one of four noisy photographs (the part that packs worst).  Text
// is drawn with the desktop's fonts, antialiased, as on a screen.
class DesktopFrames {
public:
    explicit DesktopFrames(QSize size = QSize(1920, 1080), quint32 seed = 2024, bool grainyWallpaper = false);
    // Frame i (deterministic for the seed), 32 bits per pixel.
    QImage frame(int i);

private:
    QImage wallpaper(int i) const;
    void editor(QImage &window, QRandomGenerator &rng) const;
    void browser(QImage &window, QRandomGenerator &rng) const;
    void terminal(QImage &window, QRandomGenerator &rng) const;
    void viewer(QImage &window, QRandomGenerator &rng) const;

    QSize m_size;
    quint32 m_seed;
    std::vector<QImage> m_walls;
    std::vector<QImage> m_photos;
};
