/*
 * Reads, builds, edits and prints an XML document held by tinyxml2, with elements addressed by
 * slash-separated paths or by integer handles that carry element addresses. The typed overloads
 * are thin: they turn numbers and GUIDs into text or back and pass the work on to FindElement for
 * paths, AddText and NewElement for adding, SetText and SetAttributeText for changing, and
 * ReadText and ReadAttribute for reading. A handle holds only while its element lives, so deleting
 * the element or loading another document ends it. Handle 0 means nothing was found, but a path
 * lookup that is given 0 as its start begins at the root.
 */
#include "CQluXMLParse.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "CSysHelper.h"
#include "QvAssert.h"

using namespace tinyxml2;

namespace {

// tinyxml2's indented printer with one tab per level in place of four spaces.
class CTabPrinter : public XMLPrinter
{
public:
    // The false argument turns compact output off, so tinyxml2 breaks lines and asks PrintSpace
    // for each indent. Without a file the text collects in memory and is read through CStr().
    explicit CTabPrinter(FILE* fp = nullptr) : XMLPrinter(fp, false, 0) {}

protected:
    void PrintSpace(int depth) override
    {
        // At depth 2 this writes two tabs. Putc goes to the file or to the memory buffer,
        // whichever the printer was built with, so SaveFile and GetDoc produce the same layout.
        for (int i = 0; i < depth; ++i)
            Putc('\t');
    }
};

// tuint32 values widen to this type without loss. Signed values must not come through here,
// because -1 would turn into a huge positive number; the _i32 methods call std::to_string on the
// signed value instead.
std::string Decimal(tuint64 n) { return std::to_string(n); }

std::string GuidText(const GUID& guid)
{
    // Zero-filled, so the string built from it is empty rather than garbage if the helper writes
    // nothing.
    char szText[64] = {0};
    CSysHelper::StringFromGUID(guid, szText, sizeof(szText));
    return szText;
}

// Stream extraction: leading white space skipped, stops at the first character that is not
// part of the number.
template <typename T>
T Extract(const std::string& strText)
{
    // This 0 is the result for empty or blank text: the stream then fails before it reaches the
    // number and leaves the variable untouched.
    T value = 0;
    std::istringstream stream(strText);
    // "12abc" gives 12 and "abc" gives 0. A number too large for T gives the largest T. The
    // stream's failure state is not passed on, so callers cannot tell these cases from real
    // values.
    stream >> value;
    return value;
}

// The leading signed decimal integer, 0 when there is none; out of range values are clamped.
tint32 LeadingInt(const std::string& strText)
{
    // Parsed in a wider type so that the limits can be tested before narrowing: "3000000000"
    // becomes INT_MAX and "-12px" becomes -12. strtoll itself stops at the long long limits, so
    // even longer digit strings also end up clamped.
    long long value = std::strtoll(strText.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<tint32>(value);
}

GUID GuidFromText(const std::string& strText)
{
    // Empty text is answered here and never reaches the helper.
    return strText.empty() ? GUID_NULL : CSysHelper::GetGuidFromString(strText.c_str());
}

// The out value is reset, then converted from the text when the text was found.
template <typename T>
bool Converted(bool bFound, const std::string& strText, T& value, T (*convert)(const std::string&))
{
    // When nothing was found the caller's variable is still overwritten, with zero or an all-zero
    // GUID, so a default stored there before the call does not survive. The returned flag speaks
    // only of the text being found, not of it being a valid number.
    value = bFound ? convert(strText) : T();
    return bFound;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, files and printing

CQluXMLParse::CQluXMLParse() : m_XMLDocument(true, PRESERVE_WHITESPACE)
{
    // A new object holds a declaration but no root element. The first AddValue or AddElement
    // without a parent creates the root.
    EnsureDeclaration();
}

CQluXMLParse::CQluXMLParse(const std::string& strXML) : m_XMLDocument(true, PRESERVE_WHITESPACE)
{
    // The result is not reported. tinyxml2 drops what it has read when a parse fails, so malformed
    // or empty text leaves a document with only the declaration, and GetRootItem then returns 0.
    m_XMLDocument.Parse(strXML.c_str(), strXML.size());
    EnsureDeclaration();
}

CQluXMLParse::CQluXMLParse(const char* pXML, tuint32 nLength) : m_XMLDocument(true, PRESERVE_WHITESPACE)
{
    QV_ASSERT(pXML || nLength);
    // A null pointer skips the parse and gives the same state as the default constructor.
    if (pXML)
        m_XMLDocument.Parse(pXML, nLength);
    EnsureDeclaration();
}

CQluXMLParse::~CQluXMLParse() {}

void CQluXMLParse::EnsureDeclaration()
{
    // Only the first node is looked at, since XML allows the declaration nowhere else. Called
    // without text, NewDeclaration makes tinyxml2's default one, version 1.0 with UTF-8.
    XMLNode* pFirst = m_XMLDocument.FirstChild();
    if (!pFirst || !pFirst->ToDeclaration())
        m_XMLDocument.InsertFirstChild(m_XMLDocument.NewDeclaration());
}

bool CQluXMLParse::LoadXML(const std::string& strXML)
{
    QV_ASSERT(!strXML.empty());
    // All nodes are freed here, so handles taken earlier are dead even when the new text fails to
    // parse. Unlike the constructors and LoadFile, this method adds no declaration; GetDoc prints
    // one only if the text had it.
    m_XMLDocument.Clear();
    return m_XMLDocument.Parse(strXML.c_str(), strXML.size()) == XML_SUCCESS;
}

bool CQluXMLParse::LoadFile(const std::string& strPath)
{
    QV_ASSERT(!strPath.empty());
    // Remembered before the load is tried, so a later SaveFile with an empty path writes to this
    // name even if the load failed.
    m_strFilePath = strPath;
    if (strPath.empty() || m_XMLDocument.LoadFile(strPath.c_str()) != XML_SUCCESS)
        return false;
    EnsureDeclaration();
    return true;
}

bool CQluXMLParse::SaveFile(const std::string& strPath)
{
    // An empty path means the one last given to LoadFile. Saving under another path does not
    // change the remembered one.
    const std::string& strTarget = strPath.empty() ? m_strFilePath : strPath;
    QV_ASSERT(!strTarget.empty());
    if (strTarget.empty())
        return false;
    FILE* fp = std::fopen(strTarget.c_str(), "w");
    if (!fp)
        return false;
    CTabPrinter printer(fp);
    m_XMLDocument.Print(&printer);
    // Must be asked before fclose, after which the stream may no longer be used.
    bool bOk = !std::ferror(fp);
    // Buffered output may reach the disk only at this point, so a full disk can show up here
    // first. The file is closed whether or not printing went well.
    if (std::fclose(fp) != 0)
        bOk = false;
    return bOk;
}

void CQluXMLParse::Print(const XMLDocument& doc, std::string& strOut)
{
    CTabPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which must not become part of the string.
    strOut.assign(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

const std::string& CQluXMLParse::GetDoc()
{
    // The text is printed afresh on each call into one member, so the returned reference changes
    // with the next GetDoc. Copy it to keep an older state.
    Print(m_XMLDocument, m_strPrinted);
    return m_strPrinted;
}

// ---------------------------------------------------------------------------------------------
// Paths and handles

std::vector<std::string> CQluXMLParse::split(const std::string& strPath)
{
    // A run of slashes counts as one separator and a trailing one is dropped: "a//b/" gives "a",
    // "b". A leading slash leaves an empty first step, so "/a" gives "", "a", and an empty path
    // gives one empty step. The list therefore has at least one entry, which NewElement relies on.
    std::vector<std::string> steps;
    size_t nStart = 0;
    for (;;) {
        size_t nSlash = strPath.find('/', nStart);
        if (nSlash == std::string::npos) {
            steps.push_back(strPath.substr(nStart));
            break;
        }
        steps.push_back(strPath.substr(nStart, nSlash - nStart));
        size_t nNext = strPath.find_first_not_of('/', nSlash);
        if (nNext == std::string::npos)
            break; // a trailing run of "/" ends the list
        nStart = nNext;
    }
    return steps;
}

XMLElement* CQluXMLParse::Root() { return m_XMLDocument.RootElement(); }

XMLElement* CQluXMLParse::Element(ItemHandle hItem)
{
    // The number is taken as an address without any check, so it must come from Handle and its
    // element must still exist. 0 becomes a null pointer.
    return reinterpret_cast<XMLElement*>(static_cast<uintptr_t>(hItem));
}

CQluXMLParse::ItemHandle CQluXMLParse::Handle(const XMLElement* pElement)
{
    return static_cast<ItemHandle>(reinterpret_cast<uintptr_t>(pElement));
}

XMLElement* CQluXMLParse::FindElement(XMLElement* pStart, const std::string& strPath)
{
    // A null start means the root. With no root either, the search finds nothing.
    if (!pStart)
        pStart = Root();
    if (!pStart)
        return nullptr;
    if (strPath == pStart->Name())
        return pStart;
    XMLElement* pCur = pStart;
    for (const std::string& strStep : split(strPath)) {
        if (!pCur)
            break;
        // A step equal to the current element's name stays where it is, so a path may begin with
        // the start's own name or leave it out: from root "cfg", both "cfg/net/port" and
        // "net/port" reach port. By the same rule "a/a" resolves to a single a, not to a child of
        // that name.
        if (strStep == pCur->Name())
            continue;
        // Takes the first child of that name and does not go back: if the first "net" has no
        // "port", a second "net" is not tried. An empty step ends the search with null, so an
        // empty path or one with a leading slash finds nothing.
        pCur = strStep.empty() ? nullptr : pCur->FirstChildElement(strStep.c_str());
    }
    return pCur;
}

XMLElement* CQluXMLParse::NewElement(XMLNode* pParent, const std::string& strPath, const char* pValue,
                                     bool bCDATA)
{
    std::vector<std::string> steps = split(strPath);
    // An empty step names no element; such a path adds nothing.
    for (const std::string& strStep : steps) {
        // All steps are checked before the first node is made, so a refused path leaves no
        // half-built branch.
        if (strStep.empty())
            return nullptr;
    }
    XMLNode* pAppendTo = pParent;
    XMLElement* pLast = nullptr;
    for (const std::string& strStep : steps) {
        // Each step makes a new element, even if one of that name is already there. Adding "a/b"
        // twice gives two a elements with one b each. A first step that repeats the parent's name
        // also nests a new element, unlike in FindElement.
        XMLElement* pElement = m_XMLDocument.NewElement(strStep.c_str());
        pAppendTo->InsertEndChild(pElement);
        pAppendTo = pLast = pElement;
    }
    // The last element gets a text node even for an empty value, so SetText later finds one to
    // replace.
    XMLText* pText = m_XMLDocument.NewText(pValue ? pValue : "");
    pText->SetCData(bCDATA);
    pLast->InsertFirstChild(pText);
    return pLast;
}

bool CQluXMLParse::CloneNode(XMLNode* pDest, const XMLNode* pSrc)
{
    if (!pDest || !pSrc)
        return false;
    // Copies the children of pSrc, not pSrc itself, and puts them after what pDest already holds.
    // tinyxml2 nodes belong to the document that created them, so each clone must be made for the
    // document of pDest.
    for (const XMLNode* pChild = pSrc->FirstChild(); pChild; pChild = pChild->NextSibling())
        pDest->InsertEndChild(pChild->DeepClone(pDest->GetDocument()));
    return true;
}

bool CQluXMLParse::SetText(XMLElement* pElement, const char* pValue, bool bCDATA)
{
    if (!pElement || !pValue)
        return false;
    // Only the first child decides. With none, as after parsing an empty element, a text node is
    // made. If it is text, it is replaced. If it is an element or a comment, the call fails and
    // changes nothing.
    XMLNode* pFirst = pElement->FirstChild();
    if (!pFirst) {
        XMLText* pText = m_XMLDocument.NewText(pValue);
        pText->SetCData(bCDATA);
        pElement->InsertFirstChild(pText);
        return true;
    }
    XMLText* pText = pFirst->ToText();
    if (!pText)
        return false; // the element holds no text of its own to replace
    // Children after this text node stay as they are. The CDATA mark is set on each call, so a
    // plain value also turns an earlier CDATA section back into escaped text.
    pText->SetValue(pValue);
    pText->SetCData(bCDATA);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Navigation

CQluXMLParse::ItemHandle CQluXMLParse::GetRootItem() { return Handle(Root()); }

CQluXMLParse::ItemHandle CQluXMLParse::GetFirstItem(const std::string& strPath)
{
    return Handle(FindElement(nullptr, strPath));
}

CQluXMLParse::ItemHandle CQluXMLParse::GetFirstItem(ItemHandle hStart, const std::string& strPath)
{
    // Test a handle from an earlier lookup before passing it as start: 0 would silently search
    // from the root.
    return Handle(FindElement(Element(hStart), strPath));
}

CQluXMLParse::ItemHandle CQluXMLParse::GetChildItem(ItemHandle hItem)
{
    QV_ASSERT(hItem);
    // Steps to the first child element; text and comments before it are passed over.
    return hItem ? Handle(Element(hItem)->FirstChildElement()) : 0;
}

CQluXMLParse::ItemHandle CQluXMLParse::GetNextSiblingItem(ItemHandle hItem)
{
    QV_ASSERT(hItem);
    return hItem ? Handle(Element(hItem)->NextSiblingElement()) : 0;
}

CQluXMLParse::ItemHandle CQluXMLParse::GetNextSiblingItemByName(ItemHandle hItem, const std::string& strName)
{
    QV_ASSERT(hItem);
    // Siblings of other names are passed over. An empty name matches nothing here, whereas
    // GetChildrenLength takes it as any name.
    return hItem ? Handle(Element(hItem)->NextSiblingElement(strName.c_str())) : 0;
}

bool CQluXMLParse::GetItemName(ItemHandle hItem, std::string& strName)
{
    QV_ASSERT(hItem);
    // Cleared first, so a failed call does not leave an old name behind.
    strName.clear();
    if (!hItem)
        return false;
    strName = Element(hItem)->Name();
    return true;
}

tuint32 CQluXMLParse::GetChildrenLength(const std::string& strPath, const std::string& strName)
{
    return GetChildrenLength(Handle(FindElement(nullptr, strPath)), strName);
}

tuint32 CQluXMLParse::GetChildrenLength(ItemHandle hItem, const std::string& strName)
{
    if (!hItem)
        return 0;
    // tinyxml2 takes a null name as a match for any element, so an empty strName counts all child
    // elements. Only direct children are counted.
    const char* pName = strName.empty() ? nullptr : strName.c_str();
    tuint32 nCount = 0;
    for (XMLElement* pChild = Element(hItem)->FirstChildElement(pName); pChild;
         pChild = pChild->NextSiblingElement(pName))
        ++nCount;
    return nCount;
}

// ---------------------------------------------------------------------------------------------
// Adding elements

CQluXMLParse::ItemHandle CQluXMLParse::AddText(ItemHandle hParent, bool bHasParent, const std::string& strPath,
                                               const std::string& strValue, bool bCDATA)
{
    XMLNode* pParent;
    // bHasParent tells "no parent given" from "the given parent is 0". A failed lookup passed on
    // as parent thus adds nothing, instead of adding under the root.
    if (bHasParent) {
        QV_ASSERT(hParent);
        if (!hParent)
            return 0;
        pParent = Element(hParent);
    } else {
        pParent = Root();
        // With no root yet, the element goes straight under the document and becomes the root. On
        // a new object, adding "a" and then "b" gives root a with b inside it, not two roots.
        if (!pParent)
            pParent = &m_XMLDocument;
    }
    // The handle is that of the last step's element: for "a/b" it is b, and a is its parent.
    return Handle(NewElement(pParent, strPath, strValue.c_str(), bCDATA));
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(const std::string& strPath, const std::string& strValue, bool bCDATA)
{
    return AddText(0, false, strPath, strValue, bCDATA);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(ItemHandle hParent, const std::string& strPath,
                                                const std::string& strValue, bool bCDATA)
{
    return AddText(hParent, true, strPath, strValue, bCDATA);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddElement(const std::string& strPath, const std::string& strValue, bool bCDATA)
{
    // AddElement does exactly what AddValue does, here and in its other overloads.
    return AddText(0, false, strPath, strValue, bCDATA);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddElement(ItemHandle hParent, const std::string& strPath,
                                                  const std::string& strValue, bool bCDATA)
{
    return AddText(hParent, true, strPath, strValue, bCDATA);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(ItemHandle hParent, const std::string& strPath, const char* pValue,
                                                bool bCDATA)
{
    // Null must be replaced before the conversion, since a std::string cannot be built from a null
    // pointer.
    return AddText(hParent, true, strPath, pValue ? pValue : "", bCDATA);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddElement(ItemHandle hParent, const std::string& strPath, const char* pValue,
                                                  bool bCDATA)
{
    return AddText(hParent, true, strPath, pValue ? pValue : "", bCDATA);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(const std::string& strPath, tuint32 nValue)
{
    return AddText(0, false, strPath, Decimal(nValue), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(ItemHandle hParent, const std::string& strPath, tuint32 nValue)
{
    return AddText(hParent, true, strPath, Decimal(nValue), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue_i32(const std::string& strPath, tint32 nValue)
{
    return AddText(0, false, strPath, std::to_string(nValue), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue_i32(ItemHandle hParent, const std::string& strPath, tint32 nValue)
{
    return AddText(hParent, true, strPath, std::to_string(nValue), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue_ui64(const std::string& strPath, tuint64 nValue)
{
    return AddText(0, false, strPath, Decimal(nValue), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue_ui64(ItemHandle hParent, const std::string& strPath, tuint64 nValue)
{
    return AddText(hParent, true, strPath, Decimal(nValue), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(const std::string& strPath, const GUID& guid)
{
    return AddText(0, false, strPath, GuidText(guid), false);
}

CQluXMLParse::ItemHandle CQluXMLParse::AddValue(ItemHandle hParent, const std::string& strPath, const GUID& guid)
{
    return AddText(hParent, true, strPath, GuidText(guid), false);
}

// ---------------------------------------------------------------------------------------------
// Setting element text

bool CQluXMLParse::SetPathText(ItemHandle hStart, const std::string& strPath, const std::string& strValue,
                               bool bCDATA)
{
    // A start of 0 means the root here, while the overloads of SetValue that take only a handle
    // fail on 0.
    return SetText(FindElement(Element(hStart), strPath), strValue.c_str(), bCDATA);
}

bool CQluXMLParse::SetValue(ItemHandle hItem, const std::string& strValue, bool bCDATA)
{
    QV_ASSERT(hItem);
    return SetText(Element(hItem), strValue.c_str(), bCDATA);
}

bool CQluXMLParse::SetValue(const std::string& strPath, const std::string& strValue, bool bCDATA)
{
    // A path that finds nothing is a false result, never a stop, in every build.
    return SetText(FindElement(nullptr, strPath), strValue.c_str(), bCDATA);
}

bool CQluXMLParse::SetValue(ItemHandle hStart, const std::string& strPath, const std::string& strValue, bool bCDATA)
{
    return SetPathText(hStart, strPath, strValue, bCDATA);
}

bool CQluXMLParse::SetValue(ItemHandle hStart, const std::string& strPath, const char* pValue, bool bCDATA)
{
    // Null becomes empty text, so it empties the element's text rather than failing as SetText
    // does on null.
    return SetPathText(hStart, strPath, pValue ? pValue : "", bCDATA);
}

bool CQluXMLParse::SetValue(ItemHandle hItem, tuint32 nValue) { return SetValue(hItem, Decimal(nValue), false); }

bool CQluXMLParse::SetValue(const std::string& strPath, tuint32 nValue)
{
    return SetValue(strPath, Decimal(nValue), false);
}

bool CQluXMLParse::SetValue(ItemHandle hStart, const std::string& strPath, tuint32 nValue)
{
    return SetPathText(hStart, strPath, Decimal(nValue), false);
}

bool CQluXMLParse::SetValue_i32(ItemHandle hItem, tint32 nValue)
{
    return SetValue(hItem, std::to_string(nValue), false);
}

bool CQluXMLParse::SetValue_i32(const std::string& strPath, tint32 nValue)
{
    return SetValue(strPath, std::to_string(nValue), false);
}

bool CQluXMLParse::SetValue_i32(ItemHandle hStart, const std::string& strPath, tint32 nValue)
{
    return SetPathText(hStart, strPath, std::to_string(nValue), false);
}

bool CQluXMLParse::SetValue_ui64(ItemHandle hItem, tuint64 nValue) { return SetValue(hItem, Decimal(nValue), false); }

bool CQluXMLParse::SetValue_ui64(const std::string& strPath, tuint64 nValue)
{
    return SetValue(strPath, Decimal(nValue), false);
}

bool CQluXMLParse::SetValue_ui64(ItemHandle hStart, const std::string& strPath, tuint64 nValue)
{
    return SetPathText(hStart, strPath, Decimal(nValue), false);
}

bool CQluXMLParse::SetValue(ItemHandle hItem, const GUID& guid) { return SetValue(hItem, GuidText(guid), false); }

bool CQluXMLParse::SetValue(const std::string& strPath, const GUID& guid)
{
    return SetValue(strPath, GuidText(guid), false);
}

bool CQluXMLParse::SetValue(ItemHandle hStart, const std::string& strPath, const GUID& guid)
{
    return SetPathText(hStart, strPath, GuidText(guid), false);
}

// ---------------------------------------------------------------------------------------------
// Attributes

bool CQluXMLParse::SetAttributeText(XMLElement* pElement, const std::string& strName, const std::string& strValue)
{
    if (!pElement || strName.empty())
        return false;
    // Replaces the value if the attribute exists, otherwise adds the attribute.
    pElement->SetAttribute(strName.c_str(), strValue.c_str());
    return true;
}

bool CQluXMLParse::SetAttribute(ItemHandle hItem, const std::string& strName, const std::string& strValue)
{
    // Handle 0 becomes a null element and gives false; it does not fall back to the root as a path
    // lookup would.
    return SetAttributeText(Element(hItem), strName, strValue);
}

bool CQluXMLParse::SetAttribute(const std::string& strPath, const std::string& strName, const std::string& strValue)
{
    return SetAttributeText(FindElement(nullptr, strPath), strName, strValue);
}

bool CQluXMLParse::SetAttribute(ItemHandle hItem, const std::string& strName, tuint32 nValue)
{
    return SetAttributeText(Element(hItem), strName, Decimal(nValue));
}

bool CQluXMLParse::SetAttribute(const std::string& strPath, const std::string& strName, tuint32 nValue)
{
    return SetAttributeText(FindElement(nullptr, strPath), strName, Decimal(nValue));
}

bool CQluXMLParse::SetAttribute_i32(ItemHandle hItem, const std::string& strName, tint32 nValue)
{
    return SetAttributeText(Element(hItem), strName, std::to_string(nValue));
}

bool CQluXMLParse::SetAttribute_i32(const std::string& strPath, const std::string& strName, tint32 nValue)
{
    return SetAttributeText(FindElement(nullptr, strPath), strName, std::to_string(nValue));
}

bool CQluXMLParse::SetAttribute_ui64(ItemHandle hItem, const std::string& strName, tuint64 nValue)
{
    return SetAttributeText(Element(hItem), strName, Decimal(nValue));
}

bool CQluXMLParse::SetAttribute_ui64(const std::string& strPath, const std::string& strName, tuint64 nValue)
{
    return SetAttributeText(FindElement(nullptr, strPath), strName, Decimal(nValue));
}

bool CQluXMLParse::SetAttribute(ItemHandle hItem, const std::string& strName, const GUID& guid)
{
    return SetAttributeText(Element(hItem), strName, GuidText(guid));
}

bool CQluXMLParse::SetAttribute(const std::string& strPath, const std::string& strName, const GUID& guid)
{
    return SetAttributeText(FindElement(nullptr, strPath), strName, GuidText(guid));
}

bool CQluXMLParse::DeleteAttribute(ItemHandle hItem, const std::string& strName)
{
    QV_ASSERT(hItem);
    if (!hItem)
        return false;
    // Removing an attribute that is not there does nothing, so true means only that the element
    // existed.
    Element(hItem)->DeleteAttribute(strName.c_str());
    return true;
}

bool CQluXMLParse::DeleteAttribute(const std::string& strPath, const std::string& strName)
{
    XMLElement* pElement = FindElement(nullptr, strPath);
    if (!pElement)
        return false;
    pElement->DeleteAttribute(strName.c_str());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Removing

bool CQluXMLParse::DeleteValue(const std::string& strPath)
{
    // A path that finds nothing becomes handle 0, which the overload below turns into false. With
    // several matches only the first is removed.
    return DeleteValue(Handle(FindElement(nullptr, strPath)));
}

bool CQluXMLParse::DeleteValue(ItemHandle hItem)
{
    if (!hItem)
        return false;
    XMLElement* pElement = Element(hItem);
    // Frees the element with its whole sub-tree, so handles to it and to anything inside it are
    // dead afterwards. The root can go too, since its parent is the document.
    pElement->Parent()->DeleteChild(pElement);
    return true;
}

bool CQluXMLParse::DeleteChildrenValue(const std::string& strPath)
{
    return DeleteChildrenValue(Handle(FindElement(nullptr, strPath)));
}

bool CQluXMLParse::DeleteChildrenValue(ItemHandle hItem)
{
    if (!hItem)
        return false;
    // Text goes along with the child elements, while the attributes stay. Handles to the removed
    // children are dead, but hItem remains usable.
    Element(hItem)->DeleteChildren();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading element text

bool CQluXMLParse::ReadText(XMLElement* pElement, std::string& strValue)
{
    strValue.clear();
    if (!pElement)
        return false;
    const XMLNode* pFirst = pElement->FirstChild();
    // Only a leading text node or CDATA section is read. An element that is empty or starts with a
    // child element gives true with empty text; false means that there is no element.
    if (pFirst && pFirst->ToText())
        strValue = pFirst->Value();
    return true;
}

bool CQluXMLParse::GetValueStr(const std::string& strPath, std::string& strValue)
{
    return ReadText(FindElement(nullptr, strPath), strValue);
}

bool CQluXMLParse::GetValueStr(ItemHandle hItem, std::string& strValue)
{
    return ReadText(Element(hItem), strValue);
}

bool CQluXMLParse::GetValueStr(ItemHandle hStart, const std::string& strPath, std::string& strValue)
{
    return ReadText(FindElement(Element(hStart), strPath), strValue);
}

bool CQluXMLParse::GetValueDWORD(const std::string& strPath, tuint32& nValue)
{
    return GetValueDWORD(Handle(FindElement(nullptr, strPath)), nValue);
}

bool CQluXMLParse::GetValueDWORD(ItemHandle hItem, tuint32& nValue)
{
    std::string strText;
    // strText is passed by reference and ReadText has finished before Converted starts, so the
    // conversion sees the filled text whatever the order in which the arguments are evaluated.
    return Converted(ReadText(Element(hItem), strText), strText, nValue, Extract<tuint32>);
}

bool CQluXMLParse::GetValueDWORD(ItemHandle hStart, const std::string& strPath, tuint32& nValue)
{
    // The path is resolved first and its handle, possibly 0, goes to the handle overload, so a
    // missing element gives false and 0 in all three forms.
    return GetValueDWORD(Handle(FindElement(Element(hStart), strPath)), nValue);
}

bool CQluXMLParse::GetValue_i32(const std::string& strPath, tint32& nValue)
{
    return GetValue_i32(Handle(FindElement(nullptr, strPath)), nValue);
}

bool CQluXMLParse::GetValue_i32(ItemHandle hItem, tint32& nValue)
{
    std::string strText;
    // Signed values use the clamping conversion, so an out of range number gives the nearest limit
    // and does not wrap.
    return Converted(ReadText(Element(hItem), strText), strText, nValue, LeadingInt);
}

bool CQluXMLParse::GetValue_i32(ItemHandle hStart, const std::string& strPath, tint32& nValue)
{
    return GetValue_i32(Handle(FindElement(Element(hStart), strPath)), nValue);
}

bool CQluXMLParse::GetValue_ui64(const std::string& strPath, tuint64& nValue)
{
    return GetValue_ui64(Handle(FindElement(nullptr, strPath)), nValue);
}

bool CQluXMLParse::GetValue_ui64(ItemHandle hItem, tuint64& nValue)
{
    std::string strText;
    return Converted(ReadText(Element(hItem), strText), strText, nValue, Extract<tuint64>);
}

bool CQluXMLParse::GetValue_ui64(ItemHandle hStart, const std::string& strPath, tuint64& nValue)
{
    return GetValue_ui64(Handle(FindElement(Element(hStart), strPath)), nValue);
}

bool CQluXMLParse::GetValueGUID(const std::string& strPath, GUID& guid)
{
    return GetValueGUID(Handle(FindElement(nullptr, strPath)), guid);
}

bool CQluXMLParse::GetValueGUID(ItemHandle hItem, GUID& guid)
{
    std::string strText;
    // An element without text gives true with GUID_NULL; only a missing element gives false.
    return Converted(ReadText(Element(hItem), strText), strText, guid, GuidFromText);
}

bool CQluXMLParse::GetValueGUID(ItemHandle hStart, const std::string& strPath, GUID& guid)
{
    return GetValueGUID(Handle(FindElement(Element(hStart), strPath)), guid);
}

// ---------------------------------------------------------------------------------------------
// Reading attributes

bool CQluXMLParse::ReadAttribute(XMLElement* pElement, const std::string& strName, std::string& strValue)
{
    strValue.clear();
    if (!pElement)
        return false;
    const char* pValue = pElement->Attribute(strName.c_str());
    // A missing attribute is false, while one present with an empty value is true with empty text.
    // ReadText draws no such line for an element without text.
    if (!pValue)
        return false;
    strValue = pValue;
    return true;
}

bool CQluXMLParse::GetAttributeStr(const std::string& strPath, const std::string& strName, std::string& strValue)
{
    return ReadAttribute(FindElement(nullptr, strPath), strName, strValue);
}

bool CQluXMLParse::GetAttributeStr(ItemHandle hItem, const std::string& strName, std::string& strValue)
{
    return ReadAttribute(Element(hItem), strName, strValue);
}

bool CQluXMLParse::GetAttributeDWORD(const std::string& strPath, const std::string& strName, tuint32& nValue)
{
    return GetAttributeDWORD(Handle(FindElement(nullptr, strPath)), strName, nValue);
}

bool CQluXMLParse::GetAttributeDWORD(ItemHandle hItem, const std::string& strName, tuint32& nValue)
{
    std::string strText;
    // False covers both a missing element and a missing attribute, and the value is 0 in either
    // case.
    return Converted(ReadAttribute(Element(hItem), strName, strText), strText, nValue, Extract<tuint32>);
}

bool CQluXMLParse::GetAttribute_i32(const std::string& strPath, const std::string& strName, tint32& nValue)
{
    return GetAttribute_i32(Handle(FindElement(nullptr, strPath)), strName, nValue);
}

bool CQluXMLParse::GetAttribute_i32(ItemHandle hItem, const std::string& strName, tint32& nValue)
{
    std::string strText;
    return Converted(ReadAttribute(Element(hItem), strName, strText), strText, nValue, LeadingInt);
}

bool CQluXMLParse::GetAttribute_ui64(const std::string& strPath, const std::string& strName, tuint64& nValue)
{
    return GetAttribute_ui64(Handle(FindElement(nullptr, strPath)), strName, nValue);
}

bool CQluXMLParse::GetAttribute_ui64(ItemHandle hItem, const std::string& strName, tuint64& nValue)
{
    std::string strText;
    return Converted(ReadAttribute(Element(hItem), strName, strText), strText, nValue, Extract<tuint64>);
}

bool CQluXMLParse::GetAttributeGUID(const std::string& strPath, const std::string& strName, GUID& guid)
{
    return GetAttributeGUID(Handle(FindElement(nullptr, strPath)), strName, guid);
}

bool CQluXMLParse::GetAttributeGUID(ItemHandle hItem, const std::string& strName, GUID& guid)
{
    std::string strText;
    return Converted(ReadAttribute(Element(hItem), strName, strText), strText, guid, GuidFromText);
}

bool CQluXMLParse::GetAttributes(const std::string& strPath, std::map<std::string, std::string>& attributes)
{
    return GetAttributes(Handle(FindElement(nullptr, strPath)), attributes);
}

bool CQluXMLParse::GetAttributes(ItemHandle hItem, std::map<std::string, std::string>& attributes)
{
    // Emptied before the handle is tested, so entries from an earlier call do not remain on
    // failure.
    attributes.clear();
    QV_ASSERT(hItem);
    if (!hItem)
        return false;
    // The map sorts by name, so the order of the attributes in the document is lost.
    for (const XMLAttribute* pAttr = Element(hItem)->FirstAttribute(); pAttr; pAttr = pAttr->Next())
        attributes[pAttr->Name()] = pAttr->Value();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sub-trees as text

bool CQluXMLParse::GetXMLData(const std::string& strPath, std::string& strXML)
{
    return GetXMLData(Handle(FindElement(nullptr, strPath)), strXML);
}

bool CQluXMLParse::GetXMLData(ItemHandle hItem, std::string& strXML)
{
    strXML.clear();
    if (!hItem)
        return false;
    XMLDocument copy(true, PRESERVE_WHITESPACE);
    // Print takes a whole document, so the element is cloned into a temporary one and the original
    // stays untouched. No declaration is added, so the text begins with the element itself and can
    // be given to CloneValue.
    copy.InsertEndChild(Element(hItem)->DeepClone(&copy));
    Print(copy, strXML);
    return true;
}

bool CQluXMLParse::GetChildrenXMLData(const std::string& strPath, std::string& strXML)
{
    return GetChildrenXMLData(Handle(FindElement(nullptr, strPath)), strXML);
}

bool CQluXMLParse::GetChildrenXMLData(ItemHandle hItem, std::string& strXML)
{
    strXML.clear();
    if (!hItem)
        return false;
    XMLDocument copy(true, PRESERVE_WHITESPACE);
    // Leaves out the element's own tags and attributes. Its text and comments are copied along
    // with its child elements, and an element without children still gives true.
    CloneNode(&copy, Element(hItem));
    Print(copy, strXML);
    return true;
}

bool CQluXMLParse::CloneValue(const std::string& strPath, const std::string& strXML)
{
    return CloneValue(Handle(FindElement(nullptr, strPath)), strXML);
}

bool CQluXMLParse::CloneValue(ItemHandle hItem, const std::string& strXML)
{
    if (!hItem)
        return false;
    // Parsed into a separate document first, so malformed or empty text returns false and leaves
    // the target as it was.
    XMLDocument source(true, PRESERVE_WHITESPACE);
    if (source.Parse(strXML.c_str(), strXML.size()) != XML_SUCCESS)
        return false;
    // The source's top-level nodes are added after the existing children and nothing is replaced;
    // calling this twice with the same text gives two copies. They are deep copies, so they
    // outlive the temporary document.
    return CloneNode(Element(hItem), &source);
}
