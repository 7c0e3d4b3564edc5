/*
 * Builds a page from a title band, a body and two buttons, and turns certain keys into clicks on
 * those buttons. Mouse and keyboard thus share one path: the button's clicked signal leads to
 * slot_Enter or slot_Cancel, which here roll the page's group back through
 * CFunPageShortcutManager. The resize code places the band, titles and body but not the buttons,
 * which keep the constructor's geometry until a derived page moves them.
 */
#include "TitleViewBase.h"

#include "skin/SkinPictures.h"
#include "AdjustText.h"
#include "CFunPageShortcutManager.h"
#include "PageTitleStyle.h"
#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluScrollArea.h"

#include "Lexa.h"

#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

TitleViewBase::TitleViewBase(QWidget* parent, bool scrolling)
    : CFuncPageWorkLayerWidget(parent), m_pScrollArea(nullptr)
{
    m_pTitleImage = new StretchImage(SkinPicture::viewTop, this);
    // Has no parent yet; the branch below gives it to the scroll area or to the page.
    m_pBodyWidget = new QWidget;
    m_pBodyWidget->setObjectName(QStringLiteral("pageBody"));
    m_pBodyWidget->setProperty("pageBody", QStringLiteral("plain"));
    m_pMainTitle = PageTitleStyle::MainTitle(this);
    m_pTipIcon = new AdaptImage(SkinPicture::TipInfo, this);
    m_pChildTitle = PageTitleStyle::ChildTitle(this);

    // In a scrolling page the buttons must move with the content, so they become children of the
    // body and their coordinates count from its corner. Otherwise they count from the page's
    // corner.
    QWidget* buttonParent = this;
    if (scrolling) {
        m_pScrollArea = new QluScrollArea(this);
        m_pBodyWidget->setMinimumSize(1024, 300);
        m_pScrollArea->setWidget(m_pBodyWidget);
        buttonParent = m_pBodyWidget;
    } else {
        // Joins the page before the buttons are created, so they stack above it; in the other
        // order the body would cover them.
        m_pBodyWidget->setParent(this);
    }
    m_pOKBtn = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), buttonParent);
    m_pOKBtn->setObjectName(QStringLiteral("okButton"));
    m_pOKBtn->setDefault(true);
    m_pCancelBtn = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), buttonParent);
    m_pCancelBtn->setObjectName(QStringLiteral("cancelButton"));
    m_pOKBtn->setGeometry(670, 240, 90, 30);
    m_pCancelBtn->setGeometry(550, 240, 90, 30);
    // The slots are virtual, so this connection and the next reach a derived page's override
    // without being made again.
    connect(m_pOKBtn, &QluPushButton::clicked, this, &TitleViewBase::slot_Enter);
    connect(m_pCancelBtn, &QluPushButton::clicked, this, &TitleViewBase::slot_Cancel);
    // Lets the page itself take the focus by Tab or click, so that its key handling works when no
    // child has the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void TitleViewBase::setMainTitle(const QString& text) { m_pMainTitle->setText(text); }

void TitleViewBase::setChildTitle(const QString& text) { m_pChildTitle->setText(text); }

void TitleViewBase::slot_Enter()
{
    CFunPageShortcutManager::GetInstance()->RollbackGroup(GetRollbackGroup());
}

void TitleViewBase::slot_Cancel()
{
    CFunPageShortcutManager::GetInstance()->RollbackGroup(GetRollbackGroup());
}

void TitleViewBase::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    QluPushButton* button = nullptr;
    // Keypad Enter carries KeypadModifier and would fail the NoModifier test of the last branch,
    // hence its own branch, which tests that one bit and so also accepts further modifiers. The
    // other branches compare exactly: Ctrl+Return matches none of them and goes to the base class.
    if (modifiers == Qt::ControlModifier && key == Qt::Key_Period)
        button = m_pCancelBtn;
    else if (modifiers != Qt::NoModifier && (modifiers & Qt::KeypadModifier) && key == Qt::Key_Enter)
        button = m_pOKBtn;
    else if (modifiers == Qt::NoModifier && key == Qt::Key_Escape)
        button = m_pCancelBtn;
    else if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter))
        button = m_pOKBtn;
    if (!button) {
        CFuncPageWorkLayerWidget::keyPressEvent(event);
        return;
    }
    if (button->isVisible() && button->isEnabled())
        button->click();
    // click() runs the slot before returning, so the page's action has already been started here.
    // Accepting the key also when the button was hidden or disabled keeps it from travelling on to
    // the parent widget.
    event->accept();
}

void TitleViewBase::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    m_pTitleImage->setGeometry(0, 0, w, 150);
    // The text is measured first because its line count sets the label's height: at w = 1024 the
    // main title is 974 wide, and two lines make it 50 high.
    const int mainLines = AdjustText(m_pMainTitle, w - 50);
    m_pMainTitle->setGeometry(40, 45, w - 50, 25 * mainLines);
    m_pTipIcon->setGeometry(55, 82, 32, 32);
    const int childLines = AdjustText(m_pChildTitle, w - 110);
    m_pChildTitle->setGeometry(95, 87, w - 110, 20 * childLines);
    if (m_pScrollArea)
        m_pScrollArea->setGeometry(0, 150, w, h - 150);
    else
        m_pBodyWidget->setGeometry(0, 150, w, h - 150);
}
