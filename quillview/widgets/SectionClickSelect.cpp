#include "SectionClickSelect.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>

SectionClickSelect::SectionClickSelect(QDateTimeEdit* edit, QLineEdit* text)
    : QObject(edit), m_pEdit(edit), m_pText(text)
{
    if (m_pText)
        m_pText->installEventFilter(this);
}

bool SectionClickSelect::eventFilter(QObject* watched, QEvent* event)
{
    // The press has put the cursor, and with it the edit's current section, where the pointer
    // is; a drag that selected text keeps its selection.
    if (watched == m_pText && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && !m_pText->hasSelectedText() && m_pEdit->isEnabled() && !m_pEdit->isReadOnly())
        m_pEdit->setSelectedSection(m_pEdit->currentSection());
    return QObject::eventFilter(watched, event);
}
