/*
 * Turns a token stream into a DOM tree in one loop, without recursion of its own. Load keeps the
 * insertion point in `current`: a start tag appends an element and moves into it, an end tag
 * climbs back to the parent. Character data gathers in m_strPendingText until FlushText adds it as
 * one node ahead of the next markup, which keeps mixed content in order. Failures go through Fail,
 * which stores the message and position for the accessors.
 */
#include "CXmlReplyLoader.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

CXmlReplyLoader::CXmlReplyLoader(int maxDepth)
    : m_nMaxDepth(maxDepth), m_nErrorLine(0), m_nErrorColumn(0)
{
}

// Only the pending text is reset on entry. The error fields change only in Fail, so they are
// meaningful after a false result.
bool CXmlReplyLoader::Load(QXmlStreamReader& reader, QDomDocument& document)
{
    // With this off, a prefix that was not declared is no error, and names keep their prefix
    // through qualifiedName.
    reader.setNamespaceProcessing(false);
    m_strPendingText.clear();
    QDomNode current = document;
    int depth = 0;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: {
            // The declaration is kept, but the printed document is always sent as UTF-8, so
            // an encoding it names is written back as UTF-8.
            if (reader.documentVersion().isEmpty())
                break;
            QString data = QStringLiteral("version='%1'").arg(reader.documentVersion().toString());
            if (!reader.documentEncoding().isEmpty())
                data += QStringLiteral(" encoding='UTF-8'");
            if (reader.isStandaloneDocument())
                data += QStringLiteral(" standalone='yes'");
            document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), data));
            break;
        }
        case QXmlStreamReader::DTD:
            Fail(reader, QStringLiteral("document type declarations are not accepted"));
            return false;
        case QXmlStreamReader::StartElement: {
            FlushText(document, current);
            // The count rises before the comparison and the root counts as 1: with a limit of 2,
            // an element inside the root is accepted and one nested inside that is refused.
            if (++depth > m_nMaxDepth) {
                Fail(reader, QStringLiteral("elements nested more than %1 deep").arg(m_nMaxDepth));
                return false;
            }
            QDomElement element = document.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current.appendChild(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            // Flushing must come before the climb, otherwise the element's text would be added to
            // its parent.
            FlushText(document, current);
            current = current.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                // Earlier text goes in first to keep the order. A CDATA section becomes its own
                // node and is kept even when blank.
                FlushText(document, current);
                if (current != document)
                    current.appendChild(document.createCDATASection(reader.text().toString()));
            } else {
                // One run of text can arrive as several tokens; joining them lets FlushText judge
                // the whole run.
                m_strPendingText += reader.text();
            }
            break;
        case QXmlStreamReader::Comment:
            FlushText(document, current);
            current.appendChild(document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            FlushText(document, current);
            current.appendChild(document.createProcessingInstruction(
                reader.processingInstructionTarget().toString(),
                reader.processingInstructionData().toString()));
            break;
        // An invalid token also lands here; the reader is then at its end, so the loop stops and
        // the error is handled below.
        default:
            break;
        }
    }

    if (reader.hasError()) {
        // Text read up to the error stays, as the element it belongs to does.
        FlushText(document, current);
        Fail(reader, reader.errorString());
        return false;
    }
    return true;
}

// Trimming serves only the blank test: " a " is stored with its spaces, while "  " is dropped. The
// buffer is emptied either way, so dropped text cannot leak into the next node.
void CXmlReplyLoader::FlushText(QDomDocument& document, QDomNode& current)
{
    // White space between elements is layout, not content; the document level holds no text.
    if (!m_strPendingText.isEmpty() && current != document &&
        !m_strPendingText.trimmed().isEmpty())
        current.appendChild(document.createTextNode(m_strPendingText));
    m_strPendingText.clear();
}

namespace
{
// The parser quotes the name of an undeclared entity, and that name is text of the reply (a
// plain-text password may hold "&...;"): the message keeps its form without the name.
QString WithoutReplyText(const QString& message)
{
    // The pattern is fetched with the parser's own translation context, so a translated message
    // can be recognised too.
    const QString pattern = QCoreApplication::translate("QXmlStream", "Entity '%1' not declared.");
    const int at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return message;
    const QString prefix = pattern.left(at);
    const QString suffix = pattern.mid(at + 2);
    // The length test keeps prefix and suffix from overlapping in a short message. In English,
    // "Entity 'abc' not declared." becomes "Entity '...' not declared."
    if (message.size() >= prefix.size() + suffix.size() && message.startsWith(prefix) && message.endsWith(suffix))
        return prefix + QStringLiteral("...") + suffix;
    return message;
}
} // namespace

// Each message passes through WithoutReplyText before it is stored. The position is where the
// reader stands at the time of the call.
void CXmlReplyLoader::Fail(const QXmlStreamReader& reader, const QString& message)
{
    m_strError = WithoutReplyText(message);
    m_nErrorLine = reader.lineNumber();
    m_nErrorColumn = reader.columnNumber();
}
