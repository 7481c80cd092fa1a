#pragma once

#include "editor/IconList.h"
#include "editor/PictureLoader.h"

#include <QAbstractListModel>
#include <QCache>
#include <QDialog>
#include <QImage>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QLabel;
class QListView;
class QPushButton;

namespace orvex {

// The rows of the icon list.  An item's picture is decoded when its row is
// painted, so a file with thousands of images costs what the visible rows
// cost; recent row pictures are kept up to a pixel budget.
class IconListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit IconListModel(IconList list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The item's picture as its row shows it: iconPicture() at its own size
    // when it fits a square of `box` device-independent pixels, otherwise
    // scaled down as a whole to fit it, made for a screen of `pixelRatio`
    // device pixels per such pixel.  Its device-independent size is what
    // the row draws.  Null when the image does not decode.
    QImage rowPicture(int row, int box, qreal pixelRatio = 1.0) const;
    const IconList &list() const { return m_list; }
    void clear();

private:
    IconList m_list;
    mutable QCache<int, QImage> m_pictures;
    // What the kept pictures were made for.
    mutable int m_box = 0;
    mutable qreal m_pixelRatio = 0;
};

// Draws a row as the list always has: white, the picture at the left with its
// transparency (a large one scaled down to the row's height), the text beside
// it in small blue letters.
class IconListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// "Icon's list": choosing one image of an icon or cursor file with several.
class TSelIconForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 48;

    explicit TSelIconForm(IconList list, QWidget *parent = nullptr);

    // How error boxes are shown; tests replace it.
    std::function<void(QWidget *parent, const QString &text)> showError;

    // After OK with an item selected: the chosen image, its picture
    // (32 bits per pixel) and its directory entry (the icon index).
    const std::optional<IconImage> &chosenIcon() const { return m_chosenIcon; }
    const QImage &chosenPicture() const { return m_chosenPicture; }
    int chosenIndex() const { return m_chosenIndex; }

    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QListView *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    void Button1Click();
    void Button2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reportListing();

    IconListModel *m_model = nullptr;
    bool m_reported = false;
    std::optional<IconImage> m_chosenIcon;
    QImage m_chosenPicture;
    int m_chosenIndex = -1;
};

// The error box of a picture that could not be loaded, looking as
// pictureMessageLook() says.
void showPictureLoadFailure(QWidget *parent, const PictureLoad &load);

} // namespace orvex
