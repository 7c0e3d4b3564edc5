/*
 * Places the composite widgets with sample values at fixed positions: address editors at the left,
 * the calendar below them, the short-cut strip at the right. Each address editor appears twice,
 * once enabled and once disabled, and both get their text through setText. The strip's pages are
 * built in full before they are added, and one is selected once all are in.
 */
#include "ToolkitPage.h"

#include "GalleryLooks.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/MyMacAddrEdit.h"
#include "widgets/QluCalendarWidget.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/ShortCutWnd.h"

#include <QCalendarWidget>
#include <QDate>

ToolkitPage::ToolkitPage(QWidget* parent)
    : QWidget(parent)
{
    addAddressEditors(30, 40);

    GalleryLooks::caption("month calendar", this)->move(30, 250);
    auto* calendar = new QluCalendarWidget(this);
    calendar->setGeometry(30, 270, 320, 290);
    // A fixed date, so the page looks the same whatever the day; it is set on the inner calendar.
    calendar->m_pCalendar->setSelectedDate(QDate(2024, 3, 7));

    addShortCutStrip(420, 40);
}

void ToolkitPage::addAddressEditors(int x, int y)
{
    GalleryLooks::caption("IPv4 address, normal and disabled", this)->move(x, y - 22);
    auto* ip = new MyIpAddrEdit(this);
    ip->setText(QStringLiteral("192.168.1.10"));
    ip->setGeometry(x, y, 200, 26);
    auto* ipOff = new MyIpAddrEdit(this);
    ipOff->setText(QStringLiteral("10.0.0.1"));
    ipOff->setEnabled(false);
    ipOff->setGeometry(x, y + 40, 200, 26);

    GalleryLooks::caption("MAC address, normal and disabled", this)->move(x, y + 90);
    auto* mac = new MyMacAddrEdit(this);
    mac->setText(QStringLiteral("00:1a:2b:3c:4d:5e"));
    mac->setGeometry(x, y + 112, 260, 26);
    auto* macOff = new MyMacAddrEdit(this);
    // The same address as above in capitals, so both letter cases go through setText.
    macOff->setText(QStringLiteral("00:1A:2B:3C:4D:5E"));
    macOff->setEnabled(false);
    macOff->setGeometry(x, y + 152, 260, 26);
}

void ToolkitPage::addShortCutStrip(int x, int y)
{
    GalleryLooks::caption("short-cut strip", this)->move(x, y - 22);
    auto* strip = new ShortCutWnd(this);
    const struct
    {
        const char* icon;
        const char* text;
        // Handed on to addItem as it stands; only the last row gives something other than 0.
        int fixedWidth;
    } items[] = {{":/skin/right_monitor_spot.png", "Monitor point rights", 0},
                 {":/skin/right_dev.png", "Device rights", 0},
                 {":/skin/right_system.png", "System rights", 305}};
    for (const auto& item : items) {
        // Title and boxes are children of the page, so their positions count from its corner and
        // they move with it.
        auto* page = new QWidget;
        auto* title = new QluLabel(QString::fromLatin1(item.text), page);
        title->move(0, 0);
        for (int i = 0; i < 4; ++i) {
            auto* box = new QluCheckBox(QStringLiteral("Right %1").arg(i + 1), page);
            // Rights 1 and 3 are checked, 2 and 4 are not; the boxes lie at heights 30, 58, 86 and
            // 114.
            box->setChecked(i % 2 == 0);
            box->move(0, 30 + 28 * i);
        }
        strip->addItem(QLatin1String(item.icon), QLatin1String(item.text), page, item.fixedWidth);
    }
    // Comes after the loop, because the items must exist before one can be selected.
    strip->selectItem(1);
    strip->setGeometry(x, y, 900, 520);
}
