#include "ExportFolder.h"

#include "config/CAppHelper.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The data files the program makes beside itself, by name: a file of that name written there
// would be taken for the program's own at the next start.
bool IsDataFileName(const QString& name)
{
    static const char* const names[] = {"SystemLog.dat", "AbnormalLog.dat", "NodeIDValue.dat",
                                        "FuncPaneCfg.xml"};
    for (const char* data : names)
        if (name == QLatin1String(data))
            return true;
    return name.startsWith(QLatin1String("SystemDb.db3")) ||
           name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

} // namespace

QString ExportFolder::StartFolder() const
{
    if (!m_strLastFolder.isEmpty() && QFileInfo(m_strLastFolder).isDir())
        return m_strLastFolder;
    return QDir::homePath();
}

void ExportFolder::Remember(const QString& path)
{
    m_strLastFolder = QFileInfo(path).absolutePath();
}

bool ExportFolder::IsProgramFile(const QString& path)
{
    const QString app = QDir(CAppHelper::GetApplicationDir()).canonicalPath();
    const QFileInfo target(path);
    // A folder that is not there takes no file; a link is taken for what it points to.
    const QString folder = QDir(target.absolutePath()).canonicalPath();
    if (app.isEmpty() || folder.isEmpty())
        return false;
    QString resolved = QDir(folder).filePath(target.fileName());
    if (QFileInfo(resolved).exists())
        resolved = QFileInfo(resolved).canonicalFilePath();
    const QFileInfo file(resolved);
    const QString inFolder = file.absolutePath();
    if (inFolder != app && !inFolder.startsWith(app + QLatin1Char('/')))
        return false;
    return file.exists() || (inFolder == app && IsDataFileName(file.fileName()));
}
