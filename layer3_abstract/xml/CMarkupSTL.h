// XML document kept as one text plus an index of element offsets. There are no node objects:
// edits replace a stretch of the text and repair the offsets, so small messages are read and
// built without a tree. The text is handled as bytes; UTF-8 passes through unchanged.
#pragma once

#include <string>

#include "BaseTypes.h"

class CMarkupSTL
{
public:
    // Node kinds: values of m_nNodeKind and of FindNode's mask.
    enum {
        NODE_ELEMENT = 1,
        NODE_TEXT = 2,
        NODE_SPACE = 4,
        NODE_CDATA = 8,
        NODE_PI = 16,
        NODE_COMMENT = 32,
        NODE_DOCTYPE = 64,
        NODE_LONE_END = 128,
        NODE_ERROR = 0x8000
    };

    // Flags of the adding and setting operations and of EscapeText.
    enum {
        ADD_CDATA = 1,
        ADD_NOLINES = 2,
        ADD_SPACED_EMPTY = 4,
        ADD_KEEP_REFS = 8,
        ADD_NO_END = 0x10,
        ADD_ESCAPE_QUOTES = 0x100,
        ADD_REPLACE = 0x1000,
        ADD_INSERT = 0x2000,
        ADD_CHILD = 0x4000
    };

    // Record flags, above the 16 level bits.
    enum {
        ELEM_DELETED = 0x20000,
        ELEM_FIRST = 0x80000,
        ELEM_UNENDED = 0x100000,
        ELEM_BADDATA = 0x200000,
        ELEM_BADFORM = 0x800000
    };

    // Largest start and end tag lengths the record fields can hold; longer tags are refused.
    enum { MAX_START_TAG_LEN = 0x3FFFFF, MAX_END_TAG_LEN = 0x3FF };

    // Base64 (standard alphabet, "=" padding, no line breaks) and UTF-8 helpers.
    class CBase64Coder
    {
    public:
        virtual ~CBase64Coder() {}

        // Replaces the zero-terminated text in the buffer by its Base64 text; the buffer must
        // hold (4 * length / 3) + 8 bytes.
        static void b64encode(char* buffer);
        // Decodes up to the first "=" (other bytes outside the alphabet are skipped), writing
        // at most outputSize - 1 bytes and a terminating zero; returns the bytes written.
        static int base64decone(const char* input, char* output, int outputSize);
        // Alphabet character of a 6-bit value ("/" above 63).
        static char encode(int value);

        static int utf_8_encoded_size(unsigned char lead);
        // Decodes one sequence of the zero-terminated input; a continuation byte as lead, or a
        // sequence cut short by the end of the input, gives 0 and 0.
        static int utf_8_get_code_point(const char* bytes, unsigned int& codePoint);
        static unsigned int utf_8_code_point(const char* bytes);
        // Appends the input to the zero-terminated output, writing each character from 0x80 on
        // as prefix + decimal code point + suffix. Never writes past outputSize bytes; returns
        // null when a piece did not fit (the pieces before it stay written), else output.
        static char* utf_8_uri_encoded(char* output, int outputSize, const char* input,
                                       const char* prefix, const char* suffix);

        // Decimal digits of n written at buffer[pos] (within size), most significant first;
        // pos advances and quotient receives n / 10.
        static void doNumConvert(int n, char* buffer, int size, int& pos, int& quotient);
        // Decimal digits of the integer part and a terminating zero, within size.
        static void convertToString(double number, char* buffer, int size);
        static char* numStr(double number, char* buffer, int size);
    };

    // One element: offsets into the text and the sibling links.
    struct ElemRecord {
        int nOffset;
        int nMarkupLen;
        int nTagLens;    // start tag length in the low 22 bits, end tag length in the high 10
        int nLevelFlags; // level in the low 16 bits, flags above
        int iParent;
        int iFirstChild;
        int iNext;
        int iPrev;       // for the first child: the last child

