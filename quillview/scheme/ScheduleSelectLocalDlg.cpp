/*
 * Shows the stored schedules as a tree of check boxes where at most one stays checked, with the
 * chosen week beside it. A store notification emits sig_UpdateResource, and its slot rebuilds the
 * tree around the id in m_dwScheduleID. A click goes through slot_itemClicked, which changes that
 * id, the preview and the two choice fields together. The caller reads the public fields after the
 * dialog closes.
 */
#include "ScheduleSelectLocalDlg.h"

#include "skin/SkinPictures.h"
#include "ScheduleTreeItems.h"
#include "ScheduleWnd.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/QluPushButton.h"
#include "widgets/StretchImage.h"

#include <Almanac.h>
#include <Lexa.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QSignalBlocker>

ScheduleSelectLocalDlg::ScheduleSelectLocalDlg(unsigned int scheduleId, QWidget* parent)
    : CustomDialog(parent)
    , m_dwScheduleID(scheduleId)
    , m_iCreateSchedule(0)
    , m_bChosen(false)
    , m_pLastChosen(nullptr)
{
    m_pToolbar = new StretchImage(SkinPicture::MenuMiddle, this);
    auto* bar = new QHBoxLayout(m_pToolbar);
    bar->setContentsMargins(6, 2, 6, 2);
    m_pCreateBtn = new CustomButton(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_SCHEDULE"), m_pToolbar);
    m_pCreateBtn->setObjectName(QStringLiteral("createButton"));
    m_pCreateBtn->setIcon(QIcon(SkinPicture::Btn_Create_Schedule));
    bar->addWidget(m_pCreateBtn);
    bar->addStretch();

    m_pTree = new CheckBoxTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("scheduleTree"));
    m_pTree->setProperty("treeFrame", false);
    m_pWeek = new ScheduleWnd(this);
    m_pWeek->setObjectName(QStringLiteral("weekPreview"));
    m_pWeek->setReadOnly(true);
    // Seven rows of 82 that overlap by one pixel take 6 * 81 + 82 = 568 pixels, the height given
    // to the tree.
    m_pWeek->resizeItem(720, 82);
    m_pSeparator = new QWidget(this);
    m_pSeparator->setObjectName(QStringLiteral("fadeRule"));
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));

    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_SCHEDULE"));
    resize(945, 720);

    connect(m_pCreateBtn, &CustomButton::clicked, this, &ScheduleSelectLocalDlg::slot_createSchedule);
    connect(m_pOk, &QluPushButton::clicked, this, &ScheduleSelectLocalDlg::slot_enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &ScheduleSelectLocalDlg::slot_cancel);
    connect(m_pTree, &QTreeWidget::itemClicked, this, &ScheduleSelectLocalDlg::slot_itemClicked);
    connect(this, &ScheduleSelectLocalDlg::sig_UpdateResource, this,
            &ScheduleSelectLocalDlg::slot_UpdateResource);

    // Registration comes last: a notification leads to slot_UpdateResource, which needs the
    // connection, the tree and the preview to exist.
    SCHE_AddObserver(this);
}

ScheduleSelectLocalDlg::~ScheduleSelectLocalDlg()
{
    // No notification reaches the dialog once this returns.
    SCHE_DeleteObserver(this);
}

void ScheduleSelectLocalDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleSelectLocalDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

// Rebuilds the list from the store and finds the choice again by id, because the old item pointers
// die with clear(). If id 7 was chosen and is still stored, its new item is checked; if it is
// gone, the id falls back to 0.
void ScheduleSelectLocalDlg::slot_UpdateResource()
{
    const QSignalBlocker blocker(m_pTree);
    m_pTree->clear();
    m_pLastChosen = nullptr;
    m_bChosen = false;
    const QList<QTreeWidgetItem*> items = ScheduleTreeItems::All();
    for (QTreeWidgetItem* item : items) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        if (ScheduleTreeItems::IdOf(item) == m_dwScheduleID) {
            item->setCheckState(0, Qt::Checked);
            m_pLastChosen = item;
            m_bChosen = true;
            updateScheduleTimeSection(m_dwScheduleID);
        }
    }
    m_pTree->addTopLevelItems(items);
    // An item can become current only once it is in the tree, so this follows addTopLevelItems.
    if (m_pLastChosen)
        m_pTree->setCurrentItem(m_pLastChosen);
    else
        m_dwScheduleID = 0;
    m_pTree->resizeToContents();
}

// An id that the store no longer has leaves an empty week, since loadSchedule clears the rows in
// either case.
void ScheduleSelectLocalDlg::updateScheduleTimeSection(unsigned int id)
{
    m_pWeek->loadSchedule(id);
}

void ScheduleSelectLocalDlg::Choose(QTreeWidgetItem* item)
{
    m_dwScheduleID = ScheduleTreeItems::IdOf(item);
    updateScheduleTimeSection(m_dwScheduleID);
    m_pLastChosen = item;
    m_bChosen = true;
}

// Makes the check boxes act as one choice that can also be undone. With id 3 chosen, a click on
// the entry with id 5 unchecks 3, checks 5 and loads its week. A click on the box of 5 then
// unchecks it and sets the id to 0, and one more click on that box chooses 5 again.
void ScheduleSelectLocalDlg::slot_itemClicked(QTreeWidgetItem* item, int)
{
    if (item == nullptr)
        return;
    const QSignalBlocker blocker(m_pTree);
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_pTree->topLevelItem(i);
        if (other != item)
            other->setCheckState(0, Qt::Unchecked);
    }
    // Qt toggles the box before it reports the click, so the state read here is the new one. A
    // click on the name of the chosen entry leaves it checked and changes nothing. m_pLastChosen
    // is kept after an uncheck, so the next click on the entry still comes here and isn't forced
    // to checked.
    if (item == m_pLastChosen) {
        if (item->checkState(0) == Qt::Unchecked) {
            m_dwScheduleID = 0;
            m_pWeek->clear();
            m_bChosen = false;
        } else if (!m_bChosen) {
            Choose(item);
        }
        return;
    }
    // A click on the name doesn't toggle the box, so the check is set here for both kinds of
    // click.
    item->setCheckState(0, Qt::Checked);
    Choose(item);
}

void ScheduleSelectLocalDlg::slot_enter()
{
    accept();
}

// Clicks have already written m_dwScheduleID, so after a rejected dialog the caller must not take
// it as the choice.
void ScheduleSelectLocalDlg::slot_cancel()
{
    reject();
}

void ScheduleSelectLocalDlg::slot_createSchedule()
{
    // Set before accept() so that it is in place when exec() returns. The id keeps its last value,
    // so the caller has to test this flag first.
    m_iCreateSchedule = 1;
    accept();
}

void ScheduleSelectLocalDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_pToolbar->setGeometry(10, 50, 923, 33);
    m_pTree->setGeometry(10, 83, 200, 568);
    m_pWeek->setGeometry(218, 83, 715, 570);
    m_pSeparator->setGeometry(0, 660, event->size().width(), 1);
    m_pOk->setGeometry(820, 670, 90, 32);
    m_pCancel->setGeometry(710, 670, 90, 32);
}
