/*
 * Builds a yes/no question whose buttons end the dialog through accept or reject, so the caller
 * learns the answer from the dialog result. The widgets are children of the dialog and are freed
 * with it. Their positions are computed in resizeEvent rather than by a layout.
 */
#include "DeleteBox.h"

#include "skin/SkinPictures.h"
#include "widgets/AdaptImage.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

#include <QLabel>
#include <QVariant>

namespace DEVICE {

DeleteBox::DeleteBox(QWidget* parent)
    : CustomDialog(parent)
{
    m_pIcon = new AdaptImage(SkinPicture::Question, this);
    m_pText = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SURE_TO_DELETE"), this);
    m_pText->setWordWrap(true);
    m_pText->setProperty("skinText", "message");
    m_pRule = new QWidget(this);
    m_pRule->setObjectName(QStringLiteral("fadeRule"));
    m_pYes = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_YES"), this);
    m_pYes->setObjectName(QStringLiteral("yesButton"));
    m_pYes->setDefault(true);
    m_pNo = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_NO"), this);
    m_pNo->setObjectName(QStringLiteral("noButton"));
    resize(450, 200);
    connect(m_pYes, &QluPushButton::clicked, this, &DeleteBox::slot_yes);
    connect(m_pNo, &QluPushButton::clicked, this, &DeleteBox::slot_no);
}

void DeleteBox::slot_yes()
{
    accept();
}

void DeleteBox::slot_no()
{
    reject();
}

// Buttons sit either side of the centre: at 450 by 200, Yes spans 125 to 215 and No starts at 235,
// both at height 150. The text is 349 wide and wraps within its 48 pixels of height.
void DeleteBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pIcon->setGeometry(20, 60, 48, 48);
    m_pText->setGeometry(80, 60, w - 101, 48);
    m_pRule->setGeometry(0, h - 65, w, 1);
    m_pYes->setGeometry(w / 2 - 100, h - 50, 90, 30);
    m_pNo->setGeometry(w / 2 + 10, h - 50, 90, 30);
}

} // namespace DEVICE
