// A fragment of SQL with its values. Values never enter the text: each "?" in the text is bound
// to the next value, in order, when the statement runs, so quotes, percent signs or SQL in a
// value are stored and compared as they are. Numbers travel as 64-bit integers, texts as
// UTF-8.
#pragma once

#include "BaseTypes.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <vector>

// One optional condition or assignment of a row item: its mask bit, its text with one "?"
// and its value (or two of each, when value2 is given).
struct CSqlTerm
{
    CSqlTerm(tuint64 termBit, const char* termText, const QVariant& termValue,
             const QVariant& termValue2 = QVariant())
        : bit(termBit), text(termText), value(termValue), value2(termValue2)
    {
    }

    tuint64 bit;
    const char* text;
    QVariant value;
    QVariant value2;
};

class CSqlText
{
public:
    CSqlText() {}
    CSqlText(const char* text) : m_strText(QString::fromUtf8(text)) {}
    explicit CSqlText(const QString& text) : m_strText(text) {}

    // Appends text whose "?" markers take the values in order.
    CSqlText& Append(const char* text, std::initializer_list<QVariant> values = {});
    CSqlText& Append(const CSqlText& other);
    CSqlText& Append(const CSqlTerm& term);
    // Values for "?" markers already in the text, in order.
    CSqlText& AppendValues(const std::vector<QVariant>& values);
    CSqlText& operator+=(const CSqlText& other) { return Append(other); }

    bool IsEmpty() const { return m_strText.isEmpty(); }
    const QString& GetText() const { return m_strText; }
    const std::vector<QVariant>& GetValues() const { return m_vecValues; }

    // Removes the first "AND" of the text when it stands after its first character.
    void RemoveFirstAnd();
    // Removes the last "," of the text when it stands after its first character.
    void RemoveLastComma();

    // A number value: unsigned 32-bit ids and counts are written as their unsigned value.
    static QVariant Number(tuint64 value) { return QVariant(static_cast<qlonglong>(value)); }
    static QVariant Signed(tint64 value) { return QVariant(static_cast<qlonglong>(value)); }
    static QVariant Text(const QString& value) { return QVariant(value); }

    // An identifier (table name) between double quotes, inner quotes doubled.
    static QString QuoteIdentifier(const QString& name);

    // WHERE text of a row item: empty for mask 0; " WHERE  " and the all-columns condition for
    // the exact all-columns mask; otherwise " WHERE  " and the term of each set bit in order,
    // without the first "AND".
    static CSqlText BuildWhere(tuint64 mask, tuint64 allMask, const char* allText,
                               std::initializer_list<QVariant> allValues,
                               std::initializer_list<CSqlTerm> terms);
    // SET text of a row item: empty for mask 0 (and `emptyMessage` goes to the abnormal log
    // with `source`); `head` and the all-columns assignments for the exact all-columns mask;
    // otherwise `head` and the term of each set bit in order, without the last comma.
    static CSqlText BuildSet(tuint64 mask, tuint64 allMask, const char* head, const char* allText,
                             std::initializer_list<QVariant> allValues,
                             std::initializer_list<CSqlTerm> terms, const char* emptyMessage,
                             const char* source);

private:
    // The all-columns text for the exact all-columns mask (false), else the term of each set
    // bit in order (true).
    bool AppendColumns(tuint64 mask, tuint64 allMask, const char* allText,
                       std::initializer_list<QVariant> allValues,
                       std::initializer_list<CSqlTerm> terms);

    QString m_strText;
    std::vector<QVariant> m_vecValues;
};

inline CSqlText operator+(CSqlText a, const CSqlText& b)
{
    a += b;
    return a;
}
