/*
 * Fills item views with made-up entries so that their checked, current, selected, disabled and
 * collapsed looks stand side by side. The constructor builds the plain views, scroll area,
 * splitters and menu itself, then calls two helpers for the check-box list and the navigation
 * tree. Models, parents and contents are set up before current rows, scroll positions and sizes,
 * since those refer to what is already there. Widgets lie at fixed pixel positions, with captions
 * 20 to 22 pixels above.
 */
#include "ListsPage.h"

#include "GalleryLooks.h"
#include "widgets/CheckBoxHeaderView.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLabel.h"
#include "widgets/QluMenu.h"
#include "widgets/QluScrollArea.h"
#include "widgets/QluSplitter.h"
#include "widgets/VistaTreeWidget.h"

#include <QIcon>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Makes a checkable item that belongs to nobody yet; the caller hands it over with appendRow,
// which takes ownership.
QStandardItem* item(const QString& text, const QString& icon, Qt::CheckState check)
{
    auto* it = new QStandardItem(QIcon(icon), text);
    it->setCheckable(true);
    it->setCheckState(check);
    return it;
}

QWidget* panel(QWidget* parent, const QColor& color)
{
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_StyledBackground);
    // The sheet has no selector, so it also applies to widgets placed inside the panel. QColor(30,
    // 37, 44) becomes #1e252c here.
    w->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return w;
}

} // namespace

