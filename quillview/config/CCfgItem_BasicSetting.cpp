/*
 * Keeps one XML document whole and moves it between an ini string and its callers. Load parses the
 * string, SaveTo writes it back, and GetItemInfo hands the document out or builds a default one. A
 * null m_BasicDoc means that nothing was loaded, and both GetItemInfo and SaveTo branch on it.
 * Copies of a QDomDocument share their nodes, so a caller that edits the loaded document it
 * received also edits what SaveTo will store.
 */
#include "CCfgItem_BasicSetting.h"

#include <QSettings>

namespace {

const char* const XML_DATA_KEY = "BASIC_CONFIG_ITEM/xmlData";

void AppendSelectElement(QDomDocument& doc, QDomElement& parent, const char* name, int sel,
                         const QStringList& items)
{
    QDomElement element = doc.createElement(QString::fromLatin1(name));
    element.setAttribute(QStringLiteral("sel"), sel);
    for (int i = 0; i < items.size(); ++i) {
        QDomElement item = doc.createElement(QStringLiteral("item"));
        // Ids count from 1 while the list counts from 0, so the first text gets id 1. In the
        // default document a sel of 1 therefore matches the first entry, and the 0 used with an
        // empty list matches none.
        item.setAttribute(QStringLiteral("id"), i + 1);
        item.appendChild(doc.createTextNode(items.at(i)));
        element.appendChild(item);
    }
    parent.appendChild(element);
}

} // namespace

CCfgItem_BasicSetting::CCfgItem_BasicSetting()
{
}

CCfgItem_BasicSetting::~CCfgItem_BasicSetting()
{
}

QDomDocument CCfgItem_BasicSetting::CreateDefaultDocument()
{
    QDomDocument doc;
    AppendXmlDeclaration(doc);
    QDomElement root = doc.createElement(QStringLiteral("device_basic_info"));
    doc.appendChild(root);
    AppendSelectElement(doc, root, "opreate_pwd", 0, QStringList());
    AppendSelectElement(doc, root, "ime_shortcut", 1,
                        QStringList() << QStringLiteral("contorl+space")
                                      << QStringLiteral("contorl+Shift_L"));
    AppendSelectElement(doc, root, "screensavers_time", 1,
                        QStringList()
                            << QString::fromUtf8("永不") << QString::fromUtf8("等待1分钟")
                            << QString::fromUtf8("等待3分钟") << QString::fromUtf8("等待10分钟")
                            << QString::fromUtf8("等待30分钟") << QString::fromUtf8("等待1小时")
                            << QString::fromUtf8("等待3小时") << QString::fromUtf8("等待24小时"));
    return doc;
}

bool CCfgItem_BasicSetting::GetItemInfo(QDomDocument& doc) const
{
    doc = m_BasicDoc.isNull() ? CreateDefaultDocument() : m_BasicDoc;
    return true;
}

bool CCfgItem_BasicSetting::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    const QString text = settings->value(QLatin1String(XML_DATA_KEY), QString()).toString();
    // A missing key and an empty text are treated alike. SaveTo writes an empty text when there is
    // no document, so that state survives a save and a load.
    if (text.isEmpty())
        return false;
    QDomDocument doc;
    QString error;
    // Parsing goes into a local document, so a text that fails leaves m_BasicDoc as it was. The
    // true turns on namespace processing.
    if (doc.setContent(text, true, &error))
        m_BasicDoc = doc;
    else
        LogIniSkip(QStringLiteral("BASIC_CONFIG_ITEM/xmlData is not well-formed XML (%1); the "
                                  "default document stays")
                       .arg(error));
    return false;
}

bool CCfgItem_BasicSetting::SaveTo(QSettings& settings)
{
    // An indent of -1 makes Qt add no whitespace, so repeated loading and saving does not pad the
    // text. The default document is not stored, so a later change to CreateDefaultDocument reaches
    // clients that have nothing saved.
    settings.setValue(QLatin1String(XML_DATA_KEY),
                       m_BasicDoc.isNull() ? QString() : m_BasicDoc.toString(-1));
    return true;
}

bool CCfgItem_BasicSetting::UpdateData(const CConfigPack&)
{
    return true;
}
