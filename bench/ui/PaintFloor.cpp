// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "bench/ui/PaintFloor.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <stdexcept>

namespace kmfm::bench {

namespace {

enum class TKind : qint32 { Plain, Frame, Label, Button, Text, Table };

TKind KindOf(const QWidget& w)
{
    if (qobject_cast<const QLabel*>(&w))
        return TKind::Label;
    if (qobject_cast<const QAbstractButton*>(&w))
        return TKind::Button;
    if (qobject_cast<const QPlainTextEdit*>(&w))
        return TKind::Text;
    if (qobject_cast<const QTableView*>(&w))
        return TKind::Table;
    if (qobject_cast<const QFrame*>(&w))
        return TKind::Frame;
    return TKind::Plain;
}

// Pictures go as their pixels, not as the PNG a QPixmap streams as: the
// program decodes no PNG for its first frame, so the floor must not either.
struct TPicture {
    QPixmap pixmap;
};

QDataStream& operator<<(QDataStream& out, const TPicture& picture)
{
    const QImage image = picture.pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << qint32(image.width()) << qint32(image.height());
    if (!image.isNull())
        out.writeRawData(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
    return out;
}

QDataStream& operator>>(QDataStream& in, TPicture& picture)
{
    qint32 width = 0;
    qint32 height = 0;
    in >> width >> height;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        picture.pixmap = QPixmap{};
        return in;
    }
    QImage image{width, height, QImage::Format_ARGB32_Premultiplied};
    if (in.readRawData(reinterpret_cast<char*>(image.bits()), static_cast<int>(image.sizeInBytes())) !=
        image.sizeInBytes())
        in.setStatus(QDataStream::ReadPastEnd);
    picture.pixmap = QPixmap::fromImage(image);
    return in;
}

// Each widget: kind, place, font, palette, own fill, then its kind's content,
// then its visible children (a table's and a text box's insides are their
// own business, as in the floor's widgets).
void Save(QDataStream& out, const QWidget& w)
{
    const TKind kind = KindOf(w);
    out << static_cast<qint32>(kind) << w.geometry() << w.font() << w.palette() << w.autoFillBackground();
    switch (kind) {
    case TKind::Label: {
        const auto& label = static_cast<const QLabel&>(w);
        out << label.text() << TPicture{label.pixmap()} << static_cast<qint32>(label.alignment());
        break;
    }
    case TKind::Button: {
        const auto& button = static_cast<const QAbstractButton&>(w);
        out << button.text() << TPicture{button.icon().pixmap(button.iconSize())} << button.iconSize();
        break;
    }
    case TKind::Text: {
        const auto& text = static_cast<const QPlainTextEdit&>(w);
        out << text.toPlainText() << static_cast<qint32>(text.verticalScrollBarPolicy())
            << static_cast<qint32>(text.horizontalScrollBarPolicy());
        break;
    }
    case TKind::Frame: out << qint32(static_cast<const QFrame&>(w).frameStyle()); break;
    case TKind::Table: {
        const auto& table = static_cast<const QTableView&>(w);
        const QAbstractItemModel* model = table.model();
        const int rows = model ? model->rowCount() : 0;
        const int columns = model ? model->columnCount() : 0;
        const QModelIndex current = table.currentIndex();
        out << qint32(rows) << qint32(columns) << table.horizontalHeader()->isVisible()
            << table.verticalHeader()->isVisible() << static_cast<qint32>(table.verticalScrollBarPolicy())
            << static_cast<qint32>(table.horizontalScrollBarPolicy()) << qint32(table.showGrid())
            << qint32(current.isValid() ? current.row() : -1);
        for (int c = 0; c < columns; ++c)
            out << model->headerData(c, Qt::Horizontal).toString() << qint32(table.columnWidth(c));
        for (int r = 0; r < rows; ++r) {
            out << qint32(table.rowHeight(r));
            for (int c = 0; c < columns; ++c) {
                const QModelIndex index = model->index(r, c);
                out << model->data(index).toString()
                    << TPicture{model->data(index, Qt::DecorationRole).value<QPixmap>()};
            }
        }
        break;
    }
    case TKind::Plain: break;
    }
    QList<const QWidget*> children;
    if (kind == TKind::Plain || kind == TKind::Frame)
        for (const QObject* child : w.children())
            if (const auto* cw = qobject_cast<const QWidget*>(child); cw && cw->isVisible() && !cw->isWindow())
                children.append(cw);
    out << qint32(children.size());
    for (const QWidget* child : children)
        Save(out, *child);
}

QWidget* Load(QDataStream& in, QWidget* parent)
{
    qint32 kind = 0;
    QRect place;
    QFont font;
    QPalette palette;
    bool fill = false;
    in >> kind >> place >> font >> palette >> fill;
    QWidget* w = nullptr;
    switch (static_cast<TKind>(kind)) {
    case TKind::Label: {
        QString text;
        TPicture picture;
        qint32 alignment = 0;
        in >> text >> picture >> alignment;
        auto* label = new QLabel{text, parent};
        if (!picture.pixmap.isNull())
            label->setPixmap(picture.pixmap);
        label->setAlignment(Qt::Alignment{alignment});
        w = label;
        break;
    }
    case TKind::Button: {
        QString text;
        TPicture picture;
        QSize iconSize;
        in >> text >> picture >> iconSize;
        auto* button = new QPushButton{text, parent};
        if (!picture.pixmap.isNull())
            button->setIcon(QIcon{picture.pixmap});
        button->setIconSize(iconSize);
        w = button;
        break;
    }
    case TKind::Text: {
        QString text;
        qint32 down = 0;
        qint32 across = 0;
        in >> text >> down >> across;
        auto* edit = new QPlainTextEdit{text, parent};
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(down));
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(across));
        w = edit;
        break;
    }
    case TKind::Frame: {
        qint32 style = 0;
        in >> style;
        auto* frame = new QFrame{parent};
        frame->setFrameStyle(style);
        w = frame;
        break;
    }
    case TKind::Table: {
        qint32 rows = 0;
        qint32 columns = 0;
        bool across = false;
        bool down = false;
        qint32 downBar = 0;
        qint32 acrossBar = 0;
        qint32 grid = 0;
        qint32 current = -1;
        in >> rows >> columns >> across >> down >> downBar >> acrossBar >> grid >> current;
        auto* table = new QTableWidget{rows, columns, parent};
        table->horizontalHeader()->setVisible(across);
        table->verticalHeader()->setVisible(down);
        table->verticalHeader()->setMinimumSectionSize(0);
        table->horizontalHeader()->setMinimumSectionSize(0);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(downBar));
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(acrossBar));
        table->setShowGrid(grid != 0);
        for (int c = 0; c < columns; ++c) {
            QString title;
            qint32 width = 0;
            in >> title >> width;
            table->setHorizontalHeaderItem(c, new QTableWidgetItem{title});
            table->setColumnWidth(c, width);
        }
        for (int r = 0; r < rows; ++r) {
            qint32 height = 0;
            in >> height;
            table->setRowHeight(r, height);
            for (int c = 0; c < columns; ++c) {
                QString text;
                TPicture picture;
                in >> text >> picture;
                auto* item = new QTableWidgetItem{text};
                if (!picture.pixmap.isNull())
                    item->setData(Qt::DecorationRole, picture.pixmap);
                table->setItem(r, c, item);
            }
        }
        if (current >= 0)
            table->selectRow(current);
        w = table;
        break;
    }
    case TKind::Plain: w = new QWidget{parent}; break;
    }
    if (!w || in.status() != QDataStream::Ok)
        throw std::runtime_error{"the saved look is damaged"};
    w->setGeometry(place);
    w->setFont(font);
    w->setPalette(palette);
    w->setAutoFillBackground(fill);
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count; ++i)
        Load(in, w);
    return w;
}

} // namespace

void SaveLook(const QWidget& window, const QString& path)
{
    QFile file{path};
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error{"cannot write " + path.toStdString()};
    QDataStream out{&file};
    out << window.windowTitle() << QApplication::font();
    Save(out, window);
    if (out.status() != QDataStream::Ok || !file.flush())
        throw std::runtime_error{"cannot write " + path.toStdString()};
}

std::unique_ptr<QWidget> BuildFloor(const QString& path)
{
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error{"cannot read " + path.toStdString()};
    QDataStream in{&file};
    QString title;
    QFont font;
    in >> title >> font;
    QApplication::setFont(font);
    std::unique_ptr<QWidget> window{Load(in, nullptr)};
    window->setWindowTitle(title);
    window->resize(window->geometry().size());
    return window;
}

} // namespace kmfm::bench