ListsPage::ListsPage(QWidget* parent)
    : QWidget(parent)
{
    // A tree with branches open and closed, check boxes in all three states, a header.
    auto* model = new QStandardItemModel(this);
    model->setHorizontalHeaderLabels({QStringLiteral("Resource"), QStringLiteral("Type")});
    // The partial state is given by hand and agrees with the children added below, two of which
    // are checked and two not.
    QStandardItem* area = item(QStringLiteral("Warehouse"), QStringLiteral(":/skin/home.png"), Qt::PartiallyChecked);
    area->setAutoTristate(true);
    const char* cams[] = {"Gate", "Loading bay", "Office", "Parking"};
    // Gate and Loading bay are checked, Office and Parking are not; only Parking, at index 3, gets
    // the disconnected picture.
    for (int i = 0; i < 4; ++i) {
        area->appendRow({item(QString::fromLatin1(cams[i]),
                              i == 3 ? QStringLiteral(":/skin/camera_disconnect.png") : QStringLiteral(":/skin/camera.png"),
                              i < 2 ? Qt::Checked : Qt::Unchecked),
                         new QStandardItem(QStringLiteral("Channel"))});
    }
    QStandardItem* closed = item(QStringLiteral("Head office"), QStringLiteral(":/skin/home.png"), Qt::Unchecked);
    closed->appendRow(item(QStringLiteral("Lobby"), QStringLiteral(":/skin/camera.png"), Qt::Unchecked));
    QStandardItem* groups = item(QStringLiteral("Night rounds"), QStringLiteral(":/skin/group.png"), Qt::Checked);
    groups->appendRow(item(QStringLiteral("Yard"), QStringLiteral(":/skin/camera.png"), Qt::Checked));
    model->appendRow({area, new QStandardItem(QStringLiteral("Area"))});
    model->appendRow({closed, new QStandardItem(QStringLiteral("Area"))});
    model->appendRow({groups, new QStandardItem(QStringLiteral("Group"))});
    model->appendRow({item(QStringLiteral("Tour A"), QStringLiteral(":/skin/scheme.png"), Qt::Unchecked),
                      new QStandardItem(QStringLiteral("Scheme"))});
    auto* tree = new QTreeView(this);
    tree->setModel(model);
    // Only row 0 is opened, so Head office and Night rounds keep their closed branch markers. The
    // call needs an index of the model the view already has, so it follows setModel.
    tree->expand(model->index(0, 0));
    // Row 1 below row 0 is Loading bay, which takes the current-row look.
    tree->setCurrentIndex(model->index(1, 0, model->index(0, 0)));
    // The header has no columns to size until the model is set.
    tree->setColumnWidth(0, 220);
    tree->setGeometry(30, 40, 360, 330);
    GalleryLooks::caption("tree, check boxes, header", this)->move(30, 18);

    // A list as in a combo box's pop-up.
    auto* listModel = new QStandardItemModel(this);
    for (const char* text : {"1 x 1", "2 x 2", "3 x 3", "4 x 4", "5 x 5"})
        listModel->appendRow(new QStandardItem(QString::fromLatin1(text)));
    auto* list = new QListView(this);
    list->setModel(listModel);
    // Row 2 is the third entry, "3 x 3".
    list->setCurrentIndex(listModel->index(2, 0));
    list->setGeometry(420, 40, 200, 170);
    GalleryLooks::caption("list", this)->move(420, 18);

    // Scroll bars on a scroll area with a large content.
    auto* area2 = new QluScrollArea(this);
    // Made without a parent, because setWidget below makes the scroll area its owner.
    auto* content = panel(nullptr, QColor(30, 37, 44));
    // With resizing switched off the content keeps this size, and 900 by 700 in an area of 300 by
    // 200 calls for both scroll bars.
    content->setMinimumSize(900, 700);
    auto* note = new QluLabel(QStringLiteral("Scrolled content"), content);
    note->move(140, 30);
    area2->setWidgetResizable(false);
    area2->setWidget(content);
    area2->setGeometry(420, 240, 300, 200);
    // A scroll bar limits its value to its range, and the range comes from the content, so the
    // values follow setWidget. Scrolled by 100 and 10, the label at (140, 30) appears at about
    // (40, 20) in the view.
    area2->horizontalScrollBar()->setValue(100);
    area2->verticalScrollBar()->setValue(10);
    GalleryLooks::caption("scroll bars", this)->move(420, 220);

    // A splitter with its handles.
    auto* split = new QluSplitter(Qt::Horizontal, this);
    split->addWidget(panel(split, QColor(30, 37, 44)));
    // The second pane of the horizontal splitter is itself a vertical splitter, so handles of both
    // directions are seen.
    auto* right = new QluSplitter(Qt::Vertical, split);
    right->addWidget(panel(right, QColor(36, 45, 54)));
    right->addWidget(panel(right, QColor(30, 37, 44)));
    split->addWidget(right);
    split->setGeometry(30, 420, 360, 200);
    // 200 and 154 leave 6 of the 360 pixels for the handle. Sizes that do not add up to the space
    // are shared out in proportion, so 100 and 100 below simply mean equal halves.
    split->setSizes({200, 154});
    right->setSizes({100, 100});
    GalleryLooks::caption("splitters", this)->move(30, 398);

    // A menu, shown in place.
    auto* menu = new QluMenu(this);
    // A menu is normally a pop-up window; as a plain child it stays open in the page. Changing the
    // flags hides a widget, so this is done before show.
    menu->setWindowFlags(Qt::Widget);
    menu->addAction(QIcon(QStringLiteral(":/skin/menu_live_preview.png")), QStringLiteral("Live Preview"));
    QAction* checked = menu->addAction(QStringLiteral("Show channel names"));
    checked->setCheckable(true);
    checked->setChecked(true);
    menu->addSeparator();
    // addMenu does not take ownership of a submenu, so the parent given here is what deletes it.
    QluMenu* sub = new QluMenu(QStringLiteral("Split"), menu);
    sub->addAction(QStringLiteral("2 x 2"));
    menu->addMenu(sub);
    QAction* off = menu->addAction(QStringLiteral("Save view"));
    off->setEnabled(false);
    // Highlights the checked entry without the mouse, so the check mark is seen on the highlight.
    menu->setActiveAction(checked);
    // The height is asked for only after the last entry is added, so that all of them fit.
    menu->setGeometry(760, 40, 240, menu->sizeHint().height());
    menu->show();
    GalleryLooks::caption("menu", this)->move(760, 18);

    addCheckBoxList(1060, 40);
    addNavigationTree(1060, 420);
}

