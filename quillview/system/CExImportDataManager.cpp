#include "CExImportDataManager.h"

#include "CAppHelper.h"
#include "Lexa.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace {

const QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString CExImportDataManager::RequestFilePath()
{
    return CAppHelper::GetExeFilePath(QStringLiteral("FuncPaneCfg.xml"));
}

bool CExImportDataManager::GetResumeCfg(_IMPORT_INFO_& info)
{
    QFile file(RequestFilePath());
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return false;
    const QDomElement element = doc.documentElement().firstChildElement(QStringLiteral("resumeCfg"));
    if (element.isNull())
        return false;
    info.nFlag = element.attribute(QStringLiteral("flag")).toInt();
    info.strPath = element.attribute(QStringLiteral("path"));
    info.strUserName = element.attribute(QStringLiteral("userName"));
    return info.nFlag != 0 && !info.strPath.isEmpty();
}

bool CExImportDataManager::WriteResumeCfg(const _IMPORT_INFO_& info)
{
    const QString path = RequestFilePath();
    QDomDocument doc;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            doc.setContent(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sysConfig/>"));
    }
    QDomElement root = doc.documentElement();
    QDomElement element = root.firstChildElement(QStringLiteral("resumeCfg"));
    if (element.isNull()) {
        element = doc.createElement(QStringLiteral("resumeCfg"));
        root.appendChild(element);
    }
    element.setAttribute(QStringLiteral("flag"), info.nFlag);
    element.setAttribute(QStringLiteral("path"), info.strPath);
    element.setAttribute(QStringLiteral("userName"), info.strUserName);
    element.removeAttribute(QStringLiteral("password"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(doc.toByteArray(4));
    file.setPermissions(OWNER_ONLY);
    return file.commit() && QFile::setPermissions(path, OWNER_ONLY);
}

int CExImportDataManager::ImportData(const QString&) { return IMPORT_FAIL; }

QString CExImportDataManager::GetResultMsgByErrorCode(int code)
{
    return LANGUAGE_SRC_GetResourceString(code == IMPORT_SUCCESS ? "IDCS_IMPORT_SUCCESS"
                                                                 : "IDCS_IMPORT_FAIL");
}