        int StartTagLen() const { return static_cast<int>(static_cast<unsigned>(nTagLens) & 0x3FFFFF); }
        int EndTagLen() const { return static_cast<int>(static_cast<unsigned>(nTagLens) >> 22); }
        void SetTagLens(int nStart, int nEnd)
        {
            nTagLens = static_cast<int>((static_cast<unsigned>(nStart) & 0x3FFFFF) |
                                        ((static_cast<unsigned>(nEnd) & 0x3FF) << 22));
        }
        int Level() const { return nLevelFlags & 0xFFFF; }
        void SetLevel(int nLevel) { nLevelFlags = (nLevelFlags & ~0xFFFF) | (nLevel & 0xFFFF); }
        bool HasFlag(int nFlag) const { return (nLevelFlags & nFlag) != 0; }
        void SetFlag(int nFlag) { nLevelFlags |= nFlag; }
        void ClearFlag(int nFlag) { nLevelFlags &= ~nFlag; }
        int StartContent() const { return nOffset + StartTagLen(); }
        int ContentLen() const { return nMarkupLen - StartTagLen() - EndTagLen(); }
        int StartAfter() const { return nOffset + nMarkupLen; }
        bool IsEmptyElement() const { return nMarkupLen == StartTagLen(); }
    };

    CMarkupSTL();
    CMarkupSTL(const char* text, unsigned int length);
    CMarkupSTL(const CMarkupSTL& other);
    CMarkupSTL& operator=(const CMarkupSTL& other);
    ~CMarkupSTL();

    bool SetDoc(const char* text);
    bool SetDoc(const char* text, unsigned int length);
    bool IsWellFormed() const;

    // Cursor movement.
    bool FindElem(const char* name = nullptr);
    bool FindChildElem(const char* name = nullptr);
    bool IntoElem();
    bool OutOfElem();
    int FindNode(int kinds = 0);
    bool FindElemS(const char* name);
    bool FindIndexElem(const char* name, int n);

    // Reading; index is an element index, usually m_iMainElem or m_iChildElem.
    std::string x_GetData(int index) const;
    std::string x_GetAttrib(int index, const char* name) const;
    std::string GetAttribName(int n) const;
    std::string GetTagName() const;
    std::string x_GetTagName(int index) const;
    std::string x_GetElemContent(int index) const;
    std::string x_GetSubDoc(int index) const;
    std::string x_GetPath(int index) const;

    // Editing.
    bool x_AddElem(const char* name, const char* value, int flags);
    bool x_AddElem(const char* name, int value, int flags);
    bool x_AddElem(const char* name, tuint32 value, int flags);
    bool x_AddElem(const char* name, tuint64 value, int flags);
    bool x_AddSubDoc(const char* text, int flags);
    bool x_AddNode(int kind, const char* text, int flags);
    bool x_SetAttrib(int index, const char* name, const char* value);
    bool x_SetAttrib(int index, const char* name, int value);
    bool x_SetData(int index, const char* text, int flags);
    bool x_SetData(int index, int value);
    bool x_SetElemContent(const char* text);
    bool RemoveElem();
    bool RemoveChildElem();
    bool RemoveNode();

    // Base64 content.
    bool AddElemBase64(const char* name, const char* text, int flags);
    bool SetAttribBase64(const char* name, const char* text);
    bool SetDataBase64(const char* text, int flags);
    std::string GetAttribBase64(const char* name) const;
    std::string GetDataBase64() const;

    // Named saved positions.
    bool SavePos(const char* name);
    bool RestorePos(const char* name);

    // Files, read and written as raw bytes; the message goes to m_strResult.
    bool Load(const char* path);
    bool Save(const char* path);
    static bool ReadTextFile(const char* path, std::string& text, std::string* result, int* flags);
    static bool WriteTextFile(const char* path, const std::string& text, std::string* result,
                              int* flags);

    static std::string EscapeText(const char* text, int flags);
    static std::string UnescapeText(const char* text, int length = -1);
    static std::string x_EncodeCDATASection(const char* text);

    std::string m_strDocText;
    std::string m_strResult;
    int m_iParentElem;
    int m_iMainElem;
    int m_iChildElem;
    int m_nNodeKind;
    int m_nNodeStart;
    int m_nNodeLen;
    CBase64Coder m_Coder;

protected:
    // A token of the text and the scan position after it.
    struct TokenPos {
        TokenPos(const char* doc, int next) : nL(0), nR(-1), nNext(next), pDoc(doc), nTokenFlags(0) {}
        bool Match(const char* name) const;
        int nL;
        int nR;
        int nNext;
        const char* pDoc;
        int nTokenFlags; // 0x8000: the last value read was quoted
    };

    // One scanned node.
    struct NodePos {
        NodePos() : nNodeType(0), nStart(0), nLength(0), nNodeFlags(0) {}
        explicit NodePos(int flags) : nNodeType(0), nStart(0), nLength(0), nNodeFlags(flags) {}
        int nNodeType;
        int nStart;
        int nLength;
        int nNodeFlags;      // 0x10000: start tag ends with "/>"; add flags when placing markup
        std::string strMeta; // element name, error message, or markup to place
    };