void ListsPage::addCheckBoxList(int x, int y)
{
    // A list of devices with a select-all box over its first column, rows selected whole.
    auto* list = new VistaTreeWidget(this);
    // Extended selection lets the two rows selected at the end stay selected together; single
    // selection would keep only one.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* header = new CheckBoxHeaderView(Qt::Horizontal, this);
    list->setHeader(header);
    // Column 0 has no title because the select-all box sits there. The rows likewise leave their
    // first text empty and hold only a check box in it.
    list->setHeaderLabels({QString(), QStringLiteral("Device"), QStringLiteral("Address"), QStringLiteral("Port")});
    auto* all = new QluCheckBox(header);
    all->setStyleSheet(QStringLiteral("QluCheckBox::indicator { width: 15px; height: 15px; }"));
    header->setSectionWidget(0, all);
    const char* names[] = {"Gate recorder", "Warehouse NVR", "Lobby camera", "Parking camera", "Roof camera"};
    QTreeWidgetItem* site = new QTreeWidgetItem(list, {QString(), QStringLiteral("Head office")});
    site->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QTreeWidgetItem(site, {QString(), QString::fromLatin1(names[i]),
                                                QStringLiteral("192.168.1.%1").arg(20 + i), QStringLiteral("6036")});
        item->setCheckState(0, i < 2 ? Qt::Checked : Qt::Unchecked);
    }
    auto* other = new QTreeWidgetItem(list, {QString(), QStringLiteral("Branch office")});
    other->setCheckState(0, Qt::Unchecked);
    // Gives the second site a branch marker; it stays closed, as only the first site is expanded.
    new QTreeWidgetItem(other, {QString(), QStringLiteral("Branch NVR")});
    list->expandItem(site);
    // The columns take 60 + 220 + 180 + 100 = 560 of the 620 pixels, which leaves room for a
    // vertical scroll bar.
    list->setColumnWidth(0, 60);
    list->setColumnWidth(1, 220);
    list->setColumnWidth(2, 180);
    list->setColumnWidth(3, 100);
    list->setGeometry(x, y, 620, 300);
    // Of the two selected rows Warehouse NVR is checked and Lobby camera is not, so the selection
    // is seen with both kinds of box.
    site->child(1)->setSelected(true);
    site->child(2)->setSelected(true);
    GalleryLooks::caption("check-box list with a select-all header", this)->move(x, y - 22);
}

void ListsPage::addNavigationTree(int x, int y)
{
    // An area tree with the check rule: a checked channel makes its ancestors partial.
    auto* tree = new CheckBoxTreeWidget(this);
    auto* area = new QTreeWidgetItem(tree, {QStringLiteral("Warehouse")});
    area->setIcon(0, QIcon(QStringLiteral(":/skin/home.png")));
    area->setCheckState(0, Qt::Unchecked);
    for (int d = 0; d < 2; ++d) {
        auto* device = new QTreeWidgetItem(area, {QStringLiteral("Recorder %1").arg(d + 1)});
        device->setIcon(0, QIcon(QStringLiteral(":/skin/group.png")));
        device->setCheckState(0, Qt::Unchecked);
        for (int c = 0; c < 4; ++c) {
            auto* channel = new QTreeWidgetItem(device, {QStringLiteral("Camera %1-%2").arg(d + 1).arg(c + 1)});
            // The fourth camera of each recorder, 1-4 and 2-4, has the disconnected picture.
            channel->setIcon(0, QIcon(c == 3 ? QStringLiteral(":/skin/camera_disconnect.png")
                                             : QStringLiteral(":/skin/camera.png")));
            channel->setCheckState(0, Qt::Unchecked);
        }
    }
    // Cameras 1-2 and 1-3 are checked after the whole tree is built, when both have their
    // ancestors. The states of Recorder 1 and Warehouse are not adjusted here; that is left to the
    // tree's rule.
    area->child(0)->child(1)->setCheckState(0, Qt::Checked);
    area->child(0)->child(2)->setCheckState(0, Qt::Checked);
    tree->setGeometry(x, y, 300, 380);
    // Camera 2-1 lies under the other recorder, so the current row is not one of the checked ones.
    tree->setCurrentItem(area->child(1)->child(0));
    GalleryLooks::caption("navigation tree", this)->move(x, y - 22);

    // The area picker: a combo box with a tree drop-down.
    auto* combo = new QluComboBoxTree(this);
    auto* top = new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), QStringLiteral("Head office"));
    top->appendRow(new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), QStringLiteral("Warehouse")));
    top->appendRow(new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), QStringLiteral("Parking")));
    // The model takes ownership of the top item and, through it, of the two areas below.
    combo->model()->appendRow(top);
    // The tree is 300 wide, so the picker starts 30 pixels to its right.
    combo->setGeometry(x + 330, y, 240, 28);
    GalleryLooks::caption("area picker", this)->move(x + 330, y - 22);
}
