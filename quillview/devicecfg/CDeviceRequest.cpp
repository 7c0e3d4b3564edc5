/*
 * Makes the request texts of the device pages and moves choice ids in and out of combo boxes.
 * ForNode is given both finished request forms and picks one by the node's type, looked up in the
 * tree at that moment. FillChoices stores the ids as item data, which SelectByData and CurrentData
 * read back as integers.
 */
#include "CDeviceRequest.h"

#include "device/CDeviceLookup.h"
#include "devicexml/CXmlParse.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"

#include <QComboBox>

bool CDeviceRequest::IsCorvale(unsigned int node)
{
    COneNodeIterator nodes(node);
    return nodes.GetNode() && nodes.GetNode()->GetNodeType() == CORVALE_NODE_TYPE;
}

QString CDeviceRequest::CorvaleQuery(const char* url, const QStringList& fields)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", url);
    // Without fields the requireField element is left out altogether rather than sent empty.
    if (!fields.isEmpty()) {
        const CQluXMLParse::ItemHandle require = doc.AddValue(root, "requireField", "");
        for (const QString& field : fields)
            doc.AddValue(require, field.toStdString(), "");
    }
    return QString::fromUtf8(doc.GetDoc().c_str());
}

QString CDeviceRequest::Skeleton(const QStringList& sections, bool commonHeader)
{
    XML_DEVICE_INFO::CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    if (commonHeader)
        doc.SetCommonParamer();
    for (const QString& section : sections) {
        QDomElement parent = doc.GetRootEment();
        // Empty parts are kept here, and firstChildElement takes an empty name to mean any
        // element, so a section must have no leading, trailing or doubled slash. Sections "a/b"
        // and "a/c" share one a.
        for (const QString& name : section.split(QLatin1Char('/'))) {
            QDomElement child = parent.firstChildElement(name);
            parent = child.isNull() ? doc.AddElement(parent, name, QString()) : child;
        }
    }
    return doc.GetXml();
}

QString CDeviceRequest::ForNode(unsigned int node, const QString& corvale, const QString& skeleton, int& deviceType)
{
    if (!IsCorvale(node))
        return skeleton;
    deviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
    return corvale;
}

QString CDeviceRequest::TitleWithName(const char* stringId, unsigned int node)
{
    const QString text = UiText::Text(stringId);
    COneNodeIterator nodes(node);
    return nodes.GetNode() ? text.arg(CDeviceLookup::Name(nodes.GetNode())) : text;
}

// Rows are appended without clearing the combo first, and its signals stay on, so slots connected
// to it run during the fill; CChoiceList::Fill differs in both points.
void CDeviceRequest::FillChoices(QComboBox* combo, const XML_DEVICE_INFO::ID_VALUE_LIST& list, int sel)
{
    for (const XML_DEVICE_INFO::_ID_VALUE_& entry : list) {
        combo->addItem(entry.value, entry.id);
        // The loop goes on after a match, so of several entries with the same id the last becomes
        // current.
        if (entry.id == sel)
            combo->setCurrentIndex(combo->count() - 1);
    }
}

bool CDeviceRequest::SelectByData(QComboBox* combo, int value)
{
    for (int row = 0; row < combo->count(); ++row) {
        // Item data that is not a number reads as 0, so a row without an id matches the value 0.
        if (combo->itemData(row).toInt() == value) {
            combo->setCurrentIndex(row);
            return true;
        }
    }
    return false;
}

bool CDeviceRequest::CurrentData(const QComboBox* combo, int& value)
{
    if (combo->currentIndex() < 0)
        return false;
    value = combo->currentData().toInt();
    return true;
}
