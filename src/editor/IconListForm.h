#pragma once

#include "editor/IconList.h"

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
// cost; recent pictures are kept up to a pixel budget.
class IconListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit IconListModel(IconList list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The item's picture as iconPicture() makes it; null when it does not decode.
    QImage picture(int row) const;
    const IconList &list() const { return m_list; }
    void clear();

private:
    IconList m_list;
    mutable QCache<int, QImage> m_pictures;
};

// Draws a row as the list always has: white, the picture at the left with its
// transparency, the text beside it in small blue letters.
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

} // namespace orvex
