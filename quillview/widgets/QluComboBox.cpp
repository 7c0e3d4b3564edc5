#include "QluComboBox.h"

#include "SkinEditBackground.h"

#include <QFrame>
#include <QListView>
#include <QPainter>
#include <QStyleOptionComboBox>

QluComboBox::QluComboBox(QWidget* parent)
    : QComboBox(parent), m_bPopUpSkinned(false)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void QluComboBox::showPopup()
{
    skinPopUp();
    QComboBox::showPopup();
}

// Built on the first opening: pages hold many combo boxes that are never opened, and each
// pop-up is a styled window with a list and its scroll bars.
void QluComboBox::skinPopUp()
{
    if (m_bPopUpSkinned)
        return;
    m_bPopUpSkinned = true;
    // Qt's own list gives way to a plain one; a view that a subclass chose stays.
    if (qstrcmp(view()->metaObject()->className(), "QComboBoxListView") == 0)
        setView(new QListView(this));
    // Qt's pop-up container is a private QFrame child; only its class name finds it.
    for (QFrame* frame : findChildren<QFrame*>()) {
        if (qstrcmp(frame->metaObject()->className(), "QComboBoxPrivateContainer") == 0) {
            frame->setWindowFlags(frame->windowFlags() | Qt::FramelessWindowHint);
            frame->setAttribute(Qt::WA_TranslucentBackground);
            break;
        }
    }
}

void QluComboBox::paintEvent(QPaintEvent*)
{
    SkinEditBackground::paint(this);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &p, this);
    style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &p, this);
}
