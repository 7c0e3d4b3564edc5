/*
 * A one-button message box, run modally with exec() by TimeSectionInputBox, which ignores its
 * result. The layout is derived from the current size on each resize.
 */
#include "TimeSectionInputWarningBox.h"

#include "skin/SkinPictures.h"
#include "widgets/AdaptImage.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

#include <QLabel>
#include <QVariant>

namespace DEVICE {

TimeSectionInputWarningBox::TimeSectionInputWarningBox(QWidget* parent)
    : CustomDialog(parent)
{
    m_pIcon = new AdaptImage(SkinPicture::Error, this);
    m_pMessage = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_INVALID_SNIPPET_TIME"), this);
    m_pMessage->setWordWrap(true);
    m_pMessage->setProperty("skinText", "message");
    m_pRule = new QWidget(this);
    m_pRule->setObjectName(QStringLiteral("fadeRule"));
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    resize(450, 200);
    connect(m_pOk, &QluPushButton::clicked, this, &TimeSectionInputWarningBox::slot_Enter);
}

void TimeSectionInputWarningBox::slot_Enter()
{
    accept();
}

void TimeSectionInputWarningBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pIcon->setGeometry(20, 60, 48, 48);
    // The text runs from 80 to 21 short of the right edge: at the initial width of 450 that is 349
    // wide.
    m_pMessage->setGeometry(80, 60, w - 21 - 80, 48);
    // The line and the button hang from the bottom edge: at height 200 they sit at 135 and 150.
    m_pRule->setGeometry(0, h - 65, w, 1);
    m_pOk->setGeometry((w - 90) / 2, h - 50, 90, 30);
}

} // namespace DEVICE
