#include "CAppEntry.h"

#include "shell/CSingleInstanceGuard.h"
#include "widgets/SkinStyleSheet.h"

#include "BaseTypes.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QMessageBox>
#include <QMetaType>
#include <QProcess>
#include <QStyleFactory>
#include <QTextCodec>

const char* const CAppEntry::APP_NAME = "Quillview";

void CAppEntry::ApplyGlobalSetup(QApplication& app)
{
    SkinStyleSheet::apply(&app);
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    app.setQuitOnLastWindowClosed(true);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    QDir plugins(QCoreApplication::applicationDirPath());
    plugins.cdUp();
    QCoreApplication::addLibraryPath(plugins.absoluteFilePath(QStringLiteral("plugins")));
}

void CAppEntry::RegisterMetaTypes()
{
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

int CAppEntry::RefuseSecondInstance(CSingleInstanceGuard& guard)
{
    QMessageBox::critical(nullptr, QObject::tr("error"),
                          QObject::tr("Quillview is already running"), QMessageBox::Ok);
    return guard.sendMessage(QString::fromLatin1(APP_NAME), 5000) ? 0 : 1;
}

bool CAppEntry::Restart(CSingleInstanceGuard& guard, const QString& program)
{
    // The next instance must find the guard free, even while this one is still tearing down.
    guard.release();
    return QProcess::startDetached(program, QStringList());
}
