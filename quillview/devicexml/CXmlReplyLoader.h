// Builds a DOM document from the tokens of a stream reader, so that the document can be
// refused or cut short at the first token that must not be accepted: a document type
// declaration (no DTD and no declared entity is ever expanded) or element nesting beyond a
// depth limit (the DOM library recurses once per level when it copies, prints or frees).
#pragma once

#include <QString>
#include <QtXml/QDomDocument>

class QXmlStreamReader;

class CXmlReplyLoader
{
public:
    explicit CXmlReplyLoader(int maxDepth);

    // Appends the parsed nodes to the empty document. On failure the nodes completed before
    // the failure stay in the document and the error position is kept.
    bool Load(QXmlStreamReader& reader, QDomDocument& document);

    const QString& ErrorString() const { return m_strError; }
    qint64 ErrorLine() const { return m_nErrorLine; }
    qint64 ErrorColumn() const { return m_nErrorColumn; }

private:
    void FlushText(QDomDocument& document, QDomNode& current);
    void Fail(const QXmlStreamReader& reader, const QString& message);

    int m_nMaxDepth;
    QString m_strPendingText; // character data of the open element not yet appended
    QString m_strError;
    qint64 m_nErrorLine;
    qint64 m_nErrorColumn;
};
