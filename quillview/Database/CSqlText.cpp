/*
 * Builds SQL fragments as a text and a separate list of values that are matched by position.
 * Appending a fragment puts its text and its values at the two ends together, which keeps the n-th
 * marker paired with the n-th value. BuildWhere and BuildSet start from an empty fragment, let
 * AppendColumns write the conditions or assignments, and then strip the one joiner too many.
 */
#include "CSqlText.h"

#include "CDebugLog.h"

CSqlText& CSqlText::Append(const char* text, std::initializer_list<QVariant> values)
{
    m_strText += QString::fromUtf8(text);
    m_vecValues.insert(m_vecValues.end(), values.begin(), values.end());
    return *this;
}

CSqlText& CSqlText::AppendValues(const std::vector<QVariant>& values)
{
    m_vecValues.insert(m_vecValues.end(), values.begin(), values.end());
    return *this;
}

CSqlText& CSqlText::Append(const CSqlTerm& term)
{
    // A default-constructed QVariant is invalid and means the term has a single marker; passing it
    // on would leave one value more than there are markers.
    if (term.value2.isValid())
        return Append(term.text, {term.value, term.value2});
    return Append(term.text, {term.value});
}

CSqlText& CSqlText::Append(const CSqlText& other)
{
    m_strText += other.m_strText;
    m_vecValues.insert(m_vecValues.end(), other.m_vecValues.begin(), other.m_vecValues.end());
    return *this;
}

void CSqlText::RemoveFirstAnd()
{
    const int at = m_strText.indexOf(QLatin1String("AND"));
    if (at > 0)
        m_strText.remove(at, 3);
}

void CSqlText::RemoveLastComma()
{
    const int at = m_strText.lastIndexOf(QLatin1Char(','));
    if (at > 0)
        m_strText.remove(at, 1);
}

QString CSqlText::QuoteIdentifier(const QString& name)
{
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool CSqlText::AppendColumns(tuint64 mask, tuint64 allMask, const char* allText,
                             std::initializer_list<QVariant> allValues,
                             std::initializer_list<CSqlTerm> terms)
{
    // Compares the whole mask, not the bits in use: with allMask 0xff, mask 0x3f goes term by term
    // even if it covers every column. The result tells the caller whether a surplus joiner is left
    // to strip.
    if (mask == allMask) {
        Append(allText, allValues);
        return false;
    }
    for (const CSqlTerm& term : terms)
        if (mask & term.bit)
            Append(term);
    return true;
}

CSqlText CSqlText::BuildWhere(tuint64 mask, tuint64 allMask, const char* allText,
                              std::initializer_list<QVariant> allValues,
                              std::initializer_list<CSqlTerm> terms)
{
    CSqlText sql;
    if (mask == 0)
        return sql;
    // The keyword goes in first, so the first "AND" of the terms stands past index 0, as
    // RemoveFirstAnd requires.
    sql.Append(" WHERE  ");
    if (sql.AppendColumns(mask, allMask, allText, allValues, terms))
        sql.RemoveFirstAnd();
    return sql;
}

CSqlText CSqlText::BuildSet(tuint64 mask, tuint64 allMask, const char* head, const char* allText,
                            std::initializer_list<QVariant> allValues,
                            std::initializer_list<CSqlTerm> terms, const char* emptyMessage,
                            const char* source)
{
    CSqlText sql;
    // The empty result is the signal for ModifyWhere and ModifyByKey in CTableBase to run no
    // UPDATE.
    if (mask == 0) {
        const QByteArray text = QByteArray(emptyMessage) + '\n';
        CDebugLog::AbnormalLog(text.constData(), source, __LINE__);
        return sql;
    }
    sql.Append(head);
    // Terms that each end in a comma, such as "A=?,B=?,", become "A=?,B=?"; the all-columns text
    // is left as given.
    if (sql.AppendColumns(mask, allMask, allText, allValues, terms))
        sql.RemoveLastComma();
    return sql;
}
