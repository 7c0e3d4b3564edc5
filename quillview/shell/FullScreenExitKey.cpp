#include "FullScreenExitKey.h"

#include "CMonitorViewManager.h"
#include "CViewElement.h"

#include <QShortcut>
#include <QWidget>

FullScreenExitKey::FullScreenExitKey(QWidget* window) : QObject(window)
{
    m_pKey = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    m_pKey->setContext(Qt::WindowShortcut);
    m_pKey->setEnabled(false);
    connect(m_pKey, &QShortcut::activated, this, &FullScreenExitKey::Leave);
}

void FullScreenExitKey::Arm(unsigned int viewID)
{
    m_dwViewID = viewID;
    m_pKey->setEnabled(true);
}

void FullScreenExitKey::Disarm()
{
    m_dwViewID = 0;
    m_pKey->setEnabled(false);
}

bool FullScreenExitKey::IsArmed() const { return m_pKey->isEnabled(); }

void FullScreenExitKey::Leave()
{
    const unsigned int viewID = m_dwViewID;
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* element = manager->GetViewContentByID(viewID);
    // A view that went meanwhile leaves nothing to bring back; the window's own state is
    // the shown event's to undo.
    if (!element) {
        Disarm();
        return;
    }
    manager->ShowView(viewID);
}
