/*
 * An event filter on the application object hands a message box to PageActivation as it shows.
 */
#include "MessageBoxAttention.h"

#include "PageActivation.h"

#include "widgets/Vyre_MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

void MessageBoxAttention::Install()
{
    // The guarded pointer turns null when the application object deletes its child, so the filter
    // can be installed again.
    static QPointer<MessageBoxAttention> attention;
    if (attention || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    attention = new MessageBoxAttention(qApp);
}

MessageBoxAttention::MessageBoxAttention(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool MessageBoxAttention::eventFilter(QObject* watched, QEvent* event)
{
    // The show's event comes before the toolkit maps the box.
    if (event->type() == QEvent::Show && qobject_cast<Vyre_MessageBox*>(watched))
        PageActivation::LeaveOtherProgramsKeyboard(static_cast<QWidget*>(watched));
    return false;
}
