/*
 * Reads the pictures from the skin resources once, when the sheet is built, and places them left
 * to right in rows like words in a paragraph. The result is kept as cells holding the reduced
 * picture, its name and its position, and painting only walks through those cells. The sheet then
 * fixes its own size, and the page puts it into a scroll area that leaves that size alone.
 */
#include "SkinSheetPage.h"

#include "widgets/QluScrollArea.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The pictures laid out in rows at a fixed width.
class SkinSheet : public QWidget
{
public:
    explicit SkinSheet(int width)
    {
        const QStringList filters = {QStringLiteral("*.png"), QStringLiteral("*.bmp"),
                                     QStringLiteral("*.ico"), QStringLiteral("*.gif")};
        const QStringList names = QDir(QStringLiteral(":/skin"))
                                      .entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
        const int margin = 12;
        int x = margin, y = margin, rowHeight = 0;
        for (const QString& name : names) {
            QImage image(QStringLiteral(":/skin/") + name);
            // Large backgrounds are shown reduced.
            if (image.width() > 240 || image.height() > 120)
                image = image.scaled(QSize(240, 120), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // A cell is at least 96 wide so that a small picture still has room for its name: a
            // 16-pixel icon takes 96, and the next cell starts 110 further on.
            const int cellWidth = qMax(image.width(), 96);
            // At a width of 1860 a cell must end by 1848. Otherwise it starts a new row, below the
            // tallest picture of the last one plus 24 pixels for the name.
            if (x + cellWidth > width - margin) {
                x = margin;
                y += rowHeight + 24;
                rowHeight = 0;
            }
            m_cells.append({name, image, QPoint(x, y), cellWidth});
            x += cellWidth + 14;
            rowHeight = qMax(rowHeight, image.height());
        }
        // The last row needs its name line too. With no pictures the height is 12 + 0 + 24 + 12 =
        // 48.
        setFixedSize(width, y + rowHeight + 24 + margin);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        for (const Cell& c : m_cells) {
            // One pixel larger on each side, so it forms a thin frame and also shows through
            // transparent parts.
            p.fillRect(QRect(c.at - QPoint(1, 1), c.image.size() + QSize(2, 2)), QColor(40, 48, 56));
            p.drawImage(c.at, c.image);
            p.setPen(QColor(150, 158, 166));
            // The name takes 3 + 14 of the 24 pixels kept below a picture. It may run 10 into the
            // gap of 14 between cells, so neighbouring names stay 4 apart; longer ones lose their
            // middle.
            p.drawText(QRect(c.at.x(), c.at.y() + c.image.height() + 3, c.width + 10, 14),
                       Qt::AlignLeft | Qt::AlignTop,
                       p.fontMetrics().elidedText(c.name, Qt::ElideMiddle, c.width + 10));
        }
    }

private:
    struct Cell
    {
        QString name;
        QImage image;
        QPoint at;
        int width;
    };
    QVector<Cell> m_cells;
};

} // namespace

SkinSheetPage::SkinSheetPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QluScrollArea(this);
    area->setWidgetResizable(false);
    // Has no parent until setWidget makes the scroll area its owner.
    auto* sheet = new SkinSheet(1860);
    area->setWidget(sheet);
    // The scroll area fills its content with the content's own palette.
    sheet->setObjectName(QStringLiteral("skinSheet"));
    sheet->setStyleSheet(QStringLiteral("QWidget#skinSheet { background: rgb(20,25,30); }"));
    layout->addWidget(area);
}
