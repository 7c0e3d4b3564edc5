/*
 * Holds the steps main() takes around the application object: process settings before it exists,
 * then look, codec, plug-in path and meta types, then either the refusal of a second start or, on
 * a restart, the hand-over to a new process. The functions are static and keep no state; what they
 * change belongs to the process, to Qt or to the guard passed in.
 */
#include "CAppEntry.h"
#include "HeapArenas.h"
#include "HugePageHeap.h"

#include "shell/CSingleInstanceGuard.h"
#include "widgets/SkinStyleSheet.h"
#include "widgets/Vyre_MessageBox.h"

#include "BaseTypes.h"
#include "CAppHelper.h"
#include "Lexa.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <QLoggingCategory>
#include <QMetaType>
#include <QProcess>
#include <QStyleFactory>
#include <QTextCodec>

#include <csignal>

// Also the text that a second start sends to the running instance, so whatever the receiver
// compares it with must change along.
const char* const CAppEntry::APP_NAME = "Quillview";

namespace {

// About what the start-up with thousands of channels puts on the heap.
const std::size_t HEAP_RESERVE = 64u << 20;

} // namespace

void CAppEntry::PrepareProcess()
{
    HeapArenas::Limit();
    HugePageHeap::Reserve(HEAP_RESERVE);
    // Qt's GL integration loaded the GL driver with the first window, before the login window:
    // the better part of a second and 50 MB on a software renderer.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    std::signal(SIGPIPE, SIG_IGN);
}

void CAppEntry::ApplyGlobalSetup(QApplication& app)
{
    SkinStyleSheet::apply(&app);
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    app.setQuitOnLastWindowClosed(true);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // create() returns null for a style key Qt does not know; the style then stays as it was.
    // setStyle takes ownership of the object.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    // An application directory of /opt/app/bin gives /opt/app after cdUp() and /opt/app/plugins as
    // the added path.
    QDir plugins(QCoreApplication::applicationDirPath());
    plugins.cdUp();
    QCoreApplication::addLibraryPath(plugins.absoluteFilePath(QStringLiteral("plugins")));
}

void CAppEntry::RegisterMetaTypes()
{
    // A queued connection looks its argument types up by the name written in the signal, so each
    // alias needs an entry of its own although its underlying type is built in.
    qRegisterMetaType<unsigned short>("tuint16");
    qRegisterMetaType<short>("tint16");
    qRegisterMetaType<unsigned int>("tuint32");
    qRegisterMetaType<int>("tint32");
    qRegisterMetaType<qulonglong>("tuint64");
    qRegisterMetaType<qlonglong>("tint64");
    qRegisterMetaType<qulonglong>("tuint_ptr");
    qRegisterMetaType<qlonglong>("tint_ptr");
    qRegisterMetaType<QString*>("QString*");
    qRegisterMetaType<tint_ptr*>("tint_ptr*");
}

unsigned int CAppEntry::InitialLanguage()
{
    // The comparison is exact: "zh_CN" gives 2052, while "zh_TW" or "en_US" gives 1033.
    const unsigned int language = QLocale::system().name() == QLatin1String("zh_CN") ? 2052 : 1033;
    LANGUAGE_SRC_Initial(CAppHelper::GetApplicationDir().toUtf8().constData(), language);
    return language;
}

void CAppEntry::QuietDebugLines()
{
#ifdef NDEBUG
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
#endif
}

int CAppEntry::RefuseSecondInstance(CSingleInstanceGuard& guard)
{
    InitialLanguage();
    Vyre_MessageBox box(QObject::tr("Quillview is already running"), Vyre_MessageBox::Ok,
                        Vyre_MessageBox::ErrorIcon);
    box.setTitle(QObject::tr("error"));
    box.setWindowTitle(box.title());
    box.exec();
    // The message leaves after exec() returns, so the running instance hears of the second start
    // once the user has closed the box.
    return guard.sendMessage(QString::fromLatin1(APP_NAME), 5000) ? 0 : 1;
}

bool CAppEntry::Restart(CSingleInstanceGuard& guard, const QString& program)
{
    // The next instance must find the guard free, even while this one is still tearing down.
    guard.release();
    // False means the new process did not start; the guard stays released in that case too.
    return QProcess::startDetached(program, QStringList());
}
