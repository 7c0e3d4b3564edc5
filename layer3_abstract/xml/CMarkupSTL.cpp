/*
 * Keeps an XML document as one string plus an index of element records with offsets, lengths and
 * links, and edits the string in place. x_ParseDoc builds the index by running the tokenizer
 * through x_ParseElem. A cursor of parent, main and child element, with a kind and a text range
 * for other nodes, selects what calls act on. Edits change the text through x_InsertNew or
 * x_DocChange and must then shift the records behind and around the change. Record 0 is the
 * document itself, so index 0 also means no element.
 */
#include "CMarkupSTL.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Records are kept in segments of 65536: record 70000 is entry 4464 of segment 1.
const int SEG_SHIFT = 16;
const int SEG_SIZE = 1 << SEG_SHIFT;
const int NODE_EMPTY_TAG = 0x10000; // node flag: the start tag ends with "/>"
// Set by x_FindAttrib when a value stood in quotes, so that x_SetAttrib can replace the quotes
// together with the value.
const int TOKEN_QUOTED = 0x8000;

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline int Len(const std::string& s) { return static_cast<int>(s.size()); }

std::string Num(int n) { return std::to_string(n); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Index storage

CMarkupSTL::ElemIndex::ElemIndex() : m_pSegs(nullptr), m_nTable(0), m_nSize(0) {}

CMarkupSTL::ElemIndex::~ElemIndex() { Release(); }

// Table entries without a segment are null, and deleting null does nothing, so the loop can run
// over the whole table.
void CMarkupSTL::ElemIndex::Release()
{
    for (int s = 0; s < m_nTable; ++s)
        delete[] m_pSegs[s];
    delete[] m_pSegs;
    m_pSegs = nullptr;
    m_nTable = 0;
    m_nSize = 0;
}

// Makes room for nNewSize records and keeps those already there; it does not shrink. Records in
// the reallocated segment move, so references to them are stale afterwards while record numbers
// stay good.
void CMarkupSTL::ElemIndex::Grow(int nNewSize)
{
    if (nNewSize <= m_nSize)
        return;
    // Rounds up: 65536 records need one segment, 65537 need two.
    int nSegs = ((nNewSize - 1) >> SEG_SHIFT) + 1;
    if (nSegs > m_nTable) {
        // Leaves spare entries so the table is not copied for each new segment: one segment gives
        // a table of 4, five give 12.
        int nTable = 2 * (nSegs - 1) + 4;
        ElemRecord** pTable = new ElemRecord*[nTable]();
        for (int s = 0; s < m_nTable; ++s)
            pTable[s] = m_pSegs[s];
        delete[] m_pSegs;
        m_pSegs = pTable;
        m_nTable = nTable;
    }
    // Only the last, partly filled segment is ever reallocated; full ones stay in place.
    for (int s = 0; s < nSegs; ++s) {
        int nBase = s << SEG_SHIFT;
        // Going from 70000 to 100000 records, segment 0 has and needs 65536 and is skipped, while
        // segment 1 has 4464, needs 34464 and is replaced.
        int nHave = m_nSize > nBase ? std::min(SEG_SIZE, m_nSize - nBase) : 0;
        int nNeed = std::min(SEG_SIZE, nNewSize - nBase);
        if (nNeed <= nHave)
            continue;
        ElemRecord* pSeg = new ElemRecord[nNeed]();
        // A byte copy, so ElemRecord has to remain a plain structure without owned memory.
        if (nHave)
            std::memcpy(pSeg, m_pSegs[s], sizeof(ElemRecord) * static_cast<size_t>(nHave));
        delete[] m_pSegs[s];
        m_pSegs[s] = pSeg;
    }
    m_nSize = nNewSize;
}

// Copies the first nCount records into a fresh index. The caller passes its first unused number,
// so spare records are not copied; the minimum of 8 leaves a little room even for an empty
// document.
void CMarkupSTL::ElemIndex::CopyFrom(const ElemIndex& other, int nCount)
{
    Release();
    if (nCount < 8)
        nCount = 8;
    Grow(nCount);
    for (int nBase = 0; nBase < nCount && nBase < other.m_nSize; nBase += SEG_SIZE) {
        int nCopy = std::min(SEG_SIZE, std::min(nCount, other.m_nSize) - nBase);
        std::memcpy(m_pSegs[nBase >> SEG_SHIFT], other.m_pSegs[nBase >> SEG_SHIFT],
                    sizeof(ElemRecord) * static_cast<size_t>(nCopy));
    }
}

// m_nTop is the last used entry and -1 means empty. Users pop by lowering m_nTop, and entries
// above it are simply overwritten by later pushes.
CMarkupSTL::NodeStack::NodeStack() : m_nTop(-1), m_nSize(6), m_pEntries(new Entry[6]) {}

CMarkupSTL::NodeStack::~NodeStack() { delete[] m_pEntries; }

void CMarkupSTL::NodeStack::Copy(Entry* pDest, int nCount) const
{
    for (int n = 0; n < nCount; ++n)
        pDest[n] = m_pEntries[n];
}

void CMarkupSTL::NodeStack::Push(int iPos, const std::string& strName)
{
    if (m_nTop + 1 >= m_nSize) {
        // Sizes go 6, 20, 48 and so on, which keeps copying rare in deep documents.
        int nSize = m_nSize * 2 + 8;
        Entry* pEntries = new Entry[nSize];
        Copy(pEntries, m_nTop + 1);
        delete[] m_pEntries;
        m_pEntries = pEntries;
        m_nSize = nSize;
    }
    ++m_nTop;
    m_pEntries[m_nTop].iPos = iPos;
    m_pEntries[m_nTop].strName = strName;
}

void CMarkupSTL::SavedPosMap::Release()
{
    if (!m_pTable)
        return;
    for (int s = 0; s < SLOTS; ++s)
        delete[] m_pTable[s];
    delete[] m_pTable;
    m_pTable = nullptr;
}

// Copies the used entries of each slot and trims the spare ones. Flag 4 marks an entry in use and
// flag 8 the last entry of a slot's array; used entries stand at the front, so the first one
// without flag 4 ends the count.
void CMarkupSTL::SavedPosMap::CopyFrom(const SavedPosMap& other)
{
    Release();
    if (!other.m_pTable)
        return;
    m_pTable = new SavedPosEntry*[SLOTS]();
    for (int s = 0; s < SLOTS; ++s) {
        const SavedPosEntry* pSrc = other.m_pTable[s];
        if (!pSrc)
            continue;
        int nUsed = 0;
        for (int i = 0; pSrc[i].nFlags & 4; ++i) {
            ++nUsed;
            if (pSrc[i].nFlags & 8)
                break;
        }
        // A slot without used entries stays null, which SavePos and RestorePos both accept.
        if (!nUsed)
            continue;
        SavedPosEntry* pDest = new SavedPosEntry[nUsed];
        for (int i = 0; i < nUsed; ++i) {
            pDest[i] = pSrc[i];
            // The source's end mark can sit on a copied entry or on a spare one behind it, so it
            // is cleared here and set again on the new last entry. Twelve entries with three in
            // use become an array of three, marked on the third.
            pDest[i].nFlags &= ~8;
        }
        pDest[nUsed - 1].nFlags |= 8;
        m_pTable[s] = pDest;
    }
}

// ---------------------------------------------------------------------------------------------
// Construction

CMarkupSTL::CMarkupSTL()
    : m_iParentElem(0), m_iMainElem(0), m_iChildElem(0), m_nNodeKind(0), m_nNodeStart(0),
      m_nNodeLen(0), m_iFirstUnused(1), m_iFreedChain(0)
{
    x_ParseDoc();
}

// Takes length bytes, so the text needs no terminator. The tokenizer stops at a zero byte: text
// behind one is kept but gets no records.
CMarkupSTL::CMarkupSTL(const char* text, unsigned int length)
    : m_iParentElem(0), m_iMainElem(0), m_iChildElem(0), m_nNodeKind(0), m_nNodeStart(0),
      m_nNodeLen(0), m_iFirstUnused(1), m_iFreedChain(0)
{
    if (text)
        m_strDocText.assign(text, length);
    x_ParseDoc();
}

CMarkupSTL::CMarkupSTL(const CMarkupSTL& other)
    : m_iParentElem(0), m_iMainElem(0), m_iChildElem(0), m_nNodeKind(0), m_nNodeStart(0),
      m_nNodeLen(0), m_iFirstUnused(1), m_iFreedChain(0)
{
    *this = other;
}

CMarkupSTL& CMarkupSTL::operator=(const CMarkupSTL& other)
{
    // Needed because copying the index releases the old one first; assigning an object to itself
    // would lose its records.
    if (this == &other)
        return *this;
    m_strDocText = other.m_strDocText;
    m_strResult = other.m_strResult;
    m_iParentElem = other.m_iParentElem;
    m_iMainElem = other.m_iMainElem;
    m_iChildElem = other.m_iChildElem;
    m_nNodeKind = other.m_nNodeKind;
    m_nNodeStart = other.m_nNodeStart;
    m_nNodeLen = other.m_nNodeLen;
    m_iFirstUnused = other.m_iFirstUnused;
    m_iFreedChain = other.m_iFreedChain;
    // Records keep their numbers in the copy, so the cursor fields and saved positions taken over
    // here still name the same elements.
    m_ElemIndex.CopyFrom(other.m_ElemIndex, other.m_iFirstUnused);
    m_SavedPosMap.CopyFrom(other.m_SavedPosMap);
    return *this;
}

CMarkupSTL::~CMarkupSTL() {}

bool CMarkupSTL::SetDoc(const char* text)
{
    m_strDocText = text ? text : "";
    // x_ParseDoc puts a message found here in front of its own, so the one about the old document
    // must go first.
    m_strResult.clear();
    return x_ParseDoc();
}

bool CMarkupSTL::SetDoc(const char* text, unsigned int length)
{
    if (text)
        m_strDocText.assign(text, length);
    else
        m_strDocText.clear();
    m_strResult.clear();
    return x_ParseDoc();
}

// True for exactly one top-level element and no form error noted on record 0.
bool CMarkupSTL::IsWellFormed() const
{
    const ElemRecord& doc = ELEM(0);
    return !doc.HasFlag(ELEM_BADFORM) && doc.iFirstChild && !ELEM(doc.iFirstChild).iNext;
}

// Grows the index to at least one record beyond those in use, whatever size is asked for.
void CMarkupSTL::x_AllocPosArray(int nNewSize)
{
    if (nNewSize <= m_iFirstUnused)
        nNewSize = m_iFirstUnused + 1;
    // Do not reach past the segment after the one the index ends in.
    int nCap = ((m_ElemIndex.Size() >> SEG_SHIFT) + 2) << SEG_SHIFT;
    // With 70000 records the limit is (1 + 2) * 65536 = 196608. The first allocation, from size 0,
    // is not limited.
    if (m_ElemIndex.Size() && nNewSize > nCap)
        nNewSize = std::max(nCap, m_iFirstUnused + 1);
    m_ElemIndex.Grow(nNewSize);
}

// Hands out numbers in rising order and does not take from the freed chain, so a number held by a
// saved position is not given to another element before the next x_ParseDoc. Growing can move
// records: take ElemRecord references after this call, not before it.
int CMarkupSTL::x_GetFreePos()
{
    if (m_iFirstUnused >= m_ElemIndex.Size())
        x_AllocPosArray(m_iFirstUnused + m_iFirstUnused / 2);
    int iPos = m_iFirstUnused++;
    ELEM(iPos) = ElemRecord();
    return iPos;
}

// Fragments are parsed below this loose record, so their errors are flagged on it and the caller
// decides what the real parent takes over. For a parent at level 2 it gets level 3, and
// x_ParseElem gives that same level to its direct children.
int CMarkupSTL::x_NewTempParent(int iPosParent)
{
    int iPosTemp = x_GetFreePos();
    // Elements parsed under it get the level they will have under the real parent.
    ELEM(iPosTemp).SetLevel(iPosParent ? ELEM(iPosParent).Level() + 1 : 0);
    return iPosTemp;
}

// ---------------------------------------------------------------------------------------------
// Names and tokens

bool CMarkupSTL::TokenPos::Match(const char* name) const
{
    if (!name)
        return false;
    int nLen = nR - nL + 1;
    for (int n = 0; n < nLen; ++n) {
        if (!name[n] || name[n] != pDoc[nL + n])
            return false;
    }
    // The name may go on after the token if a delimiter follows: "item" and "item[2]" both match
    // the token item, "items" does not. An empty token is compared at the first character.
    char c = name[nLen < 0 ? 0 : nLen];
    return c == '\0' || c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

// Moves nChar to the next character that is not white space; false means the text ended.
bool CMarkupSTL::x_FindAny(const char* doc, int& nChar)
{
    while (IsSpace(doc[nChar]))
        ++nChar;
    return doc[nChar] != '\0';
}

// Takes the next word after white space and leaves token.nNext behind it, so repeated calls walk
// through a tag. A delimiter is a token of its own: from "id=5" the calls give id, = and 5.
bool CMarkupSTL::x_FindName(TokenPos& token)
{
    const char* doc = token.pDoc;
    int nChar = token.nNext;
    if (!x_FindAny(doc, nChar))
        return false;
    token.nL = nChar;
    auto isDelim = [](char c) {
        return IsSpace(c) || c == '<' || c == '>' || c == '=' || c == '\\' || c == '/' || c == '?' ||
               c == '!';
    };
    if (isDelim(doc[nChar])) {
        ++nChar;
    } else {
        while (doc[nChar] && !isDelim(doc[nChar]))
            ++nChar;
    }
    token.nR = nChar - 1;
    token.nNext = nChar;
    return true;
}

std::string CMarkupSTL::x_GetToken(const TokenPos& token)
{
    if (token.nR < token.nL)
        return std::string();
    return std::string(token.pDoc + token.nL, static_cast<size_t>(token.nR - token.nL + 1));
}

// ---------------------------------------------------------------------------------------------
// Tokenizer: one node from token.nNext. Returns the kind, 0 for an end tag, -1 for a node
// that does not parse (node.strMeta holds the message) and -2 at the end of the text.

int CMarkupSTL::x_ParseNode(TokenPos& token, NodePos& node)
{
    // Reads one character per turn and switches on nState. S_OPEN and the S_BANG states settle the
    // kind from the first characters after "<", S_NAME collects the name, and S_END runs on until
    // pMarker is complete. The matching end tag is not looked for here; that is x_ParseElem's
    // work.
    const char* doc = token.pDoc;
    int nChar = token.nNext;
    node.nStart = nChar;
    node.nNodeFlags = 0;
    node.strMeta.clear();
    if (!doc[nChar]) {
        node.nLength = 0;
        node.nNodeType = 0;
        return -2;
    }

    enum { S_START, S_NAME, S_END, S_OPEN, S_BANG, S_BANGDASH, S_BANGBRACKET, S_TEXTSPACE, S_DOCTYPE };
    int nState = S_START;
    int nKind = -1;        // kind of the node
    int nInner = -1;       // kind of the construct being scanned (differs inside a doctype)
    bool bInDoctype = false;
    bool bQuoteAware = false;
    bool bSingle = false, bDouble = false;
    const char* pMarker = "";
    int nMarkerLen = 0;
    int nNameStart = 0, nNameEnd = -1;
    int nLast = -1;

    // Inside a doctype only the inner kind changes, so the whole declaration still comes out as
    // one NODE_DOCTYPE.
    auto setKind = [&](int k) {
        nInner = k;
        if (!bInDoctype)
            nKind = k;
    };
    auto wait = [&](const char* marker) {
        pMarker = marker;
        nMarkerLen = static_cast<int>(std::strlen(marker));
        nState = S_END;
    };
    // Turns the node into an error that runs to the next ">" or stops before the next "<", so
    // parsing can go on behind it.
    auto bad = [&](const char* word) {
        // Has to be cleared first, or setKind would leave the kind of the node unchanged.
        bInDoctype = false;
        bQuoteAware = false;
        setKind(-1);
        node.strMeta = std::string("Incorrect ") + word + " at offset " + Num(node.nStart);
        wait(">");
    };

    for (;;) {
        char c = doc[nChar];
        if (!c) {
            // Text and white space may end with the document. For other kinds the end of the text
            // is an error, and the word names the construct that was still open.
            if (nKind != NODE_TEXT && nKind != NODE_SPACE) {
                const char* word = "tag";
                if (bInDoctype)
                    word = "Doctype";
                else if (nKind == 0)
                    word = "Element end tag";
                else if (nKind == NODE_ELEMENT)
                    word = "Element tag";
                else if (nKind == NODE_CDATA)
                    word = "CDATA Section";
                else if (nKind == NODE_PI)
                    word = "Processing instruction";
                else if (nKind == NODE_DOCTYPE)
                    word = "Doctype";
                else if (nKind == NODE_COMMENT)
                    word = "Comment";
                node.strMeta = std::string(word) + " at offset " + Num(node.nStart) + " unterminated";
                nKind = -1;
            }
            nLast = nChar - 1;
            break;
        }
        bool bDone = false;
        switch (nState) {
        case S_START:
            if (c == '<') {
                nState = S_OPEN;
            } else if (IsSpace(c)) {
                // Stays white space until another character turns it into text, so " a" is one
                // text node including its blank.
                nKind = nInner = NODE_SPACE;
                nState = S_TEXTSPACE;
            } else {
                nKind = nInner = NODE_TEXT;
                wait("<");
            }
            break;
        case S_TEXTSPACE:
            if (c == '<') {
                nLast = nChar - 1;
                bDone = true;
            } else if (!IsSpace(c)) {
                nKind = nInner = NODE_TEXT;
                wait("<");
            }
            break;
        case S_OPEN:
            // The unsigned comparison takes lower-case letters and also bytes from 0x80 up, so
            // names can begin with a multibyte UTF-8 character.
            if (static_cast<unsigned char>(c) > 0x60 || (c >= 'A' && c <= 'Z') || c == '_' || c == ':') {
                setKind(NODE_ELEMENT);
                bQuoteAware = true;
                nNameStart = nChar;
                pMarker = ">";
                nMarkerLen = 1;
                nState = S_NAME;
                continue; // this character is the first of the name
            } else if (c == '/') {
                setKind(0);
                nNameStart = nChar + 1;
                pMarker = ">";
                nMarkerLen = 1;
                nState = S_NAME;
            } else if (c == '!') {
                nState = S_BANG;
            } else if (c == '?') {
                setKind(NODE_PI);
                nNameStart = nChar + 1;
                pMarker = "?>";
                nMarkerLen = 2;
                nState = S_NAME;
            } else {
                bad("tag name character");
                // The second "<" may open a proper tag, so it is left for the next node: "<<a>"
                // gives an error node of one character and then the element a.
                if (c == '<') {
                    nLast = nChar - 1;
                    bDone = true;
                }
            }
            break;
        case S_BANG:
            if (c == '-') {
                nState = S_BANGDASH;
            } else if (c == '[' && !bInDoctype) {
                nState = S_BANGBRACKET;
            } else if (c == 'D' && !bInDoctype) {
                setKind(NODE_DOCTYPE);
                bInDoctype = true;
                nState = S_DOCTYPE;
            } else if (c == 'E' || c == 'A' || c == 'N') {
                // The first letter of ENTITY, ELEMENT, ATTLIST and NOTATION declarations. Quotes
                // are tracked because an entity value may contain ">".
                setKind(NODE_DOCTYPE);
                bQuoteAware = true;
                wait(">");
            } else {
                bad("! tag");
            }
            break;
        case S_BANGDASH:
            if (c == '-') {
                setKind(NODE_COMMENT);
                wait("-->");
            } else {
                bad("comment tag");
            }
            break;
        case S_BANGBRACKET:
            if (c == 'C') {
                setKind(NODE_CDATA);
                wait("]]>");
            } else {
                bad("tag");
            }
            break;
        case S_DOCTYPE:
            // A nested construct goes back through S_OPEN and returns here at its end; a ">" met
            // in this state closes the doctype. In "<!DOCTYPE a [<!ENTITY b 'c>d'>]>" the first
            // ">" is quoted, the second ends the entity and the third ends the node.
            if (c == '<') {
                nState = S_OPEN;
            } else if (c == '>') {
                nKind = NODE_DOCTYPE;
                nLast = nChar;
                bDone = true;
            }
            break;
        case S_NAME:
            if (IsSpace(c) || c == '/' || c == '>') {
                nNameEnd = nChar;
                if (!bInDoctype) {
                    // An end tag's name goes into the token, where x_ParseElem matches it against
                    // the open elements. Other names are copied to node.strMeta. Names inside a
                    // doctype are not kept.
                    if (nInner == 0) {
                        token.nL = nNameStart;
                        token.nR = nChar - 1;
                    } else {
                        node.strMeta.assign(doc + nNameStart, static_cast<size_t>(nChar - nNameStart));
                    }
                }
                nState = S_END;
                // That character may be the ">" that closes the tag, as in "<a>", so S_END has to
                // see it.
                continue; // the character that ended the name is scanned again
            }
            break;
        case S_END:
            // Text and error nodes end before "<", which then starts the next node.
            if (c == '<' && (nInner == NODE_TEXT || nInner == -1)) {
                nLast = nChar - 1;
                bDone = true;
                break;
            }
            if (bQuoteAware) {
                // A quote of one kind inside the other is plain text. An open quote hides ">", so
                // an attribute value may contain it.
                if (c == '"' && !bSingle)
                    bDouble = !bDouble;
                else if (c == '\'' && !bDouble)
                    bSingle = !bSingle;
            }
            // The markers other than "<" end in ">", so the rest of the marker is compared
            // backwards when that character turns up. For a comment the two characters before it
            // must be dashes.
            if (c == '>' && !bSingle && !bDouble && pMarker[nMarkerLen - 1] == '>') {
                bool bComplete = nMarkerLen == 1;
                if (!bComplete && nChar > nMarkerLen)
                    bComplete = std::strncmp(doc + nChar - (nMarkerLen - 1), pMarker,
                                             static_cast<size_t>(nMarkerLen - 1)) == 0;
                if (!bComplete)
                    break;
                if (nInner == NODE_ELEMENT && !bInDoctype && doc[nChar - 1] == '/') {
                    char cBefore = doc[nChar - 2];
                    // The slash makes an empty tag when it follows the name, white space or a
                    // quote. After anything else it belongs to an unquoted value, as in "<a
                    // href=x/>", which is a plain start tag.
                    if (nChar - 1 == nNameEnd || IsSpace(cBefore) || cBefore == '"' || cBefore == '\'')
                        node.nNodeFlags |= NODE_EMPTY_TAG;
                }
                if (bInDoctype) {
                    // A declaration inside the doctype ends; the doctype goes on.
                    bQuoteAware = bSingle = bDouble = false;
                    nState = S_DOCTYPE;
                } else {
                    nLast = nChar;
                    bDone = true;
                }
            }
            break;
        }
        if (bDone)
            break;
        ++nChar;
    }

    // The next call starts right behind this node, so consecutive nodes cover the text without
    // gaps.
    token.nNext = nLast + 1;
    node.nLength = token.nNext - node.nStart;
    // Tags that the record fields cannot hold are refused rather than stored cut.
    if ((nKind == NODE_ELEMENT && node.nLength > MAX_START_TAG_LEN) ||
        (nKind == 0 && node.nLength > MAX_END_TAG_LEN)) {
        node.strMeta = std::string(nKind ? "Element tag" : "Element end tag") + " at offset " +
                       Num(node.nStart) + " too long";
        node.nNodeFlags = 0;
        nKind = -1;
    }
    node.nNodeType = nKind;
    return nKind;
}

// ---------------------------------------------------------------------------------------------
// Element parser

void CMarkupSTL::x_CloseUnended(int iPosDoc, NodeStack& stack, int nDownTo, const TokenPos* pEndTag,
                                int nEndTagStart)
{
    // Closes the open elements above stack entry nDownTo, innermost first, as elements without an
    // end tag. Each shrinks to its start tag and its children become its following siblings. In
    // "<a><b><c/></a>" the end tag of a closes b, and c becomes the next sibling of b below a.
    // pEndTag is null when the end of the text is the cause, which changes just the message.
    for (int k = stack.m_nTop; k > nDownTo; --k) {
        int iPos = stack.At(k).iPos;
        ELEM(iPosDoc).SetFlag(ELEM_BADFORM);
        ElemRecord& elem = ELEM(iPos);
        int iPosParent = elem.iParent;
        elem.SetTagLens(elem.StartTagLen(), 0);
        elem.SetFlag(ELEM_UNENDED);
        elem.nMarkupLen = elem.StartTagLen();
        // Its children move up to follow it; it is the last child of its parent while open.
        int iFirst = elem.iFirstChild;
        if (iFirst) {
            int iLast = ELEM(iFirst).iPrev;
            for (int i = iFirst; i; i = ELEM(i).iNext)
                ELEM(i).iParent = iPosParent;
            ELEM(iFirst).ClearFlag(ELEM_FIRST);
            ELEM(iFirst).iPrev = iPos;
            ELEM(iLast).iNext = elem.iNext;
            elem.iNext = iFirst;
            elem.iFirstChild = 0;
            // The first child's iPrev names the last child of the list. Here that is now the last
            // of the children moved up.
            ELEM(ELEM(iPosParent).iFirstChild).iPrev = iLast;
        }
        // The bad markup inside the element now lies in its parent's content, so the flag moves up
        // with it.
        if (elem.HasFlag(ELEM_BADDATA)) {
            elem.ClearFlag(ELEM_BADDATA);
            ELEM(iPosParent).SetFlag(ELEM_BADDATA);
        }
        // Keeps the first message, which is usually closest to the cause; later errors often
        // follow from it.
        if (m_strResult.empty()) {
            const std::string& strName = stack.At(k).strName;
            if (pEndTag)
                m_strResult = "End tag '" + x_GetToken(*pEndTag) + "' at offset " +
                              Num(nEndTagStart + 1) + " does not match start tag '" + strName +
                              "' at offset " + Num(ELEM(iPos).nOffset);
            else
                m_strResult = "Element '" + strName + "' at offset " + Num(ELEM(iPos).nOffset) +
                              " not ended";
        }
    }
    stack.m_nTop = nDownTo;
}

// Indexes the elements in the text from token on as children of iPosParent and returns the first,
// or 0. Stack entry 0 is iPosParent and the entries above it are the open elements. Text, comments
// and other nodes get no record; FindNode finds them by scanning the text again.
int CMarkupSTL::x_ParseElem(int iPosParent, TokenPos& token)
{
    m_strResult.clear();
    int iPosFirst = 0;
    int iPosCur = iPosParent;
    int nBaseLevel = ELEM(iPosParent).Level();
    NodeStack stack;
    stack.Push(iPosParent, std::string());
    NodePos node;
    for (;;) {
        int nType = x_ParseNode(token, node);
        if (nType == NODE_ELEMENT) {
            int iPos = x_GetFreePos();
            ElemRecord& elem = ELEM(iPos);
            elem.iParent = iPosCur;
            int iFirst = ELEM(iPosCur).iFirstChild;
            // Sibling lists run forward through iNext and end with 0. iPrev of the first child
            // names the last one, so appending needs no walk, and ELEM_FIRST tells where a walk
            // backwards has to stop.
            if (iFirst) {
                int iLast = ELEM(iFirst).iPrev;
                ELEM(iLast).iNext = iPos;
                elem.iPrev = iLast;
                ELEM(iFirst).iPrev = iPos;
                elem.nLevelFlags = 0;
            } else {
                ELEM(iPosCur).iFirstChild = iPos;
                elem.iPrev = iPos;
                elem.nLevelFlags = ELEM_FIRST;
            }
            elem.SetLevel(nBaseLevel + stack.m_nTop);
            elem.nOffset = node.nStart;
            elem.SetTagLens(node.nLength, 0);
            elem.nMarkupLen = node.nLength;
            // An empty tag opens nothing, so it neither becomes the current element nor goes on
            // the stack.
            if (!(node.nNodeFlags & NODE_EMPTY_TAG)) {
                iPosCur = iPos;
                stack.Push(iPos, node.strMeta);
            }
            if (!iPosFirst)
                iPosFirst = iPos;
        } else if (nType == 0) {
            int nMatch = 0;
            // Looks for the innermost open element with this name. Entry 0 is left out, so an end
            // tag in a fragment cannot close the parent it is placed in.
            for (int k = stack.m_nTop; k >= 1; --k) {
                if (token.Match(stack.At(k).strName.c_str())) {
                    nMatch = k;
                    break;
                }
            }
            // The end tag closes nothing and stays in the text. The form error goes to iPosParent,
            // the flag for bad content to the element it stands in.
            if (!nMatch) {
                ELEM(iPosParent).SetFlag(ELEM_BADFORM);
                ELEM(iPosCur).SetFlag(ELEM_BADDATA);
                if (m_strResult.empty())
                    m_strResult = "No start tag for end tag '" + x_GetToken(token) + "' at offset " +
                                  Num(node.nStart);
                continue;
            }
            int iPos = stack.At(nMatch).iPos;
            ElemRecord& elem = ELEM(iPos);
            // From the start tag to the end of the end tag: for "<a>x</a>" at offset 10 the end
            // tag starts at 14 with length 4, so 14 + 4 - 10 = 8.
            elem.nMarkupLen = node.nStart + node.nLength - elem.nOffset;
            elem.SetTagLens(elem.StartTagLen(), node.nLength);
            // Elements opened after the matched one are still open at this point and have to be
            // closed before it is popped.
            x_CloseUnended(iPosParent, stack, nMatch, &token, node.nStart);
            stack.m_nTop = nMatch - 1;
            iPosCur = ELEM(iPos).iParent;
        } else if (nType == -1) {
            ELEM(iPosParent).SetFlag(ELEM_BADFORM);
            ELEM(iPosCur).SetFlag(ELEM_BADDATA);
            if (m_strResult.empty())
                m_strResult = node.strMeta;
        } else if (nType == -2) {
            x_CloseUnended(iPosParent, stack, 0, nullptr, 0);
            break;
        }
    }
    return iPosFirst;
}

bool CMarkupSTL::x_ParseDoc()
{
    // x_ParseElem clears the message, so a text set before the call, such as the byte count from
    // Load, is kept here and put in front of the new one at the end.
    std::string strPreParse = m_strResult;
    x_SetPos(0, 0, 0);
    // Saved positions are record numbers, which mean nothing in the new index.
    m_SavedPosMap.Release();
    // Record 0 is kept for the document.
    m_iFirstUnused = 1;
    // A first guess of one element per 64 bytes: 6400 bytes give 108 records. x_GetFreePos grows
    // the index when there are more.
    x_AllocPosArray(Len(m_strDocText) / 64 + 8);
    m_iFreedChain = 0;
    ELEM(0) = ElemRecord();

    if (m_strDocText.empty()) {
        m_strResult = "Empty document";
    } else {
        TokenPos token(m_strDocText.c_str(), 0);
        int iPosRoot = x_ParseElem(0, token);
        ELEM(0).nMarkupLen = Len(m_strDocText);
        // These two messages replace one left by the parser.
        if (!iPosRoot)
            m_strResult = "No root element";
        else if (ELEM(iPosRoot).iNext)
            m_strResult = "Root element has sibling";
    }

    x_SetPos(0, 0, 0);
    if (!strPreParse.empty())
        m_strResult = m_strResult.empty() ? strPreParse : strPreParse + ", " + m_strResult;
    return IsWellFormed();
}

// ---------------------------------------------------------------------------------------------
// Cursor movement

void CMarkupSTL::x_SetPos(int iParent, int iMain, int iChild)
{
    // Selecting an element or nothing also drops a selected text, comment or other node, since its
    // kind and range are reset. Code that selects such a node sets those fields itself.
    m_iParentElem = iParent;
    m_iMainElem = iMain;
    m_iChildElem = iChild;
    m_nNodeKind = iMain ? NODE_ELEMENT : 0;
    m_nNodeStart = 0;
    m_nNodeLen = 0;
}

bool CMarkupSTL::x_NonElementNode() const
{
    return m_nNodeKind != 0 && m_nNodeKind != NODE_ELEMENT;
}

std::string CMarkupSTL::x_NodeText() const
{
    const int nSize = Len(m_strDocText);
    // Cuts the range to the text, so a range reaching past the end gives a shorter string or an
    // empty one.
    if (m_nNodeStart < 0 || m_nNodeLen <= 0 || m_nNodeStart >= nSize)
        return std::string();
    return m_strDocText.substr(static_cast<size_t>(m_nNodeStart),
                               static_cast<size_t>(std::min(m_nNodeLen, nSize - m_nNodeStart)));
}

// Searches the siblings after iPos, or the children of iPosParent from the first when iPos is 0. A
// null or empty name takes the next element whatever it is called.
int CMarkupSTL::x_FindElem(int iPosParent, int iPos, const char* name) const
{
    iPos = iPos ? ELEM(iPos).iNext : ELEM(iPosParent).iFirstChild;
    if (!name || !*name)
        return iPos;
    const char* doc = m_strDocText.c_str();
    for (; iPos; iPos = ELEM(iPos).iNext) {
        // Records hold no names, so the name is read from the text just after "<".
        TokenPos token(doc, ELEM(iPos).nOffset + 1);
        if (x_FindName(token) && token.Match(name))
            return iPos;
    }
    return 0;
}

// Starts behind the current main element, so repeated calls go through the siblings of that name.
// A failed search leaves the cursor where it was.
bool CMarkupSTL::FindElem(const char* name)
{
    int iPos = x_FindElem(m_iParentElem, m_iMainElem, name);
    if (!iPos)
        return false;
    x_SetPos(ELEM(iPos).iParent, iPos, 0);
    return true;
}

bool CMarkupSTL::FindChildElem(const char* name)
{
    // Without a main element the parent's first child becomes it, and it remains so even if the
    // search below finds nothing.
    if (!m_iMainElem) {
        int iFirst = ELEM(m_iParentElem).iFirstChild;
        if (!iFirst)
            return false;
        x_SetPos(m_iParentElem, iFirst, 0);
    }
    int iPos = x_FindElem(m_iMainElem, m_iChildElem, name);
    if (!iPos)
        return false;
    x_SetPos(ELEM(m_iMainElem).iParent, m_iMainElem, iPos);
    return true;
}

bool CMarkupSTL::IntoElem()
{
    if (!m_iMainElem || m_nNodeKind != NODE_ELEMENT)
        return false;
    // The current child becomes the main element one level down. After FindChildElem the element
    // found is thus the one the next calls work on.
    x_SetPos(m_iMainElem, m_iChildElem, 0);
    return true;
}

bool CMarkupSTL::OutOfElem()
{
    if (!m_iParentElem)
        return false;
    // The reverse of IntoElem: the main element becomes the child and the parent becomes the main
    // element.
    x_SetPos(ELEM(m_iParentElem).iParent, m_iParentElem, m_iMainElem);
    return true;
}

bool CMarkupSTL::FindElemS(const char* name)
{
    x_SetPos(m_iParentElem, 0, 0);
    return FindElem(name);
}

// n counts from 0, so 2 calls FindElem three times, starting behind the current element. The first
// turn also runs for a negative n. If there are too few matches the cursor stays on the last one
// found.
bool CMarkupSTL::FindIndexElem(const char* name, int n)
{
    for (int i = 0; i <= n || i == 0; ++i) {
        if (!FindElem(name))
            return false;
    }
    return true;
}

// Without an end tag this is the end of the element.
int CMarkupSTL::x_EndTagOffset(int iPos) const
{
    const ElemRecord& elem = ELEM(iPos);
    return elem.StartAfter() - elem.EndTagLen();
}

// Moves to the next node whose kind is in the mask, 0 meaning any kind, within the current parent.
// The text is tokenized again while iPosNext follows the index alongside, so children of passed
// elements are not visited. If nothing fits, the cursor does not move.
int CMarkupSTL::FindNode(int kinds)
{
    int nScan;
    // The scan starts behind the selected node, else behind the main element, else at the start of
    // the parent's content.
    if (x_NonElementNode())
        nScan = m_nNodeStart + m_nNodeLen;
    else if (m_iMainElem)
        nScan = ELEM(m_iMainElem).StartAfter();
    else if (m_iParentElem) {
        if (ELEM(m_iParentElem).IsEmptyElement())
            return 0;
        nScan = ELEM(m_iParentElem).StartContent();
    } else
        nScan = 0;

    int nParentEnd = m_iParentElem && ELEM(m_iParentElem).EndTagLen() ? x_EndTagOffset(m_iParentElem) : -1;
    int iPosLast = m_iMainElem;
    int iPosNext = m_iMainElem ? ELEM(m_iMainElem).iNext : ELEM(m_iParentElem).iFirstChild;
    TokenPos token(m_strDocText.c_str(), nScan);
    NodePos node;
    for (;;) {
        int nFound = x_ParseNode(token, node);
        if (nFound == -2)
            return 0;
        // Edits of a malformed text (one ending in an unterminated node, say) can leave the
        // tokenizer seeing a node over an indexed element or the parent's end tag. The index
        // wins: a node ends where the next element or the parent's end tag starts, and a node
        // starting there is that element, or the end of the search.
        const int nLimit = iPosNext ? ELEM(iPosNext).nOffset : nParentEnd;
        if (nFound != NODE_ELEMENT && nLimit >= 0) {
            if (node.nStart >= nLimit) {
                if (!iPosNext)
                    return 0;
                nFound = NODE_ELEMENT;
            } else if (node.nStart + node.nLength > nLimit) {
                node.nLength = nLimit - node.nStart;
                token.nNext = nLimit;
                if (nFound != NODE_TEXT && nFound != NODE_SPACE)
                    nFound = -1; // cut short of its end: not a whole node
            }
        }
        if (nFound == 0) {
            // The parent's own end tag ends the search; an end tag anywhere else is reported as a
            // node of its own.
            if (node.nStart == nParentEnd)
                return 0;
            nFound = NODE_LONE_END;
        } else if (nFound == -1) {
            nFound = NODE_ERROR;
        } else if (nFound == NODE_ELEMENT) {
            if (!iPosNext)
                return 0;
            if (!kinds || (kinds & NODE_ELEMENT)) {
                x_SetPos(m_iParentElem, iPosNext, 0);
                return NODE_ELEMENT;
            }
            // Jumps over the whole element with the length from the index, as the tokenizer alone
            // would go on with its content.
            token.nNext = ELEM(iPosNext).StartAfter();
            iPosLast = iPosNext;
            iPosNext = ELEM(iPosNext).iNext;
            continue;
        }
        if (!kinds || (kinds & nFound)) {
            // The main element becomes the last element before the node, or 0. FindElem continues
            // from there, and new markup is linked in the right place.
            m_iMainElem = iPosLast;
            m_iChildElem = 0;
            m_nNodeKind = nFound;
            m_nNodeStart = node.nStart;
            m_nNodeLen = node.nLength;
            return nFound;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

std::string CMarkupSTL::x_NodeData(int nKind, int nStart, int nLen) const
{
    int nOpen = 0, nClose = 0;
    switch (nKind) {
    case NODE_TEXT:
        return UnescapeText(m_strDocText.c_str() + nStart, nLen);
    case NODE_CDATA:
        // The lengths of the opening and closing delimiters: 9 for "<![CDATA[" and 3 for its end.
        // Kinds without a case are returned with their full markup.
        nOpen = 9;
        nClose = 3;
        break;
    case NODE_PI:
        nOpen = 2;
        nClose = 2;
        break;
    case NODE_COMMENT:
        nOpen = 4;
        nClose = 3;
        break;
    case NODE_LONE_END:
        nOpen = 2;
        nClose = 1;
        break;
    default:
        break;
    }
    int nInner = nLen - nOpen - nClose;
    // A comment of 9 characters with the content hi gives 9 - 4 - 3 = 2. A node no longer than its
    // delimiters has no content.
    if (nInner <= 0)
        return std::string();
    return m_strDocText.substr(static_cast<size_t>(nStart + nOpen), static_cast<size_t>(nInner));
}

std::string CMarkupSTL::x_GetData(int index) const
{
    // With a text, comment or other node selected, the main element is just the element before it,
    // so its index stands for that node here.
    if (index == m_iMainElem && x_NonElementNode())
        return x_NodeData(m_nNodeKind, m_nNodeStart, m_nNodeLen);
    if (!index)
        return std::string();
    const ElemRecord& elem = ELEM(index);
    // An element with child elements has no data of its own in this sense, even if text stands
    // between them.
    if (elem.iFirstChild || elem.IsEmptyElement())
        return std::string();
    int nStart = elem.StartContent();
    int nEnd = nStart + elem.ContentLen();
    const char* doc = m_strDocText.c_str();
    // Without a "<" the content is one run of text and needs no tokenizer.
    if (!std::memchr(doc + nStart, '<', static_cast<size_t>(nEnd - nStart)))
        return UnescapeText(doc + nStart, nEnd - nStart);
    std::string strData;
    TokenPos token(doc, nStart);
    NodePos node;
    // Joins text and CDATA sections in order: text a, a section with <b>, then text c give a<b>c.
    // Comments, processing instructions and runs of pure white space between nodes add nothing.
    while (token.nNext < nEnd) {
        int nType = x_ParseNode(token, node);
        if (nType == -2)
            break;
        // A last node that runs into the end tag is cut at the end of the content.
        int nLen = std::min(node.nLength, nEnd - node.nStart);
        if (nType == NODE_TEXT)
            strData += UnescapeText(doc + node.nStart, nLen);
        else if (nType == NODE_CDATA)
            strData += x_NodeData(NODE_CDATA, node.nStart, nLen);
    }
    return strData;
}

// Gives the part of the text that holds a name and attributes: the start tag of an element, or the
// selected processing instruction. nStart is behind the opening characters, so the first word is
// the tag name. Other nodes have no attributes.
bool CMarkupSTL::x_AttribTag(int index, int& nStart, int& nEnd) const
{
    if (index && m_nNodeKind == NODE_ELEMENT) {
        nStart = ELEM(index).nOffset + 1;
        nEnd = ELEM(index).nOffset + ELEM(index).StartTagLen();
        return true;
    }
    if (index == m_iMainElem && m_nNodeKind == NODE_PI) {
        nStart = m_nNodeStart + 2;
        nEnd = m_nNodeStart + m_nNodeLen;
        return true;
    }
    return false;
}

// Scans the attributes of a tag from token.nNext up to nEnd. By name (name not null) or by
// number n. Found: token.nL/nR give the value (or the name of an attribute without value,
// with *pNoValue set). Not found: token.nNext is where a new attribute goes.
bool CMarkupSTL::x_FindAttrib(TokenPos& token, const char* name, int n, int nEnd, bool* pNoValue) const
{
    const char* doc = token.pDoc;
    int nAttrib = -1; // the first name is the tag name
    bool bAfterEqual = false;
    bool bMatched = false;
    int nMatchL = 0, nMatchR = -1;
    if (pNoValue)
        *pNoValue = false;
    // Ends a search whose name was found without a value: the token is set back to the name, since
    // the scan has already read on.
    auto noValue = [&]() {
        token.nL = nMatchL;
        token.nR = nMatchR;
        token.nTokenFlags &= ~TOKEN_QUOTED;
        if (pNoValue)
            *pNoValue = true;
        return true;
    };
    for (;;) {
        // The place before the white space is remembered as the spot for a new attribute. In "<a
        // b='1' />" that is right behind the quote, so the blank before the slash is kept.
        int nSpace = token.nNext;
        int nChar = nSpace;
        while (nChar < nEnd && IsSpace(doc[nChar]))
            ++nChar;
        if (nChar >= nEnd || !doc[nChar]) {
            token.nNext = nSpace;
            return bMatched ? noValue() : false;
        }
        char c = doc[nChar];
        bool bQuoted = false;
        token.nL = nChar;
        if (c == '"' || c == '\'') {
            int nClose = nChar + 1;
            while (nClose < nEnd && doc[nClose] && doc[nClose] != c)
                ++nClose;
            token.nL = nChar + 1;
            token.nR = nClose - 1;
            // With the closing quote missing, the value ends with the tag and nNext has no quote
            // to step over.
            token.nNext = (nClose < nEnd && doc[nClose] == c) ? nClose + 1 : nClose;
            bQuoted = true;
        } else {
            auto stops = [&](char ch) {
                if (IsSpace(ch) || ch == '>')
                    return true;
                // Behind "=" the characters "=", "/" and "?" belong to an unquoted value, so
                // a/b?c=d is read as one value. Elsewhere they are tokens of their own.
                return !bAfterEqual && (ch == '=' || ch == '/' || ch == '?');
            };
            int nTokEnd = nChar + 1;
            if (!stops(c)) {
                while (nTokEnd < nEnd && doc[nTokEnd] && !stops(doc[nTokEnd]))
                    ++nTokEnd;
            }
            token.nR = nTokEnd - 1;
            token.nNext = nTokEnd;
        }
        if (bQuoted)
            token.nTokenFlags |= TOKEN_QUOTED;
        else
            token.nTokenFlags &= ~TOKEN_QUOTED;

        // A quoted token is not taken as a name. A ">" directly after "=" means the value is
        // missing and ends the tag.
        if (!bQuoted && (!bAfterEqual || c == '>')) {
            if (c == '=' && token.nL == token.nR) {
                bAfterEqual = true;
                continue;
            }
            if ((c == '>' || c == '/' || c == '?') && token.nL == token.nR) {
                token.nNext = nSpace;
                return bMatched ? noValue() : false;
            }
            // The wanted name came in an earlier turn and another name follows it instead of "=",
            // so it has no value.
            if (bMatched)
                return noValue();
            if (nAttrib >= 0) {
                // By number the search ends at the name itself. By name it goes on, as the value
                // comes in a later turn.
                if (!name && nAttrib == n)
                    return true;
                if (name && token.Match(name)) {
                    bMatched = true;
                    nMatchL = token.nL;
                    nMatchR = token.nR;
                }
            }
            ++nAttrib;
            continue;
        }
        // A value.
        bAfterEqual = false;
        if (bMatched)
            return true;
    }
}

// An attribute that is missing and one with an empty value both give an empty string. One standing
// without a value gives its own name, so "checked" in a tag reads as checked.
std::string CMarkupSTL::x_GetAttrib(int index, const char* name) const
{
    int nStart, nEnd;
    if (!name || !x_AttribTag(index, nStart, nEnd))
        return std::string();
    TokenPos token(m_strDocText.c_str(), nStart);
    if (!x_FindAttrib(token, name, 0, nEnd))
        return std::string();
    return UnescapeText(token.pDoc + token.nL, token.nR - token.nL + 1);
}

std::string CMarkupSTL::GetAttribName(int n) const
{
    int nStart, nEnd;
    if (!x_AttribTag(m_iMainElem, nStart, nEnd))
        return std::string();
    TokenPos token(m_strDocText.c_str(), nStart);
    if (!x_FindAttrib(token, nullptr, n, nEnd))
        return std::string();
    return x_GetToken(token);
}

std::string CMarkupSTL::x_GetTagName(int index) const
{
    if (!index)
        return std::string();
    TokenPos token(m_strDocText.c_str(), ELEM(index).nOffset + 1);
    if (!x_FindName(token))
        return std::string();
    return x_GetToken(token);
}

std::string CMarkupSTL::GetTagName() const
{
    if (!x_NonElementNode())
        return x_GetTagName(m_iMainElem);
    // Names are read from the node's own bytes: a node added with empty markup has none.
    const std::string strNode = x_NodeText();
    // Skips the two opening characters, such as "<?" or "</". A shorter node starts at its own
    // end, so no name is found.
    TokenPos token(strNode.c_str(), strNode.size() < 2 ? static_cast<int>(strNode.size()) : 2);
    switch (m_nNodeKind) {
    case NODE_TEXT:
    case NODE_SPACE:
        return "#text";
    case NODE_CDATA:
        return "#cdata-section";
    case NODE_COMMENT:
        return "#comment";
    case NODE_PI:
    case NODE_LONE_END:
        return x_FindName(token) ? x_GetToken(token) : std::string();
    case NODE_DOCTYPE:
        // The declared name is the second word.
        if (x_FindName(token) && x_FindName(token))
            return x_GetToken(token);
        return std::string();
    default:
        return std::string();
    }
}

std::string CMarkupSTL::x_GetElemContent(int index) const
{
    if (!index)
        return std::string();
    const ElemRecord& elem = ELEM(index);
    if (elem.ContentLen() <= 0)
        return std::string();
    return m_strDocText.substr(static_cast<size_t>(elem.StartContent()),
                               static_cast<size_t>(elem.ContentLen()));
}

// White space behind the element is included when a tag or the end of the text follows it, and
// left out when text follows. x_RemoveElem uses the same rule, so what is read here is also what
// would be removed.
std::string CMarkupSTL::x_GetSubDoc(int index) const
{
    if (!index)
        return std::string();
    const ElemRecord& elem = ELEM(index);
    int nEnd = elem.StartAfter();
    int nChar = nEnd;
    const char* doc = m_strDocText.c_str();
    if (!x_FindAny(doc, nChar) || doc[nChar] == '<')
        nEnd = nChar;
    return m_strDocText.substr(static_cast<size_t>(elem.nOffset), static_cast<size_t>(nEnd - elem.nOffset));
}

std::string CMarkupSTL::x_GetPath(int index) const
{
    std::string strPath;
    const char* doc = m_strDocText.c_str();
    for (int iPos = index; iPos; iPos = ELEM(iPos).iParent) {
        std::string strName = x_GetTagName(iPos);
        int nCount = 1;
        // Counts earlier siblings of the same name. ELEM_FIRST has to stop the walk, because iPrev
        // of the first child leads round to the last.
        for (int iSib = iPos; !ELEM(iSib).HasFlag(ELEM_FIRST);) {
            iSib = ELEM(iSib).iPrev;
            TokenPos token(doc, ELEM(iSib).nOffset + 1);
            if (x_FindName(token) && token.Match(strName.c_str()))
                ++nCount;
        }
        std::string strStep = "/" + strName;
        // The first of its name gets no number: the paths are /root/item and then /root/item[2].
        if (nCount > 1)
            strStep += "[" + Num(nCount) + "]";
        strPath = strStep + strPath;
    }
    return strPath;
}

// ---------------------------------------------------------------------------------------------
// Escaping

std::string CMarkupSTL::EscapeText(const char* text, int flags)
{
    std::string strOut;
    if (!text)
        return strOut;
    size_t nLen = std::strlen(text);
    strOut.reserve(nLen + nLen / 10 + 7);
    auto isRefStart = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#' || c == ':' || c == '_';
    };
    auto isRefChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == ':' || c == '_';
    };
    for (size_t i = 0; i < nLen; ++i) {
        char c = text[i];
        switch (c) {
        case '<':
            strOut += "&lt;";
            break;
        case '>':
            strOut += "&gt;";
            break;
        case '&': {
            // With ADD_KEEP_REFS something that already looks like a reference, such as "&lt;" or
            // "&#65;", is copied as it is. A lone "&", or one whose word does not end in ";", is
            // escaped. Reading text[i + 1] is within bounds because the terminator follows the
            // last character.
            if (flags & ADD_KEEP_REFS && isRefStart(text[i + 1])) {
                size_t j = i + 2;
                while (isRefChar(text[j]))
                    ++j;
                if (text[j] == ';') {
                    strOut.append(text + i, j - i + 1);
                    // Leaves i on the semicolon; the loop then steps past it.
                    i = j;
                    break;
                }
            }
            strOut += "&amp;";
            break;
        }
        case '\'':
            // Quotes matter inside attribute values, so x_SetAttrib asks for this; in element text
            // they can stand as they are.
            strOut += (flags & ADD_ESCAPE_QUOTES) ? "&apos;" : "'";
            break;
        case '"':
            strOut += (flags & ADD_ESCAPE_QUOTES) ? "&quot;" : "\"";
            break;
        default:
            strOut += c;
        }
    }
    return strOut;
}

namespace {

// UTF-8 form of a code point up to 0x10FFFF.
void AppendUtf8(std::string& out, unsigned int cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC becomes E2 82 AC: the top 4 bits go into the lead byte and 6 bits into each byte
        // after it.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A character reference at text[i] ("&#" ...): its length through ";" and its code point, or
// 0 when it is not a valid one (no digits, stray characters, 0, a surrogate, above 0x10FFFF).
int ParseCharRef(const char* text, int i, int nLen, unsigned int& cp)
{
    // "&#x41;" gives the code point 0x41 and the length 6.
    int j = i + 2;
    bool bHex = j < nLen && text[j] == 'x';
    if (bHex)
        ++j;
    int nDigitsStart = j;
    unsigned int value = 0;
    // At most 8 characters are read after "&#", which is 8 decimal or 7 hexadecimal digits, so the
    // value fits in 32 bits.
    for (; j < nLen && j - (i + 2) < 8 && text[j] != ';'; ++j) {
        char c = text[j];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (bHex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (bHex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        value = value * (bHex ? 16 : 10) + static_cast<unsigned int>(d);
    }
    if (j >= nLen || text[j] != ';' || j == nDigitsStart)
        return 0;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    cp = value;
    return j - i + 1;
}

} // namespace

// Replaces references in one pass and does not look at its own output, so "&amp;lt;" becomes
// "&lt;" and not "<". A negative length means the text ends with a zero byte.
std::string CMarkupSTL::UnescapeText(const char* text, int length)
{
    std::string strOut;
    if (!text)
        return strOut;
    int nLen = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    strOut.reserve(static_cast<size_t>(nLen));
    static const struct {
        const char* entity;
        int len;
        char c;
    } kEntities[] = {{"&lt;", 4, '<'}, {"&amp;", 5, '&'}, {"&gt;", 4, '>'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'}};
    for (int i = 0; i < nLen; ++i) {
        char c = text[i];
        if (c != '&') {
            strOut += c;
            continue;
        }
        if (i + 1 < nLen && text[i + 1] == '#') {
            unsigned int cp = 0;
            int nRef = ParseCharRef(text, i, nLen, cp);
            if (nRef) {
                AppendUtf8(strOut, cp);
                // One less than the length, since the loop adds one itself.
                i += nRef - 1;
                continue;
            }
            // An invalid reference is kept as written: the "&" goes out and the characters behind
            // it follow as plain text.
            strOut += c;
            continue;
        }
        bool bDone = false;
        for (const auto& e : kEntities) {
            // The text may go on past nLen, so an entity has to fit into the length before it is
            // compared.
            if (i + e.len <= nLen && std::strncmp(text + i, e.entity, static_cast<size_t>(e.len)) == 0) {
                strOut += e.c;
                i += e.len - 1;
                bDone = true;
                break;
            }
        }
        if (!bDone)
            strOut += c;
    }
    return strOut;
}

std::string CMarkupSTL::x_EncodeCDATASection(const char* text)
{
    std::string strOut = "<![CDATA[";
    const char* p = text ? text : "";
    for (const char* q; (q = std::strstr(p, "]]>")) != nullptr; p = q + 3) {
        strOut.append(p, static_cast<size_t>(q - p));
        // Splits the closing marker over two sections, because a section cannot contain it.
        // x_GetData joins the sections again, so the text comes back unchanged.
        strOut += "]]]]><![CDATA[>";
    }
    strOut += p;
    strOut += "]]>";
    return strOut;
}

// ---------------------------------------------------------------------------------------------
// Keeping the index in step with the text

void CMarkupSTL::x_DocChange(int nOffset, int nCount, const std::string& markup)
{
    // Changes the text alone; offsets and lengths in the index are left to the caller. Pointers
    // taken from the string earlier can be stale afterwards.
    size_t nNewLen = m_strDocText.size() - static_cast<size_t>(nCount) + markup.size();
    // Reserves half as much again, so a row of small edits does not copy the whole document each
    // time.
    if (nNewLen > m_strDocText.capacity())
        m_strDocText.reserve(nNewLen + nNewLen / 2 + 128);
    m_strDocText.replace(static_cast<size_t>(nOffset), static_cast<size_t>(nCount), markup);
}

// Moves the descendants of iPos, not iPos itself. The walk goes down first, then to the next
// sibling, and climbs when there is none, so deep trees need no recursion.
void CMarkupSTL::x_ShiftSubTree(int iPos, int nShift)
{
    int i = ELEM(iPos).iFirstChild;
    while (i) {
        ELEM(i).nOffset += nShift;
        if (ELEM(i).iFirstChild) {
            i = ELEM(i).iFirstChild;
            continue;
        }
        while (i != iPos && !ELEM(i).iNext)
            i = ELEM(i).iParent;
        i = i == iPos ? 0 : ELEM(i).iNext;
    }
}

// Brings the index in step after the text changed by nShift at iPos. Later siblings of iPos and of
// its ancestors move with their subtrees, and the ancestors grow, up to record 0. The offset and
// length of iPos itself are left to the caller. With bAfterOnly false its content moves too, as it
// must when its start tag changed length.
void CMarkupSTL::x_Adjust(int iPos, int nShift, bool bAfterOnly)
{
    if (!bAfterOnly)
        x_ShiftSubTree(iPos, nShift);
    for (int i = iPos; i;) {
        for (int iSib = ELEM(i).iNext; iSib; iSib = ELEM(iSib).iNext) {
            ELEM(iSib).nOffset += nShift;
            x_ShiftSubTree(iSib, nShift);
        }
        i = ELEM(i).iParent;
        ELEM(i).nMarkupLen += nShift;
    }
}

// Does the same for a change next to or inside a node that has no record. iPos is the last element
// before the node; 0 means that the parent's elements all lie behind it.
void CMarkupSTL::x_AdjustForNode(int iPosParent, int iPos, int nShift)
{
    if (iPos) {
        x_Adjust(iPos, nShift, true);
        return;
    }
    int iFirst = ELEM(iPosParent).iFirstChild;
    if (iFirst) {
        ELEM(iFirst).nOffset += nShift;
        x_Adjust(iFirst, nShift, false);
    } else {
        // x_Adjust leaves its starting element alone, so without children the parent has to grow
        // here.
        ELEM(iPosParent).nMarkupLen += nShift;
        x_Adjust(iPosParent, nShift, true);
    }
}

// Inserts the record behind iPosBefore, or as the first child when that is 0. It sets links, first
// flag and level, but no offsets; callers run x_Adjust afterwards, which follows these links.
void CMarkupSTL::x_LinkElem(int iPosParent, int iPosBefore, int iPos)
{
    ElemRecord& elem = ELEM(iPos);
    elem.iParent = iPosParent;
    if (iPosBefore) {
        elem.ClearFlag(ELEM_FIRST);
        elem.iNext = ELEM(iPosBefore).iNext;
        if (elem.iNext)
            ELEM(elem.iNext).iPrev = iPos;
        else
            ELEM(ELEM(iPosParent).iFirstChild).iPrev = iPos;
        ELEM(iPosBefore).iNext = iPos;
        elem.iPrev = iPosBefore;
    } else {
        elem.SetFlag(ELEM_FIRST);
        int iFirst = ELEM(iPosParent).iFirstChild;
        if (iFirst) {
            elem.iNext = iFirst;
            // The new first child takes over the pointer to the last one.
            elem.iPrev = ELEM(iFirst).iPrev;
            ELEM(iFirst).iPrev = iPos;
            ELEM(iFirst).ClearFlag(ELEM_FIRST);
        } else {
            elem.iNext = 0;
            elem.iPrev = iPos;
        }
        ELEM(iPosParent).iFirstChild = iPos;
    }
    if (iPosParent)
        elem.SetLevel(ELEM(iPosParent).Level() + 1);
}

// Takes the element out of its sibling list, releases its subtree and returns the sibling before
// it, or 0 if it was the first. The text is not touched.
int CMarkupSTL::x_UnlinkElem(int iPos)
{
    int iPosParent = ELEM(iPos).iParent;
    int iPosPrev = 0;
    int iNext = ELEM(iPos).iNext;
    if (ELEM(iPos).HasFlag(ELEM_FIRST)) {
        ELEM(iPosParent).iFirstChild = iNext;
        if (iNext) {
            // Passes on the pointer to the last child. If iNext is now the only child, that
            // pointer leads to iNext itself.
            ELEM(iNext).iPrev = ELEM(iPos).iPrev;
            ELEM(iNext).SetFlag(ELEM_FIRST);
        }
    } else {
        iPosPrev = ELEM(iPos).iPrev;
        ELEM(iPosPrev).iNext = iNext;
        if (iNext)
            ELEM(iNext).iPrev = iPosPrev;
        else
            ELEM(ELEM(iPosParent).iFirstChild).iPrev = iPosPrev;
    }
    x_ReleaseSubDoc(iPos);
    return iPosPrev;
}

void CMarkupSTL::x_ReleasePos(int iPos)
{
    // The link to the next sibling is overwritten here, so callers read it beforehand.
    ELEM(iPos).iNext = m_iFreedChain;
    // This flag is what x_CheckSavedPos looks for.
    ELEM(iPos).nLevelFlags = ELEM_DELETED;
    m_iFreedChain = iPos;
}

void CMarkupSTL::x_ReleaseSubDoc(int iPos)
{
    // Deepest first, without recursion: detach each leaf from its parent as it goes.
    int i = iPos;
    for (;;) {
        while (ELEM(i).iFirstChild)
            i = ELEM(i).iFirstChild;
        if (i == iPos) {
            x_ReleasePos(i);
            return;
        }
        int iNext = ELEM(i).iNext;
        int iParent = ELEM(i).iParent;
        // Moves the parent on to its next child, so once the last one is gone the parent is a leaf
        // and is released in turn.
        ELEM(iParent).iFirstChild = iNext;
        x_ReleasePos(i);
        i = iNext ? iNext : iParent;
    }
}

// Drops saved positions whose element was deleted. It has to run after elements are released, or
// RestorePos could select a dead record.
void CMarkupSTL::x_CheckSavedPos()
{
    if (!m_SavedPosMap.m_pTable)
        return;
    for (int s = 0; s < SavedPosMap::SLOTS; ++s) {
        SavedPosEntry* pEntries = m_SavedPosMap.m_pTable[s];
        if (!pEntries)
            continue;
        int nCount = 1;
        while (!(pEntries[nCount - 1].nFlags & 8))
            ++nCount;
        int nKept = 0;
        for (int i = 0; i < nCount; ++i) {
            SavedPosEntry& entry = pEntries[i];
            if (!(entry.nFlags & 4) || ELEM(entry.iPos).HasFlag(ELEM_DELETED))
                continue;
            // Kept entries move to the front, because searching for a free entry and copying the
            // map both rely on used entries having no gaps.
            if (i != nKept)
                pEntries[nKept] = entry;
            pEntries[nKept].nFlags &= ~8;
            ++nKept;
        }
        for (int i = nKept; i < nCount; ++i) {
            pEntries[i].strName.clear();
            pEntries[i].nFlags = 0;
        }
        // The array keeps its size, so the end mark belongs on its last entry whether that is used
        // or not.
        pEntries[nCount - 1].nFlags |= 8;
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

// Markup placed into an empty-element tag turns it into a start and an end tag; refuse it when
// that end tag would not fit its record field.
bool CMarkupSTL::x_CanPlaceIn(int iPosParent) const
{
    // An element that already has an end tag, and the document itself, need no new tag. The 3
    // counts the "</" and ">" around the name.
    if (!iPosParent || !ELEM(iPosParent).IsEmptyElement())
        return true;
    return Len(x_GetTagName(iPosParent)) + 3 <= MAX_END_TAG_LEN;
}

// Places node.strMeta relative to the parent, the reference element and the current node
// (node.nStart/nLength), per the add flags in node.nNodeFlags. On return node.nStart is the
// offset of the placed markup and node.nLength its length; the result is the change in the
// text's length.
int CMarkupSTL::x_InsertNew(int iPosParent, int& iPosRel, NodePos& node)
{
    int nFlags = node.nNodeFlags;
    bool bEmptyTag = false, bNoContent = false;
    if (iPosParent) {
        bEmptyTag = ELEM(iPosParent).IsEmptyElement();
        bNoContent = ELEM(iPosParent).ContentLen() == 0;
    }
    // An element written without an end tag has its ">" but no slash, so it is opened up
    // differently below.
    bool bUnended = bEmptyTag && ELEM(iPosParent).HasFlag(ELEM_UNENDED);

    int nOffset;
    // The place is taken from the selected node if it has a length, else from the reference
    // element, else from the parent. ADD_INSERT means before it, otherwise after it.
    if (node.nLength) {
        nOffset = node.nStart + ((nFlags & ADD_INSERT) ? 0 : node.nLength);
    } else if (iPosRel) {
        nOffset = ELEM(iPosRel).nOffset + ((nFlags & ADD_INSERT) ? 0 : ELEM(iPosRel).nMarkupLen);
    } else if (bEmptyTag) {
        // For "<a/>" at offset 0 the content start is 4, so this is 3, which is where content
        // begins once the tag reads "<a>".
        nOffset = ELEM(iPosParent).StartContent() - (bUnended ? 0 : 1);
    } else if (!iPosParent) {
        nOffset = (nFlags & (ADD_INSERT | ADD_REPLACE)) ? 0 : Len(m_strDocText);
    } else {
        nOffset = (nFlags & (ADD_INSERT | ADD_REPLACE)) ? ELEM(iPosParent).StartContent()
                                                        : x_EndTagOffset(iPosParent);
    }

    // New markup goes just before the next tag, after the white space.
    if (!bEmptyTag && !(nFlags & (ADD_NOLINES | ADD_REPLACE))) {
        int nChar = nOffset;
        const char* doc = m_strDocText.c_str();
        if (!x_FindAny(doc, nChar) || doc[nChar] == '<')
            nOffset = nChar;
    }

    // On return iPosRel is the element to link the new one behind, or 0 for the first place. With
    // a selected node it needs no change, as the main element already is the last element before
    // that node.
    if (!node.nLength) {
        if ((nFlags & ADD_INSERT) && iPosRel)
            iPosRel = ELEM(iPosRel).HasFlag(ELEM_FIRST) ? 0 : ELEM(iPosRel).iPrev;
        else if (!(nFlags & ADD_INSERT) && !iPosRel && ELEM(iPosParent).iFirstChild)
            iPosRel = ELEM(ELEM(iPosParent).iFirstChild).iPrev;
    }

    std::string strMarkup = node.strMeta;
    node.nStart = nOffset;
    // Measured before the line break is added: the record covers the markup, while the returned
    // change in length includes the breaks.
    node.nLength = Len(strMarkup);
    if (!(nFlags & ADD_NOLINES)) {
        // A line break is also put in front of the first content, which moves the markup on by two
        // characters.
        if (bEmptyTag || bNoContent)
            node.nStart += 2;
        strMarkup += "\r\n";
    }

    int nOldLen = Len(m_strDocText);
    if (bEmptyTag) {
        ElemRecord& parent = ELEM(iPosParent);
        std::string strName = x_GetTagName(iPosParent);
        // The old ">" stays in the text and closes the new end tag, so none is added here. Adding
        // "<b/>" to "<a/>" with line breaks lengthens the text from 4 to 15 characters, and 11 is
        // returned.
        std::string strInsert = ((nFlags & ADD_NOLINES) ? ">" : ">\r\n") + strMarkup + "</" + strName;
        int nStartTag = parent.StartTagLen();
        if (bUnended) {
            parent.ClearFlag(ELEM_UNENDED);
            x_DocChange(parent.StartContent() - 1, 0, strInsert);
        } else {
            // The "/" before the closing ">" gives way to the content and the end tag.
            --nStartTag;
            x_DocChange(parent.StartContent() - 2, 1, strInsert);
        }
        // The lengths follow the new form, so the parent no longer counts as an empty element.
        ELEM(iPosParent).SetTagLens(nStartTag, Len(strName) + 3);
    } else if (nFlags & ADD_REPLACE) {
        x_DocChange(ELEM(iPosParent).StartContent(), ELEM(iPosParent).ContentLen(), strMarkup);
    } else if (bNoContent) {
        if (!(nFlags & ADD_NOLINES))
            strMarkup = "\r\n" + strMarkup;
        x_DocChange(ELEM(iPosParent).StartContent(), 0, strMarkup);
    } else {
        x_DocChange(nOffset, 0, strMarkup);
    }
    return Len(m_strDocText) - nOldLen;
}

// Builds the markup for one node and returns false for what cannot be written: CDATA text with the
// closing marker inside, or a lone end tag. A doctype is taken as finished markup, and just text
// is escaped.
bool CMarkupSTL::x_CreateNode(std::string& markup, int kind, const char* text)
{
    const char* p = text ? text : "";
    switch (kind) {
    case NODE_ELEMENT:
        markup = std::string("<") + p + "/>";
        break;
    case NODE_TEXT:
    case NODE_SPACE:
        markup = EscapeText(p, 0);
        break;
    case NODE_CDATA:
        if (std::strstr(p, "]]>"))
            return false;
        markup = std::string("<![CDATA[") + p + "]]>";
        break;
    case NODE_PI:
        markup = std::string("<?") + p + "?>";
        break;
    case NODE_COMMENT:
        markup = std::string("<!--") + p + "-->";
        break;
    case NODE_DOCTYPE:
        markup = p;
        break;
    case NODE_LONE_END:
        return false;
    default:
        markup.clear();
        break;
    }
    return true;
}

// Adds an element behind or before the current one, or below it with ADD_CHILD, and moves the
// cursor onto it. Anything that can refuse comes before the record is taken and the text is
// changed, so a false result leaves the document as it was.
bool CMarkupSTL::x_AddElem(const char* name, const char* value, int flags)
{
    if (!name || !*name)
        return false;
    int iPosParent, iPosRel;
    NodePos node(flags);
    if (flags & ADD_CHILD) {
        if (!m_iMainElem)
            return false;
        iPosParent = m_iMainElem;
        iPosRel = m_iChildElem;
    } else {
        iPosParent = m_iParentElem;
        iPosRel = m_iMainElem;
        if (x_NonElementNode()) {
            node.nStart = m_nNodeStart;
            node.nLength = m_nNodeLen;
        }
    }
    bool bValue = value && *value;
    // An element without an end tag has nowhere to hold a value.
    if ((flags & ADD_NO_END) && bValue)
        return false;

    int nName = static_cast<int>(std::strlen(name));
    int nStartTag, nEndTag;
    if (!bValue) {
        node.strMeta = std::string("<") + name +
                       ((flags & ADD_NO_END) ? ">" : (flags & ADD_SPACED_EMPTY) ? " />" : "/>");
        nStartTag = Len(node.strMeta);
        nEndTag = 0;
    } else {
        std::string strValue = (flags & ADD_CDATA) ? x_EncodeCDATASection(value) : EscapeText(value, flags);
        node.strMeta = std::string("<") + name + ">" + strValue + "</" + name + ">";
        // The name plus "<>" and plus "</>": for item these are 6 and 7.
        nStartTag = nName + 2;
        nEndTag = nName + 3;
    }
    if (nStartTag > MAX_START_TAG_LEN || nEndTag > MAX_END_TAG_LEN || !x_CanPlaceIn(iPosParent))
        return false;

    int iPos = x_GetFreePos();
    int nShift = x_InsertNew(iPosParent, iPosRel, node);
    ElemRecord& elem = ELEM(iPos);
    elem.nOffset = node.nStart;
    elem.nMarkupLen = node.nLength;
    elem.SetTagLens(nStartTag, nEndTag);
    elem.nLevelFlags = (flags & ADD_NO_END) ? ELEM_UNENDED : 0;
    // Has to come before x_Adjust, which reaches the later siblings and the ancestors through the
    // new links.
    x_LinkElem(iPosParent, iPosRel, iPos);
    x_Adjust(iPos, nShift, true);

    if (flags & ADD_CHILD)
        x_SetPos(m_iParentElem, iPosParent, iPos);
    else
        x_SetPos(iPosParent, iPos, 0);
    return true;
}

bool CMarkupSTL::x_AddNode(int kind, const char* text, int flags)
{
    // Only these kinds get a line of their own. Around text or CDATA a line break would become
    // part of the data.
    if (kind != NODE_PI && kind != NODE_COMMENT && kind != NODE_DOCTYPE)
        flags |= ADD_NOLINES;
    NodePos node(flags);
    if (!x_CreateNode(node.strMeta, kind, text))
        return false;
    if (kind == NODE_ELEMENT && Len(node.strMeta) > MAX_START_TAG_LEN)
        return false;
    int iPosParent = m_iParentElem;
    int iPosRel = m_iMainElem;
    if (!x_CanPlaceIn(iPosParent))
        return false;
    if (x_NonElementNode()) {
        node.nStart = m_nNodeStart;
        node.nLength = m_nNodeLen;
    }
    int iPosNew = kind == NODE_ELEMENT ? x_GetFreePos() : 0;
    int nShift = x_InsertNew(iPosParent, iPosRel, node);
    if (iPosNew) {
        ElemRecord& elem = ELEM(iPosNew);
        elem.nOffset = node.nStart;
        elem.nMarkupLen = node.nLength;
        elem.SetTagLens(node.nLength, 0);
        x_LinkElem(iPosParent, iPosRel, iPosNew);
        iPosRel = iPosNew;
        // An element is found through its record, so the node range is cleared as x_SetPos does.
        node.nStart = node.nLength = 0;
    }
    x_AdjustForNode(iPosParent, iPosRel, nShift);

    m_iMainElem = iPosRel;
    m_iChildElem = 0;
    m_nNodeKind = iPosNew ? NODE_ELEMENT : kind;
    m_nNodeStart = node.nStart;
    m_nNodeLen = node.nLength;
    return true;
}

// Places a fragment even when it is malformed; true means that it was well formed and had exactly
// one top-level element.
bool CMarkupSTL::x_AddSubDoc(const char* text, int flags)
{
    const char* pText = text ? text : "";
    int iPosParent, iPosRel;
    NodePos node(flags);
    if (flags & ADD_CHILD) {
        if (!m_iMainElem)
            return false;
        iPosParent = m_iMainElem;
        iPosRel = m_iChildElem;
    } else {
        iPosParent = m_iParentElem;
        iPosRel = m_iMainElem;
        if (x_NonElementNode()) {
            node.nStart = m_nNodeStart;
            node.nLength = m_nNodeLen;
        }
    }
    if (!x_CanPlaceIn(iPosParent))
        return false;

    int iPosTemp = x_NewTempParent(iPosParent);
    TokenPos token(pText, 0);
    int iPosFirst = x_ParseElem(iPosTemp, token);
    bool bWellFormed = iPosFirst && !ELEM(iPosTemp).HasFlag(ELEM_BADFORM);
    if (ELEM(iPosTemp).HasFlag(ELEM_BADDATA))
        ELEM(iPosParent).SetFlag(ELEM_BADDATA);

    int nFragStart = 0;
    bool bSingle = false;
    if (bWellFormed) {
        int iPosLast = ELEM(iPosFirst).iPrev;
        nFragStart = ELEM(iPosFirst).nOffset;
        // Takes the text from the first element to the end of the last, so a declaration or white
        // space around them is dropped.
        node.strMeta.assign(pText + nFragStart, static_cast<size_t>(ELEM(iPosLast).StartAfter() - nFragStart));
        bSingle = !ELEM(iPosFirst).iNext;
    } else {
        // Malformed text goes in unchanged and without line breaks, so the offsets found by the
        // parser still fit it.
        node.strMeta = pText;
        node.nNodeFlags |= ADD_NOLINES;
    }

    int nShift = x_InsertNew(iPosParent, iPosRel, node);
    if (iPosFirst) {
        // Offsets were counted from the start of the fragment. If its first element stood at 1 and
        // now stands at 50, its records move by 49.
        int nMove = node.nStart - nFragStart;
        int iPosAfter = iPosRel;
        for (int iPos = iPosFirst; iPos;) {
            // Read first, because x_LinkElem gives the record new links.
            int iNext = ELEM(iPos).iNext;
            ELEM(iPos).nOffset += nMove;
            x_ShiftSubTree(iPos, nMove);
            x_LinkElem(iPosParent, iPosAfter, iPos);
            iPosAfter = iPos;
            iPos = iNext;
        }
        // Starting from the last element placed moves just what stood behind the fragment before;
        // the new records already have their final offsets.
        x_Adjust(iPosAfter, nShift, true);
    } else {
        x_AdjustForNode(iPosParent, iPosRel, nShift);
    }
    x_ReleasePos(iPosTemp);

    if (flags & ADD_CHILD)
        x_SetPos(m_iParentElem, iPosParent, iPosFirst);
    else
        x_SetPos(iPosParent, iPosFirst, 0);
    m_nNodeKind = iPosFirst ? NODE_ELEMENT : 0;
    return bWellFormed && bSingle;
}

// Replaces the value, gives one to a bare attribute, or adds the attribute at the end of the tag.
// The value is written in double quotes with quotes inside it escaped, whatever quotes stood there
// before.
bool CMarkupSTL::x_SetAttrib(int index, const char* name, const char* value)
{
    int nStart, nEnd;
    if (!name || !*name || !x_AttribTag(index, nStart, nEnd))
        return false;
    std::string strValue = "\"" + EscapeText(value ? value : "", ADD_ESCAPE_QUOTES) + "\"";
    TokenPos token(m_strDocText.c_str(), nStart);
    bool bNoValue = false;
    int nAt, nCount;
    std::string strInsert;
    if (x_FindAttrib(token, name, 0, nEnd, &bNoValue)) {
        nAt = token.nL;
        nCount = token.nR - token.nL + 1;
        if (bNoValue) {
            // An attribute standing without a value keeps its name and gets one.
            nAt = token.nR + 1;
            nCount = 0;
            strInsert = "=" + strValue;
        } else {
            if (token.nTokenFlags & TOKEN_QUOTED) {
                // Widens the range over the quotes: a quoted value old has 3 characters, and with
                // both quotes 5 are replaced.
                --nAt;
                ++nCount;
                if (token.nNext > token.nR + 1)
                    ++nCount; // the closing quote
            }
            strInsert = strValue;
        }
    } else {
        nAt = token.nNext;
        nCount = 0;
        strInsert = std::string(" ") + name + "=" + strValue;
    }
    int nShift = Len(strInsert) - nCount;
    // Checked before the text is changed, so refusing leaves text and index in step.
    if (m_nNodeKind == NODE_ELEMENT && ELEM(index).StartTagLen() + nShift > MAX_START_TAG_LEN)
        return false;
    x_DocChange(nAt, nCount, strInsert);
    if (m_nNodeKind == NODE_ELEMENT) {
        ElemRecord& elem = ELEM(index);
        elem.SetTagLens(elem.StartTagLen() + nShift, elem.EndTagLen());
        elem.nMarkupLen += nShift;
        // The start tag lies in front of the content, so the children move as well.
        x_Adjust(index, nShift, false);
    } else {
        // A processing instruction has no record: its length is in the cursor, and the elements
        // behind it are moved from the main element on.
        m_nNodeLen += nShift;
        x_AdjustForNode(m_iParentElem, m_iMainElem, nShift);
    }
    return true;
}

bool CMarkupSTL::x_SetAttrib(int index, const char* name, int value)
{
    char szValue[32];
    std::snprintf(szValue, sizeof(szValue), "%d", value);
    return x_SetAttrib(index, name, szValue);
}

// Replaces the content of an element without child elements, or the whole markup of the selected
// node, whose kind stays the same.
bool CMarkupSTL::x_SetData(int index, const char* text, int flags)
{
    if (index == m_iMainElem && x_NonElementNode()) {
        std::string strMarkup;
        if (!x_CreateNode(strMarkup, m_nNodeKind, text))
            return false;
        int nShift = Len(strMarkup) - m_nNodeLen;
        x_DocChange(m_nNodeStart, m_nNodeLen, strMarkup);
        x_AdjustForNode(m_iParentElem, m_iMainElem, nShift);
        m_nNodeLen = Len(strMarkup);
        return true;
    }
    if (!index || ELEM(index).iFirstChild || !x_CanPlaceIn(index))
        return false;
    NodePos node(flags | ADD_NOLINES | ADD_REPLACE);
    // Text given here is escaped or wrapped in CDATA, so it cannot bring in tags. That is why the
    // flag for bad content can be cleared below.
    node.strMeta = (flags & ADD_CDATA) ? x_EncodeCDATASection(text) : EscapeText(text, flags);
    int iPosRel = 0;
    int nShift = x_InsertNew(index, iPosRel, node);
    // The element grows here, since x_Adjust with it as the starting point changes just what is
    // behind and above it.
    ELEM(index).nMarkupLen += nShift;
    ELEM(index).ClearFlag(ELEM_BADDATA);
    x_Adjust(index, nShift, true);
    return true;
}

bool CMarkupSTL::x_SetData(int index, int value)
{
    char szValue[32];
    std::snprintf(szValue, sizeof(szValue), "%d", value);
    return x_SetData(index, szValue, 0);
}

// Replaces the content with markup, which is parsed and indexed. The text is placed as given even
// if it is malformed, and the result tells which it was; content without elements counts as well
// formed.
bool CMarkupSTL::x_SetElemContent(const char* text)
{
    int iPos = m_iMainElem;
    if (!iPos || x_NonElementNode() || !x_CanPlaceIn(iPos))
        return false;
    const char* pText = text ? text : "";
    for (int iChild = ELEM(iPos).iFirstChild; iChild;) {
        int iNext = ELEM(iChild).iNext;
        x_ReleaseSubDoc(iChild);
        iChild = iNext;
    }
    ELEM(iPos).iFirstChild = 0;
    // Runs right after the release, as saved positions may name the elements just removed.
    x_CheckSavedPos();

    int iPosTemp = x_NewTempParent(iPos);
    TokenPos token(pText, 0);
    int iPosFirst = x_ParseElem(iPosTemp, token);
    bool bWellFormed = !ELEM(iPosTemp).HasFlag(ELEM_BADFORM);
    if (ELEM(iPosTemp).HasFlag(ELEM_BADDATA))
        ELEM(iPos).SetFlag(ELEM_BADDATA);
    else
        ELEM(iPos).ClearFlag(ELEM_BADDATA);

    NodePos node(ADD_NOLINES | ADD_REPLACE);
    node.strMeta = pText;
    int iPosRel = 0;
    int nShift = x_InsertNew(iPos, iPosRel, node);
    // The fragment began at 0 and now begins where the content does. This is read after
    // x_InsertNew, because opening up an empty tag changes the length of the start tag.
    int nMove = ELEM(iPos).StartContent();
    int iPosAfter = 0;
    for (int iChild = iPosFirst; iChild;) {
        int iNext = ELEM(iChild).iNext;
        ELEM(iChild).nOffset += nMove;
        x_ShiftSubTree(iChild, nMove);
        x_LinkElem(iPos, iPosAfter, iChild);
        iPosAfter = iChild;
        iChild = iNext;
    }
    x_ReleasePos(iPosTemp);
    ELEM(iPos).nMarkupLen += nShift;
    x_Adjust(iPos, nShift, true);

    m_iChildElem = 0;
    m_nNodeKind = NODE_ELEMENT;
    m_nNodeStart = 0;
    m_nNodeLen = 0;
    return bWellFormed;
}

int CMarkupSTL::x_RemoveElem(int iPos)
{
    const ElemRecord& elem = ELEM(iPos);
    int nOffset = elem.nOffset;
    int nEnd = elem.StartAfter();
    int nChar = nEnd;
    const char* doc = m_strDocText.c_str();
    // Takes the white space up to the next tag along, so no blank line is left behind.
    if (!x_FindAny(doc, nChar) || doc[nChar] == '<')
        nEnd = nChar;
    int nLen = nEnd - nOffset;
    // Needs the links to the siblings and the parent, so it runs before the element is unlinked.
    x_Adjust(iPos, -nLen, true);
    x_DocChange(nOffset, nLen, std::string());
    int iPosPrev = x_UnlinkElem(iPos);
    x_CheckSavedPos();
    return iPosPrev;
}

bool CMarkupSTL::RemoveElem()
{
    if (!m_iMainElem || m_nNodeKind != NODE_ELEMENT)
        return false;
    int iPosPrev = x_RemoveElem(m_iMainElem);
    // The sibling before the removed element becomes the main one, or none if it was the first.
    // Either way the next FindElem goes on with the element that followed.
    x_SetPos(m_iParentElem, iPosPrev, 0);
    return true;
}

bool CMarkupSTL::RemoveChildElem()
{
    if (!m_iChildElem)
        return false;
    m_iChildElem = x_RemoveElem(m_iChildElem);
    return true;
}

// Scans the parent's content again after a lone end tag was removed and clears the flag only if no
// error or stray end tag is left. Child elements are skipped by their indexed length, because
// their own content does not count for the parent.
void CMarkupSTL::x_RecheckBadData(int iPosParent)
{
    const ElemRecord& parent = ELEM(iPosParent);
    if (iPosParent && parent.IsEmptyElement())
        return;
    int nStart = iPosParent ? parent.StartContent() : 0;
    int nEnd = iPosParent ? x_EndTagOffset(iPosParent) : Len(m_strDocText);
    int iChild = parent.iFirstChild;
    TokenPos token(m_strDocText.c_str(), nStart);
    NodePos node;
    while (token.nNext < nEnd) {
        int nType = x_ParseNode(token, node);
        if (nType == -2)
            break;
        if (nType == NODE_ELEMENT) {
            if (iChild) {
                token.nNext = ELEM(iChild).StartAfter();
                iChild = ELEM(iChild).iNext;
            }
            continue;
        }
        if (nType == -1 || nType == 0)
            return;
    }
    ELEM(iPosParent).ClearFlag(ELEM_BADDATA);
}

// Removes the selected node or element and selects the one before it. Unlike RemoveElem it leaves
// the white space behind an element, which is a node of its own here.
bool CMarkupSTL::RemoveNode()
{
    bool bNode = x_NonElementNode();
    if (!m_iMainElem && !bNode)
        return false;
    int iPosParent = m_iParentElem;
    int iPosRel;
    int nOffset, nLen, nKind;
    if (!bNode) {
        int iPos = m_iMainElem;
        // Offset and length are read first, since unlinking releases the record.
        nOffset = ELEM(iPos).nOffset;
        nLen = ELEM(iPos).nMarkupLen;
        nKind = NODE_ELEMENT;
        iPosRel = x_UnlinkElem(iPos);
        x_CheckSavedPos();
    } else {
        iPosRel = m_iMainElem;
        nOffset = m_nNodeStart;
        nLen = m_nNodeLen;
        nKind = m_nNodeKind;
    }

    // The node just before the removed one becomes the current node.
    int nScan;
    if (iPosRel)
        nScan = ELEM(iPosRel).StartAfter();
    else if (iPosParent)
        nScan = ELEM(iPosParent).StartContent();
    else
        nScan = 0;
    // If no other node lies between them, the element before the removed node becomes current, or
    // nothing if there is none.
    int nNewKind = iPosRel ? NODE_ELEMENT : 0, nNewStart = 0, nNewLen = 0;
    TokenPos token(m_strDocText.c_str(), nScan);
    NodePos node;
    // Runs on the old text and stops at the removed node, so the last whole node in front of it is
    // kept.
    while (token.nNext < nOffset) {
        int nType = x_ParseNode(token, node);
        if (nType == -2 || node.nStart + node.nLength > nOffset)
            break;
        nNewKind = nType == -1 ? NODE_ERROR : nType == 0 ? NODE_LONE_END : nType;
        nNewStart = node.nStart;
        nNewLen = node.nLength;
    }

    x_DocChange(nOffset, nLen, std::string());
    x_AdjustForNode(iPosParent, iPosRel, -nLen);
    if (nKind == NODE_LONE_END)
        x_RecheckBadData(iPosParent);

    m_iMainElem = iPosRel;
    m_iChildElem = 0;
    m_nNodeKind = nNewKind;
    m_nNodeStart = nNewStart;
    m_nNodeLen = nNewLen;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saved positions

namespace {

// Adds up the bytes of the name: "ab" gives 97 + 98 = 195, and 195 % 7 is slot 6. The result is 0
// to 6, so SLOTS must not be smaller than 7.
int SavedPosSlot(const char* name)
{
    unsigned int nSum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        nSum += *p;
    return static_cast<int>(nSum % 7);
}

} // namespace

bool CMarkupSTL::SavePos(const char* name)
{
    if (!name)
        return false;
    int iPos, nFlags;
    // Stores the deepest element selected, with 2 for a child, 1 for a main element and 0 for just
    // a parent; RestorePos finds the others through the links. A selected text or comment is not
    // remembered.
    if (m_iChildElem) {
        iPos = m_iChildElem;
        nFlags = 2;
    } else if (m_iMainElem) {
        iPos = m_iMainElem;
        nFlags = 1;
    } else {
        iPos = m_iParentElem;
        nFlags = 0;
    }
    nFlags |= 4;

    if (!m_SavedPosMap.m_pTable)
        m_SavedPosMap.m_pTable = new SavedPosEntry*[SavedPosMap::SLOTS]();
    SavedPosEntry*& pSlot = m_SavedPosMap.m_pTable[SavedPosSlot(name)];
    if (!pSlot) {
        pSlot = new SavedPosEntry[2];
        pSlot[1].nFlags = 8;
    }
    for (int i = 0;; ++i) {
        SavedPosEntry& entry = pSlot[i];
        // Takes the entry of that name or the first free one. Used entries stand in front without
        // gaps, so no entry of the same name can follow a free one.
        if (!(entry.nFlags & 4) || entry.strName == name) {
            entry.strName = name;
            entry.iPos = iPos;
            // Keeps the end mark, without which the search would run past the array.
            entry.nFlags = nFlags | (entry.nFlags & 8);
            return true;
        }
        if (entry.nFlags & 8) {
            // The array is full, so it grows: two entries become 14, and the end mark moves to the
            // new last one.
            int nSize = 2 * i + 12;
            SavedPosEntry* pNew = new SavedPosEntry[nSize];
            for (int k = 0; k <= i; ++k)
                pNew[k] = pSlot[k];
            pNew[i].nFlags &= ~8;
            pNew[i + 1].strName = name;
            pNew[i + 1].iPos = iPos;
            pNew[i + 1].nFlags = nFlags;
            pNew[nSize - 1].nFlags |= 8;
            delete[] pSlot;
            pSlot = pNew;
            return true;
        }
    }
}

bool CMarkupSTL::RestorePos(const char* name)
{
    if (!name || !m_SavedPosMap.m_pTable)
        return false;
    const SavedPosEntry* pSlot = m_SavedPosMap.m_pTable[SavedPosSlot(name)];
    if (!pSlot)
        return false;
    for (int i = 0;; ++i) {
        const SavedPosEntry& entry = pSlot[i];
        if ((entry.nFlags & 4) && entry.strName == name) {
            int iPos = entry.iPos;
            // Parent and main element come from the element's present links, so the position is
            // right even if edits have moved its text since.
            if (entry.nFlags & 2)
                x_SetPos(ELEM(ELEM(iPos).iParent).iParent, ELEM(iPos).iParent, iPos);
            else if (entry.nFlags & 1)
                x_SetPos(ELEM(iPos).iParent, iPos, 0);
            else
                x_SetPos(iPos, 0, 0);
            return true;
        }
        if (entry.nFlags & 8)
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Files

bool CMarkupSTL::ReadTextFile(const char* path, std::string& text, std::string* result, int* flags)
{
    if (flags) {
        int nFlags = *flags;
        *flags = nFlags;
    }
    // Binary mode, so lengths and line ends are those of the file.
    FILE* fp = path ? std::fopen(path, "rb") : nullptr;
    if (!fp) {
        if (result)
            *result = std::strerror(path ? errno : EINVAL);
        return false;
    }
    // Read into a string of its own, so the caller's text stays as it was if reading fails.
    std::string strRead;
    char buffer[65536];
    size_t nRead;
    while ((nRead = std::fread(buffer, 1, sizeof(buffer), fp)) > 0)
        strRead.append(buffer, nRead);
    bool bError = std::ferror(fp) != 0;
    // Saved at once, because fclose may change errno.
    int nErr = errno;
    std::fclose(fp);
    if (bError) {
        if (result)
            *result = std::strerror(nErr);
        return false;
    }
    text.swap(strRead);
    if (result)
        *result = std::to_string(text.size()) + " bytes";
    return true;
}

bool CMarkupSTL::WriteTextFile(const char* path, const std::string& text, std::string* result, int* flags)
{
    if (flags) {
        int nFlags = *flags;
        *flags = nFlags;
    }
    FILE* fp = path ? std::fopen(path, "wb") : nullptr;
    if (!fp) {
        if (result)
            *result = std::strerror(path ? errno : EINVAL);
        return false;
    }
    bool bOk = text.empty() || std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    int nErr = errno;
    // Closing writes out what is still buffered, so it can fail although fwrite succeeded. An
    // earlier error is the one reported.
    if (std::fclose(fp) != 0 && bOk) {
        bOk = false;
        nErr = errno;
    }
    if (result)
        *result = bOk ? std::to_string(text.size()) + " bytes" : std::string(std::strerror(nErr));
    return bOk;
}

bool CMarkupSTL::Load(const char* path)
{
    // A failed read leaves text and index untouched. After a good one the result holds the byte
    // count, and x_ParseDoc puts it before its own message.
    if (!ReadTextFile(path, m_strDocText, &m_strResult, nullptr))
        return false;
    x_ParseDoc();
    return IsWellFormed();
}

bool CMarkupSTL::Save(const char* path)
{
    return WriteTextFile(path, m_strDocText, &m_strResult, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Typed elements and Base64 content

bool CMarkupSTL::x_AddElem(const char* name, int value, int flags)
{
    char szValue[32];
    // The number goes in as text, so 0 is a value and gives an element with content, not an empty
    // tag.
    std::snprintf(szValue, sizeof(szValue), "%d", value);
    return x_AddElem(name, szValue, flags);
}

bool CMarkupSTL::x_AddElem(const char* name, tuint32 value, int flags)
{
    char szValue[32];
    std::snprintf(szValue, sizeof(szValue), "%u", static_cast<unsigned int>(value));
    return x_AddElem(name, szValue, flags);
}

bool CMarkupSTL::x_AddElem(const char* name, tuint64 value, int flags)
{
    char szValue[112];
    std::snprintf(szValue, sizeof(szValue), "%llu", static_cast<unsigned long long>(value));
    return x_AddElem(name, szValue, flags);
}

std::string CMarkupSTL::x_EncodeBase64(const char* text)
{
    size_t nLen = text ? std::strlen(text) : 0;
    // The encoder works in place, so the buffer must hold the result: 10 bytes become 16
    // characters and a terminator, and 21 are reserved.
    std::vector<char> buffer(4 * nLen / 3 + 8, '\0');
    if (nLen)
        std::memcpy(buffer.data(), text, nLen);
    CBase64Coder::b64encode(buffer.data());
    return std::string(buffer.data());
}

std::string CMarkupSTL::x_DecodeBase64(const std::string& text)
{
    if (text.empty())
        return std::string();
    // Decoding makes text shorter, so its own size and a terminator are enough. A zero byte among
    // the decoded bytes ends the returned string.
    std::vector<char> buffer(text.size() + 1, '\0');
    CBase64Coder::base64decone(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

bool CMarkupSTL::AddElemBase64(const char* name, const char* text, int /*flags*/)
{
    return x_AddElem(name, x_EncodeBase64(text).c_str(), 0);
}

bool CMarkupSTL::SetAttribBase64(const char* name, const char* text)
{
    return x_SetAttrib(m_iMainElem, name, x_EncodeBase64(text).c_str());
}

bool CMarkupSTL::SetDataBase64(const char* text, int flags)
{
    // The Base64 alphabet and "=" contain nothing that gets escaped, so the text is stored exactly
    // as encoded.
    return x_SetData(m_iMainElem, x_EncodeBase64(text).c_str(), flags);
}

std::string CMarkupSTL::GetAttribBase64(const char* name) const
{
    return x_DecodeBase64(x_GetAttrib(m_iMainElem, name));
}

std::string CMarkupSTL::GetDataBase64() const
{
    return x_DecodeBase64(x_GetData(m_iMainElem));
}

// ---------------------------------------------------------------------------------------------
// CBase64Coder

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its 6-bit value, with 255 for those outside the alphabet. It has 128
// entries, so higher bytes must be sorted out before the lookup.
struct Base64IdxTab {
    int values[128];
    Base64IdxTab()
    {
        for (int& v : values)
            v = 255;
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
    }
};

// Filled by its constructor at program start, so static objects of other source files should not
// decode before then.
const Base64IdxTab kBase64IdxTab;

} // namespace

char CMarkupSTL::CBase64Coder::encode(int value)
{
    // The cast turns negative values into large ones, so a single comparison covers both ends.
    return static_cast<unsigned int>(value) > 63 ? '/' : kBase64Alphabet[value];
}

// Replaces the string in the buffer with its Base64 form, so the caller must provide room for 4
// characters per started group of 3 bytes and a terminator.
void CMarkupSTL::CBase64Coder::b64encode(char* buffer)
{
    if (!buffer)
        return;
    size_t nLen = std::strlen(buffer);
    std::vector<char> out(4 * nLen / 3 + 8, '\0');
    const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer);
    size_t o = 0;
    for (size_t i = 0; i < nLen; i += 3) {
        size_t nGroup = std::min<size_t>(3, nLen - i);
        unsigned int b0 = in[i];
        unsigned int b1 = nGroup > 1 ? in[i + 1] : 0;
        unsigned int b2 = nGroup > 2 ? in[i + 2] : 0;
        out[o++] = encode(static_cast<int>(b0 >> 2));
        out[o++] = encode(static_cast<int>(((b0 & 0x03) << 4) | (b1 >> 4)));
        // Missing bytes of the last group count as 0 and their characters become "=": "Ma" gives
        // TWE=.
        out[o++] = nGroup > 1 ? encode(static_cast<int>(((b1 & 0x0F) << 2) | (b2 >> 6))) : '=';
        out[o++] = nGroup > 2 ? encode(static_cast<int>(b2 & 0x3F)) : '=';
    }
    std::memset(buffer, 0, nLen);
    // One byte more than was written, which is the terminator, as the vector started out filled
    // with zeros.
    std::memcpy(buffer, out.data(), o + 1);
}

int CMarkupSTL::CBase64Coder::base64decone(const char* input, char* output, int outputSize)
{
    if (!output || outputSize <= 0)
        return 0;
    int nOut = 0;
    unsigned int nBits = 0;
    int nBitCount = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(input ? input : ""); *p; ++p) {
        if (*p == '=')
            break;
        // Characters outside the alphabet, such as line breaks, are skipped rather than refused.
        if (*p >= 128 || kBase64IdxTab.values[*p] == 255)
            continue;
        nBits = ((nBits << 6) | static_cast<unsigned int>(kBase64IdxTab.values[*p])) & 0xFFFFFF;
        nBitCount += 6;
        // A byte goes out as soon as 8 bits are there. For TWE= the first two characters give M
        // with 4 bits left, the third gives a, and the last 2 bits are dropped.
        if (nBitCount >= 8) {
            nBitCount -= 8;
            // Keeps the last place for the terminator; output that does not fit is cut off.
            if (nOut >= outputSize - 1)
                break;
            output[nOut++] = static_cast<char>((nBits >> nBitCount) & 0xFF);
        }
    }
    output[nOut] = '\0';
    return nOut;
}

int CMarkupSTL::CBase64Coder::utf_8_encoded_size(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // Bytes from 0x80 to 0xBF continue a character and cannot start one, hence 0.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

int CMarkupSTL::CBase64Coder::utf_8_get_code_point(const char* bytes, unsigned int& codePoint)
{
    codePoint = 0;
    if (!bytes)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    int nLen = utf_8_encoded_size(p[0]);
    if (nLen <= 1) {
        codePoint = nLen ? p[0] : 0;
        return nLen;
    }
    // Keeps the payload bits of the lead byte and puts them on top. For E2 82 AC that is 2 << 12,
    // and the two bytes after it add 2 << 6 and 0x2C, giving 0x20AC.
    unsigned int cp = static_cast<unsigned int>(p[0] & (0xFF >> nLen)) << (6 * (nLen - 1));
    for (int i = 1; i < nLen; ++i) {
        if (!p[i])
            return 0; // cut short by the end of the input
        cp |= static_cast<unsigned int>(p[i] & 0x3F) << (6 * (nLen - 1 - i));
    }
    codePoint = cp;
    return nLen;
}

unsigned int CMarkupSTL::CBase64Coder::utf_8_code_point(const char* bytes)
{
    unsigned int cp = 0;
    utf_8_get_code_point(bytes, cp);
    return cp;
}

// Appends input to the string already in output, with ASCII as it is and other characters as a
// decimal code point between prefix and suffix. With "&#" and ";" the two bytes of é become
// "&#233;". Null means that the output was unterminated or full; pieces that did fit remain there.
char* CMarkupSTL::CBase64Coder::utf_8_uri_encoded(char* output, int outputSize, const char* input,
                                                  const char* prefix, const char* suffix)
{
    if (!output || outputSize <= 0)
        return nullptr;
    size_t nSize = static_cast<size_t>(outputSize);
    size_t nUsed = strnlen(output, nSize);
    if (nUsed >= nSize)
        return nullptr;
    auto append = [&](const char* piece, size_t nPiece) {
        // A piece is added whole or not at all, with one byte kept for the terminator.
        if (nUsed + nPiece + 1 > nSize)
            return false;
        std::memcpy(output + nUsed, piece, nPiece);
        nUsed += nPiece;
        output[nUsed] = '\0';
        return true;
    };
    for (const char* p = input ? input : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (!append(p, 1))
                return nullptr;
            continue;
        }
        unsigned int cp = 0;
        // The loop moves one byte at a time, so after a lead byte its continuation bytes arrive
        // here and are passed over.
        if (!utf_8_get_code_point(p, cp) || !cp)
            continue; // continuation byte, cut-short sequence or code point 0
        std::string strPiece = std::string(prefix ? prefix : "") + std::to_string(cp) + (suffix ? suffix : "");
        if (!append(strPiece.data(), strPiece.size()))
            return nullptr;
    }
    return output;
}

// Writes n in decimal at pos and moves pos behind it: -42 writes three characters and gives the
// quotient -4. No terminator is added, and writing stops at the end of the buffer.
void CMarkupSTL::CBase64Coder::doNumConvert(int n, char* buffer, int size, int& pos, int& quotient)
{
    quotient = n / 10;
    if (!buffer)
        return;
    // The wider type lets the smallest int be negated without overflow.
    long long v = n;
    if (v < 0) {
        if (pos >= 0 && pos < size)
            buffer[pos++] = '-';
        v = -v;
    }
    char digits[24];
    int nDigits = 0;
    do {
        digits[nDigits++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    // The digits were collected from the lowest up, so they are written out backwards.
    while (nDigits && pos >= 0 && pos < size)
        buffer[pos++] = digits[--nDigits];
}

void CMarkupSTL::CBase64Coder::convertToString(double number, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // Cuts towards zero, so -3.9 gives -3.
    double whole = std::trunc(number);
    // -0.5 is cut to negative zero, which compares equal to 0.0 and would otherwise be printed
    // with a sign.
    if (whole == 0.0)
        whole = 0.0; // no "-0"
    std::snprintf(buffer, static_cast<size_t>(size), "%.0f", whole);
}

char* CMarkupSTL::CBase64Coder::numStr(double number, char* buffer, int size)
{
    convertToString(number, buffer, size);
    return buffer;
}
