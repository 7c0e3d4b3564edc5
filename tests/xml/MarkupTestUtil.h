// Helpers shared by the markup document tests.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CMarkupSTL.h"

// Exposes the element index for checks.
class CMarkupProbe : public CMarkupSTL
{
public:
    CMarkupProbe() {}
    explicit CMarkupProbe(const CMarkupSTL& other) : CMarkupSTL(other) {}
    explicit CMarkupProbe(const std::string& text)
        : CMarkupSTL(text.c_str(), static_cast<unsigned int>(text.size())) {}
    const ElemRecord& Record(int i) const { return ELEM(i); }
    int FirstUnused() const { return m_iFirstUnused; }
    static bool Match(const char* tokenText, const char* name)
    {
        // x_FindName has to place the token on a name before Match can compare it. Text without a
        // name gives false.
        TokenPos token(tokenText, 0);
        return x_FindName(token) && token.Match(name);
    }
};

// The records reachable from the document node agree with a fresh parse of the same text:
// offsets, lengths, tag lengths, levels and flags, and the sibling links are consistent.
inline testing::AssertionResult IndexMatchesReparse(const CMarkupSTL& edited)
{
    // The copy keeps the index as the edits left it, while b builds a new one from the same text.
    CMarkupProbe a(edited);
    CMarkupProbe b(a.m_strDocText);
    if (a.Record(0).nMarkupLen != static_cast<int>(a.m_strDocText.size()))
        return testing::AssertionFailure() << "document length " << a.Record(0).nMarkupLen;
    // Records that should correspond are walked in pairs, starting from the two document nodes.
    // They are paired by their place among siblings, because an edited index may number its
    // records differently from a fresh one.
    std::vector<std::pair<int, int>> todo{{0, 0}};
    while (!todo.empty()) {
        // The pair is copied out before pop_back destroys it.
        auto [pa, pb] = todo.back();
        todo.pop_back();
        int ia = a.Record(pa).iFirstChild, ib = b.Record(pb).iFirstChild;
        int iPrevA = 0;
        while (ia || ib) {
            if (!ia || !ib)
                return testing::AssertionFailure() << "child count differs under record " << pa;
            const CMarkupSTL::ElemRecord& ra = a.Record(ia);
            const CMarkupSTL::ElemRecord& rb = b.Record(ib);
            // These two marks are left out of the comparison, so the indexes may differ in them.
            const int mask = ~(CMarkupSTL::ELEM_BADDATA | CMarkupSTL::ELEM_BADFORM);
            if (ra.nOffset != rb.nOffset || ra.nMarkupLen != rb.nMarkupLen || ra.nTagLens != rb.nTagLens ||
                (ra.nLevelFlags & mask) != (rb.nLevelFlags & mask))
                return testing::AssertionFailure()
                       << "record " << ia << " (" << a.x_GetTagName(ia) << "): offset " << ra.nOffset << "/"
                       << rb.nOffset << " len " << ra.nMarkupLen << "/" << rb.nMarkupLen << " tags " << ra.nTagLens
                       << "/" << rb.nTagLens << " flags " << std::hex << ra.nLevelFlags << "/" << rb.nLevelFlags;
            if (ra.iParent != pa)
                return testing::AssertionFailure() << "parent link of record " << ia;
            int iExpectedPrev = iPrevA ? iPrevA : a.Record(a.Record(pa).iFirstChild).iPrev;
            // The first child has no sibling before it, and its iPrev holds the last child
            // instead. With children 4, 7 and 9, record 7 points back to 4, 9 to 7, and 4 to 9.
            if (iPrevA && ra.iPrev != iExpectedPrev)
                return testing::AssertionFailure() << "previous link of record " << ia;
            if (!ra.iNext && a.Record(a.Record(pa).iFirstChild).iPrev != ia)
                return testing::AssertionFailure() << "last-child link under record " << pa;
            todo.push_back({ia, ib});
            iPrevA = ia;
            ia = ra.iNext;
            ib = rb.iNext;
        }
    }
    return testing::AssertionSuccess();
}

inline std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // Two digits make one byte, so 4E gives N. A single digit left at the end is skipped, and stoi
    // throws on a pair such as zz.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Rows of a fixture written by data/make_expected.py, each column decoded from hex.
inline std::vector<std::vector<std::string>> ReadHexTable(const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    // A file that cannot be opened gives an empty table and no error, so callers check the number
    // of rows.
    std::ifstream in(std::string(XML_TEST_DATA) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            // What follows the last tab is a column too. A trailing tab therefore gives an empty
            // last column and the row keeps its width.
            row.push_back(FromHex(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}