    // Open elements during a parse.
    struct NodeStack {
        struct Entry {
            int iPos;
            std::string strName;
        };
        NodeStack();
        ~NodeStack();
        NodeStack(const NodeStack&) = delete;
        NodeStack& operator=(const NodeStack&) = delete;
        void Push(int iPos, const std::string& strName);
        Entry& At(int n) { return m_pEntries[n]; }
        void Copy(Entry* pDest, int nCount) const;
        int m_nTop;
        int m_nSize;
        Entry* m_pEntries;
    };

    // Element records in segments of 65536, so growth never moves full segments.
    class ElemIndex
    {
    public:
        ElemIndex();
        ~ElemIndex();
        ElemIndex(const ElemIndex&) = delete;
        ElemIndex& operator=(const ElemIndex&) = delete;
        ElemRecord& operator[](int i) { return m_pSegs[i >> 16][i & 0xFFFF]; }
        const ElemRecord& operator[](int i) const { return m_pSegs[i >> 16][i & 0xFFFF]; }
        int Size() const { return m_nSize; }
        void Grow(int nNewSize);
        void CopyFrom(const ElemIndex& other, int nCount);
        void Release();

    private:
        ElemRecord** m_pSegs;
        int m_nTable;
        int m_nSize;
    };

    struct SavedPosEntry {
        SavedPosEntry() : iPos(0), nFlags(0) {}
        std::string strName;
        int iPos;
        int nFlags; // 1 main, 2 child, 4 in use, 8 last entry of the array
    };

    struct SavedPosMap {
        enum { SLOTS = 7 };
        SavedPosMap() : m_pTable(nullptr) {}
        ~SavedPosMap() { Release(); }
        SavedPosMap(const SavedPosMap&) = delete;
        SavedPosMap& operator=(const SavedPosMap&) = delete;
        void Release();
        void CopyFrom(const SavedPosMap& other);
        SavedPosEntry** m_pTable;
    };

    ElemRecord& ELEM(int i) { return m_ElemIndex[i]; }
    const ElemRecord& ELEM(int i) const { return m_ElemIndex[i]; }

    // Parsing.
    bool x_ParseDoc();
    int x_ParseElem(int iPosParent, TokenPos& token);
    static int x_ParseNode(TokenPos& token, NodePos& node);
    static bool x_FindName(TokenPos& token);
    static std::string x_GetToken(const TokenPos& token);
    static bool x_FindAny(const char* doc, int& nChar);
    void x_AllocPosArray(int nNewSize);
    int x_GetFreePos();
    int x_NewTempParent(int iPosParent);
    void x_CloseUnended(int iPosDoc, NodeStack& stack, int nDownTo, const TokenPos* pEndTag,
                        int nEndTagStart);

    // Navigation and reading.
    void x_SetPos(int iParent, int iMain, int iChild);
    bool x_NonElementNode() const;
    std::string x_NodeText() const;
    int x_FindElem(int iPosParent, int iPos, const char* name) const;
    bool x_FindAttrib(TokenPos& token, const char* name, int n, int nEnd, bool* pNoValue = nullptr) const;
    bool x_AttribTag(int index, int& nStart, int& nEnd) const;
    std::string x_NodeData(int nKind, int nStart, int nLen) const;
    int x_EndTagOffset(int iPos) const;

    // Editing.
    bool x_CanPlaceIn(int iPosParent) const;
    int x_InsertNew(int iPosParent, int& iPosRel, NodePos& node);
    static bool x_CreateNode(std::string& markup, int kind, const char* text);
    void x_LinkElem(int iPosParent, int iPosBefore, int iPos);
    int x_UnlinkElem(int iPos);
    void x_ReleasePos(int iPos);
    void x_ReleaseSubDoc(int iPos);
    void x_CheckSavedPos();
    void x_Adjust(int iPos, int nShift, bool bAfterOnly);
    void x_AdjustForNode(int iPosParent, int iPos, int nShift);
    void x_ShiftSubTree(int iPos, int nShift);
    void x_DocChange(int nOffset, int nCount, const std::string& markup);
    int x_RemoveElem(int iPos);
    void x_RecheckBadData(int iPosParent);
    static std::string x_EncodeBase64(const char* text);
    static std::string x_DecodeBase64(const std::string& text);

    ElemIndex m_ElemIndex;
    int m_iFirstUnused;
    int m_iFreedChain;
    SavedPosMap m_SavedPosMap;
};
