#include "CFuncPanePage.h"

#include "Lexa.h"

#include <QLabel>

CFuncPanePage::CFuncPanePage(QWidget* parent, unsigned int viewId)
    : QWidget(parent), m_dwViewID(viewId)
{
    setObjectName(QStringLiteral("funcPanePage"));
    m_pCaption = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_FUNCTION_PANEL_HOME"), this);
    m_pCaption->setAlignment(Qt::AlignCenter);
    m_pCaption->setStyleSheet(QStringLiteral("color: rgb(192,193,194); font: bold 18px;"));
}

void CFuncPanePage::resizeEvent(QResizeEvent*)
{
    m_pCaption->setGeometry(0, 0, width(), 80);
}
