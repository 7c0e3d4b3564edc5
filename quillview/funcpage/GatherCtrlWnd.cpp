/*
 * Joins title bar, body and header buttons into one panel and keeps them in step. Selection runs
 * through slot_SelChanged, whether it comes from a press, addItem or setCurrentWidget, and m_Items
 * links each button to its widget and caption. Collapsing and expanding run through
 * slot_statuChanged, reached from the arrow or from the end of a splitter drag. The expanded state
 * itself is held by the title bar, not here.
 */
#include "GatherCtrlWnd.h"

#include "skin/SkinPictures.h"
#include "GButtonDown.h"
#include "GButtonTop.h"
#include "GMiddleView.h"
#include "widgets/StretchImage.h"
#include "widgets/QluSplitter.h"

#include "Lexa.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

GatherCtrlWnd::GatherCtrlWnd(QWidget* parent)
    : QWidget(parent), m_pLayout(nullptr), m_pSplitter(nullptr)
{
    m_pTitle = new GButtonTop(LANGUAGE_SRC_GetResourceString("IDCS_SHORTCUT"), this);
    // Made without a parent; setLayout in initLayout makes it a child of the panel.
    m_pBody = new GMiddleView;
    const QString edge = SkinPicture::View_Left_Area_Edge;
    m_pLeftEdge = new StretchImage(edge, this);
    m_pRightEdge = new StretchImage(edge, this);
    setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(COLLAPSED_WIDTH);
    connect(m_pTitle, &GButtonTop::sig_statuChanged, this, &GatherCtrlWnd::slot_statuChanged);
    // Needs the title, body and edges to exist already, since it places them all.
    initLayout();
    resize(EXPANDED_WIDTH, EXPANDED_WIDTH);
}

void GatherCtrlWnd::initLayout()
{
    m_pTitle->setFixedHeight(30);
    m_pLeftEdge->setFixedWidth(1);
    m_pRightEdge->setFixedWidth(1);
    m_pLayout = new QVBoxLayout;
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pTitle);
    m_pLayout->addWidget(m_pBody);
    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pLeftEdge);
    row->addLayout(m_pLayout);
    row->addWidget(m_pRightEdge);
    setLayout(row);
}

void GatherCtrlWnd::addItem(const QString& iconPath, const QString& caption, QWidget* widget)
{
    GButtonDown* button = new GButtonDown(iconPath, caption, this);
    connect(button, &GButtonDown::sig_SelChanged, this, &GatherCtrlWnd::slot_SelChanged);
    button->setFixedHeight(35);
    // Title and body are already in the column, so header buttons line up below the body in the
    // order they are added.
    m_pLayout->addWidget(button);
    // The item has to be in the list before the selection: slot_SelChanged looks the button up
    // there and would otherwise leave every button unselected.
    m_Items.append(ItemData{caption, button, widget});
    slot_SelChanged(button);
}

void GatherCtrlWnd::setCurrentWidget(QWidget* w)
{
    if (!w)
        return;
    // Stays null when no item holds w; the buttons are then all reset, while body and title keep
    // what they showed.
    const GButtonDown* button = nullptr;
    for (const ItemData& item : m_Items)
        if (item.pWidget == w) {
            button = item.pButton;
            break;
        }
    slot_SelChanged(button);
}

void GatherCtrlWnd::appendItem(GButtonDown* button, const QString& caption, QWidget* widget)
{
    // The button's height is left to the caller too; addItem fixes its own buttons at 35.
    m_pLayout->addWidget(button);
    m_Items.append(ItemData{caption, button, widget});
}

void GatherCtrlWnd::slot_SelChanged(const GButtonDown* btnSelected)
{
    // Every button is reset first, including the pressed one that had already marked itself; the
    // second pass restores only the match.
    for (const ItemData& item : m_Items) {
        item.pButton->setSelected(false);
        item.pButton->onImageNormal();
    }
    for (const ItemData& item : m_Items) {
        if (item.pButton != btnSelected)
            continue;
        item.pButton->setSelected(true);
        item.pButton->onImageSelect();
        m_pBody->setMidView(item.pWidget);
        m_pTitle->setText(item.strCaption);
        break;
    }
}

void GatherCtrlWnd::attachSplitter(QSplitter* s)
{
    m_pSplitter = s;
    // A plain QSplitter fails the cast: the panel still sets its sizes, but the end of a drag then
    // triggers nothing.
    if (QluSplitter* splitter = qobject_cast<QluSplitter*>(s))
        connect(splitter, &QluSplitter::sig_moveFinished, this, &GatherCtrlWnd::slot_fixed);
}

bool GatherCtrlWnd::isExpanded() const { return m_pTitle->isExpanded(); }

void GatherCtrlWnd::slot_statuChanged(bool statu)
{
    // After an arrow click the title already holds this state, but slot_fixed comes here without
    // it, so it is stored in either case.
    m_pTitle->changeStatu(statu);
    m_pBody->changeStatu(statu);
    for (const ItemData& item : m_Items)
        item.pButton->setVisible(statu);
    const int width = statu ? EXPANDED_WIDTH : COLLAPSED_WIDTH;
    if (m_pSplitter)
        fixedBySplitter(width);
    else
        emit sig_fixed(width);
}

void GatherCtrlWnd::fixedBySplitter(int w)
{
    if (!m_pSplitter)
        return;
    // The second widget gets the rest: a splitter 1000 wide is asked for 280 and 720 when
    // expanding.
    m_pSplitter->setSizes({w, m_pSplitter->width() - w});
    resize(w, height());
}

void GatherCtrlWnd::slot_fixed()
{
    // The width is read once and one branch runs at most, so a drag toggles once. An expanded
    // panel left at 100 snaps to 35, a collapsed one left at 100 opens to 280, and an expanded one
    // left at 200 keeps that width.
    const int w = width();
    if (isExpanded() && w <= 120)
        slot_statuChanged(false);
    else if (!isExpanded() && w >= 36)
        slot_statuChanged(true);
}
