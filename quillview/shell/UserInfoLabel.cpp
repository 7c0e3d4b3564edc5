/*
 * Keeps a small card of user details and floats it above the label. setUserInfo on the label hands
 * the texts to the card, which adds the captions and the current time. Mouse events go through
 * showUserInfo, which works out the position anew, so the card follows a label that has moved.
 */
#include "UserInfoLabel.h"

#include "widgets/ElidedLabel.h"

#include "Lexa.h"

#include <QDateTime>
#include <QFrame>

UserInfoLabel::UserInfoToolTip::UserInfoToolTip(QWidget* parent) : QMenu(parent)
{
    // The card is still hidden, so Qt holds the resize event back until the first show; by then
    // the children that resizeEvent lays out exist. showUserInfo relies on the height of 100.
    setFixedSize(240, 100);
    // Made before the labels, so it lies beneath them: siblings stack in order of creation.
    m_pBackground = new QFrame(this);
    m_pBackground->setObjectName(QStringLiteral("userInfoBackground"));
    m_pName = new ElidedLabel(this);
    m_pType = new QLabel(this);
    m_pLoginTime = new QLabel(this);
    // The cast gives the braced list a single element type, which the loop could not deduce from
    // mixed pointers.
    for (QLabel* line : {static_cast<QLabel*>(m_pName), m_pType, m_pLoginTime})
        line->setObjectName(QStringLiteral("userInfoLine"));
    hide();
}

void UserInfoLabel::UserInfoToolTip::setUserInfo(const QString& name, const QString& type)
{
    m_pName->setText(LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME") + QStringLiteral(": ") + name);
    m_pType->setText(LANGUAGE_SRC_GetResourceString("IDCS_USER_TYPE") + QStringLiteral(": ") + type);
    m_pLoginTime->setText(LANGUAGE_SRC_GetResourceString("IDCS_LOGIN_TIME") + QStringLiteral(": ")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/M/d h:mm:ss")));
}

QString UserInfoLabel::UserInfoToolTip::nameText() const { return m_pName->text(); }
QString UserInfoLabel::UserInfoToolTip::typeText() const { return m_pType->text(); }
QString UserInfoLabel::UserInfoToolTip::loginTimeText() const { return m_pLoginTime->text(); }

void UserInfoLabel::UserInfoToolTip::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    const int w = width();
    m_pBackground->setGeometry(0, 0, w, height());
    // At the width of 240 a line runs from x 20 to 230.
    m_pName->setGeometry(20, 2, w - 30, 30);
    m_pType->setGeometry(20, 32, w - 30, 30);
    m_pLoginTime->setGeometry(20, 64, w - 30, 30);
}

UserInfoLabel::UserInfoLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_pCard(new UserInfoToolTip(this))
{
}

void UserInfoLabel::setUserInfo(const QString& name, const QString& type)
{
    m_pCard->setUserInfo(name, type);
}

void UserInfoLabel::showUserInfo()
{
    // Lifted by the card's own height: for a label whose top is at 1050, the card covers 950 to
    // 1050 and ends where the label begins.
    m_pCard->move(mapToGlobal(QPoint(0, 0)) - QPoint(0, 100));
    m_pCard->show();
}

void UserInfoLabel::enterEvent(QEvent* event)
{
    showUserInfo();
    QLabel::enterEvent(event);
}

void UserInfoLabel::leaveEvent(QEvent* event)
{
    m_pCard->hide();
    QLabel::leaveEvent(event);
}

void UserInfoLabel::mousePressEvent(QMouseEvent*) { showUserInfo(); }
void UserInfoLabel::mouseReleaseEvent(QMouseEvent*) { showUserInfo(); }
