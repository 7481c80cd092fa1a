/*
 * Shows an IconList in a dialog for choosing one image. IconListModel serves the items as rows,
 * and IconListDelegate paints each row with a picture from the model's rowPicture(). Pictures are
 * decoded per row when asked for and kept in a QCache keyed by row and costed in pixels. The cache
 * is emptied whenever the requested box or pixel ratio changes. TSelIconForm reports the listing's
 * message once after it is first shown. OK decodes the selected entry again and stores the image,
 * its picture and its directory index; OK and cancel both clear the model.
 */
#include "editor/IconListForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPaintDevice>
#include <QtMath>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvex {

namespace {

// Enough for the visible rows of the largest images and then some.
constexpr int kPictureCachePixels = 8 * 1024 * 1024;

void defaultErrorBox(QWidget *parent, const QString &text)
{
    // A single Yes button.
    QMessageBox::critical(parent, QStringLiteral("Tessaly"), text, QMessageBox::Yes);
}

} // namespace

// ------------------------------------------------------------- model

IconListModel::IconListModel(IconList list, QObject *parent)
    : QAbstractListModel(parent), m_list(std::move(list)), m_pictures(kPictureCachePixels)
{}

int IconListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_list.items().size());
}

QVariant IconListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.items().size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_list.items()[index.row()].text;
    if (role == Qt::DecorationRole)
        return rowPicture(index.row(), TSelIconForm::ItemHeight);
    return QVariant();
}

QImage IconListModel::rowPicture(int row, int box, qreal pixelRatio) const
{
    // Kept pictures hold only for one box and ratio pair; a call with another pair drops all of
    // them first.
    if (box != m_box || pixelRatio != m_pixelRatio) {
        m_pictures.clear();
        m_box = box;
        m_pixelRatio = pixelRatio;
    }
    if (const QImage *cached = m_pictures.object(row))
        return *cached;
    const std::optional<IconImage> img = m_list.image(row);
    // A failed decode gives a null picture. It is cached too, at cost 1, so the decode is not
    // retried until the cache is emptied.
    QImage pic = img ? iconPicture(*img) : QImage();
    if (!pic.isNull() && box > 0 && (pic.width() > box || pic.height() > box)) {
        // An icon of 256 x 256 beside a row of 48 would push the row's text
        // out of sight: the whole picture is made as large as the box allows.
        const QSize shown = pic.size().scaled(box, box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        const QSize pixels = (QSizeF(shown) * pixelRatio).toSize().expandedTo(QSize(1, 1));
        if (pixels.width() < pic.width() || pixels.height() < pic.height()) {
            pic = pic.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            pic.setDevicePixelRatio(qreal(pixels.width()) / shown.width());
        } else {
            // A screen this dense shows every pixel of it in the box.
            pic.setDevicePixelRatio(qreal(pic.width()) / shown.width());
        }
    }
    // The cost is the pixel count against the 8-million-pixel budget, and the cache owns the copy
    // it holds.
    m_pictures.insert(row, new QImage(pic), int(std::max<qint64>(1, qint64(pic.width()) * pic.height())));
    return pic;
}

void IconListModel::clear()
{
    beginResetModel();
    // Views are told of the reset, and the source and every picture are released.
    m_list = IconList();
    m_pictures.clear();
    endResetModel();
}

// ---------------------------------------------------------- delegate

void IconListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const IconListModel *>(index.model());
    painter->save();
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, Qt::white);
    // The picture is made for the density of the device being painted.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage pic = model ? model->rowPicture(index.row(), option.rect.height(), ratio) : QImage();
    // Rounded up in device-independent units, so the text never starts over the picture.
    const int picWidth = pic.isNull() ? 0 : qCeil(pic.deviceIndependentSize().width());
    const QPoint at = option.rect.topLeft();
    if (!pic.isNull())
        painter->drawImage(at + QPoint(4, 0), pic);
    QFont font = option.font;
    font.setPointSize(8);
    painter->setFont(font);
    painter->setPen(Qt::blue);
    // The picture sits 4 pixels in, and the text starts 4 pixels after it.
    const QPoint textAt = at + QPoint(picWidth + 8, 4);
    painter->drawText(QRect(textAt, QPoint(option.rect.right(), option.rect.bottom())),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_Selected) {
        // The white fill hides the usual highlight; a dotted frame marks the choice.
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize IconListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every row is 48 high, whatever its picture.
    return QSize(option.rect.width(), TSelIconForm::ItemHeight);
}

// -------------------------------------------------------------- form

TSelIconForm::TSelIconForm(IconList list, QWidget *parent) : QDialog(parent), showError(defaultErrorBox)
{
    setWindowTitle(QStringLiteral("Icon's list"));
    // When the header count is unknown, the label stays empty.
    const QString countText = list.count() >= 0 ? list.countText() : QString();
    m_model = new IconListModel(std::move(list), this);

    Label2 = new QLabel(countText, this);
    Label1 = new QLabel(QStringLiteral("Select one image."), this);
    ListBox1 = new QListView(this);
    ListBox1->setModel(m_model);
    ListBox1->setItemDelegate(new IconListDelegate(ListBox1));
    // Rows all 48 pixels high: the view asks one row for its size, not each.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);
    resize(280, 240);

    connect(Button1, &QPushButton::clicked, this, &TSelIconForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSelIconForm::Button2Click);

    // A listing cut short selects nothing, so OK without a choice shows the no-selection message.
    if (m_model->list().complete() && m_model->rowCount() > 0) {
        ListBox1->setCurrentIndex(m_model->index(0));
        ListBox1->setFocus();
    }
}

void TSelIconForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reports; showing the dialog again does not repeat the box.
    if (!m_reported) {
        m_reported = true;
        // After the window is up, so that the error box has it as its owner.
        QTimer::singleShot(0, this, &TSelIconForm::reportListing);
    }
}

void TSelIconForm::reportListing()
{
    if (!m_model->list().message().isEmpty())
        showError(this, m_model->list().message());
}

void TSelIconForm::Button1Click()
{
    const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        showError(this, iconmsg::noSelection);
        accept(); // closes as OK, with nothing taken
        return;
    }
    const int row = selected.first().row();
    // Decoded afresh from the list rather than taken from the row cache, so the image keeps its
    // full size.
    std::optional<IconImage> img = m_model->list().image(row);
    if (!img) {
        showError(this, iconmsg::dibFormat);
        accept();
        return;
    }
    m_chosenIndex = m_model->list().items()[row].entry;
    m_chosenPicture = iconPicture(*img);
    m_chosenIcon = std::move(img);
    // The chosen members stay set after the model is cleared.
    m_model->clear();
    accept();
}

void TSelIconForm::Button2Click()
{
    reject();
}

void TSelIconForm::reject()
{
    // Esc and the window's close button cancel as the Cancel button does.
    m_model->clear();
    QDialog::reject();
}

void showPictureLoadFailure(QWidget *parent, const PictureLoad &load)
{
    const PictureMessageLook look = pictureMessageLook(load);
    // The button shown is Yes or Ok, as the look says.
    QMessageBox::critical(parent, look.caption, load.message, look.yesButton ? QMessageBox::Yes : QMessageBox::Ok);
}

} // namespace orvex
