// XML document over tinyxml2, addressed by element paths ("a/b/c") or by element handles.
// Builds request bodies and reads replies; prints with one tab per nesting level.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "BaseTypes.h"

class CQluXMLParse
{
public:
    // An element of this document (its address); 0 = none. Valid until the element, an
    // ancestor of it, or the document's content is deleted or reloaded.
    typedef tuint64 ItemHandle;

    CQluXMLParse();
    explicit CQluXMLParse(const std::string& strXML);
    CQluXMLParse(const char* pXML, tuint32 nLength);
    ~CQluXMLParse();
    CQluXMLParse(const CQluXMLParse&) = delete;
    CQluXMLParse& operator=(const CQluXMLParse&) = delete;

    bool LoadXML(const std::string& strXML);
    bool LoadFile(const std::string& strPath);
    // An empty path writes to the path of the last LoadFile.
    bool SaveFile(const std::string& strPath = std::string());
    // Valid until the next GetDoc or the end of the object.
    const std::string& GetDoc();

    // Navigation.
    ItemHandle GetRootItem();
    ItemHandle GetFirstItem(const std::string& strPath);
    ItemHandle GetFirstItem(ItemHandle hStart, const std::string& strPath);
    ItemHandle GetChildItem(ItemHandle hItem);
    ItemHandle GetNextSiblingItem(ItemHandle hItem);
    ItemHandle GetNextSiblingItemByName(ItemHandle hItem, const std::string& strName);
    bool GetItemName(ItemHandle hItem, std::string& strName);
    // Child elements of that name, or all child elements for an empty name.
    tuint32 GetChildrenLength(const std::string& strPath, const std::string& strName);
    tuint32 GetChildrenLength(ItemHandle hItem, const std::string& strName);

    // Adding: every path step makes a new element; the deepest one gets the value. Result:
    // the deepest new element, 0 when nothing was added.
    ItemHandle AddValue(const std::string& strPath, const std::string& strValue, bool bCDATA = false);
    ItemHandle AddValue(ItemHandle hParent, const std::string& strPath, const std::string& strValue,
                        bool bCDATA = false);
    ItemHandle AddElement(const std::string& strPath, const std::string& strValue, bool bCDATA = false);
    ItemHandle AddElement(ItemHandle hParent, const std::string& strPath, const std::string& strValue,
                          bool bCDATA = false);
    // Keep (handle, path, "text") unambiguous against (path, text, flag).
    ItemHandle AddValue(ItemHandle hParent, const std::string& strPath, const char* pValue, bool bCDATA = false);
    ItemHandle AddElement(ItemHandle hParent, const std::string& strPath, const char* pValue, bool bCDATA = false);
    ItemHandle AddValue(const std::string& strPath, tuint32 nValue);
    ItemHandle AddValue(ItemHandle hParent, const std::string& strPath, tuint32 nValue);
    ItemHandle AddValue_i32(const std::string& strPath, tint32 nValue);
    ItemHandle AddValue_i32(ItemHandle hParent, const std::string& strPath, tint32 nValue);
    ItemHandle AddValue_ui64(const std::string& strPath, tuint64 nValue);
    ItemHandle AddValue_ui64(ItemHandle hParent, const std::string& strPath, tuint64 nValue);
    ItemHandle AddValue(const std::string& strPath, const GUID& guid);
    ItemHandle AddValue(ItemHandle hParent, const std::string& strPath, const GUID& guid);

    // Setting element text: by handle, by path from the root, or by path from a start element
    // (the root when the start is 0). False when the element does not exist.
    bool SetValue(ItemHandle hItem, const std::string& strValue, bool bCDATA = false);
    bool SetValue(const std::string& strPath, const std::string& strValue, bool bCDATA = false);
    bool SetValue(ItemHandle hStart, const std::string& strPath, const std::string& strValue,
                  bool bCDATA = false);
    // Keeps (handle, path, "text") from binding the text to the CDATA flag.
    bool SetValue(ItemHandle hStart, const std::string& strPath, const char* pValue, bool bCDATA = false);
    bool SetValue(ItemHandle hItem, tuint32 nValue);
    bool SetValue(const std::string& strPath, tuint32 nValue);
    bool SetValue(ItemHandle hStart, const std::string& strPath, tuint32 nValue);
    bool SetValue_i32(ItemHandle hItem, tint32 nValue);
    bool SetValue_i32(const std::string& strPath, tint32 nValue);
    bool SetValue_i32(ItemHandle hStart, const std::string& strPath, tint32 nValue);
    bool SetValue_ui64(ItemHandle hItem, tuint64 nValue);
    bool SetValue_ui64(const std::string& strPath, tuint64 nValue);
    bool SetValue_ui64(ItemHandle hStart, const std::string& strPath, tuint64 nValue);
    bool SetValue(ItemHandle hItem, const GUID& guid);
    bool SetValue(const std::string& strPath, const GUID& guid);
    bool SetValue(ItemHandle hStart, const std::string& strPath, const GUID& guid);

    // Attributes: appended when new, replaced in place otherwise.
    bool SetAttribute(ItemHandle hItem, const std::string& strName, const std::string& strValue);
    bool SetAttribute(const std::string& strPath, const std::string& strName, const std::string& strValue);
    bool SetAttribute(ItemHandle hItem, const std::string& strName, tuint32 nValue);
    bool SetAttribute(const std::string& strPath, const std::string& strName, tuint32 nValue);
    bool SetAttribute_i32(ItemHandle hItem, const std::string& strName, tint32 nValue);
    bool SetAttribute_i32(const std::string& strPath, const std::string& strName, tint32 nValue);
    bool SetAttribute_ui64(ItemHandle hItem, const std::string& strName, tuint64 nValue);
    bool SetAttribute_ui64(const std::string& strPath, const std::string& strName, tuint64 nValue);
    bool SetAttribute(ItemHandle hItem, const std::string& strName, const GUID& guid);
    bool SetAttribute(const std::string& strPath, const std::string& strName, const GUID& guid);
    bool DeleteAttribute(ItemHandle hItem, const std::string& strName);
    bool DeleteAttribute(const std::string& strPath, const std::string& strName);

    // Removing an element with its sub-tree, or only its children.
    bool DeleteValue(const std::string& strPath);
    bool DeleteValue(ItemHandle hItem);
    bool DeleteChildrenValue(const std::string& strPath);
    bool DeleteChildrenValue(ItemHandle hItem);

    // Reading element text. The out value is reset first; false only when the element does
    // not exist.
    bool GetValueStr(const std::string& strPath, std::string& strValue);
    bool GetValueStr(ItemHandle hItem, std::string& strValue);
    bool GetValueStr(ItemHandle hStart, const std::string& strPath, std::string& strValue);
    bool GetValueDWORD(const std::string& strPath, tuint32& nValue);
    bool GetValueDWORD(ItemHandle hItem, tuint32& nValue);
    bool GetValueDWORD(ItemHandle hStart, const std::string& strPath, tuint32& nValue);
    bool GetValue_i32(const std::string& strPath, tint32& nValue);
    bool GetValue_i32(ItemHandle hItem, tint32& nValue);
    bool GetValue_i32(ItemHandle hStart, const std::string& strPath, tint32& nValue);
    bool GetValue_ui64(const std::string& strPath, tuint64& nValue);
    bool GetValue_ui64(ItemHandle hItem, tuint64& nValue);
    bool GetValue_ui64(ItemHandle hStart, const std::string& strPath, tuint64& nValue);
    bool GetValueGUID(const std::string& strPath, GUID& guid);
    bool GetValueGUID(ItemHandle hItem, GUID& guid);
    bool GetValueGUID(ItemHandle hStart, const std::string& strPath, GUID& guid);

    // Reading attributes: false when the element or the attribute does not exist.
    bool GetAttributeStr(const std::string& strPath, const std::string& strName, std::string& strValue);
    bool GetAttributeStr(ItemHandle hItem, const std::string& strName, std::string& strValue);
    bool GetAttributeDWORD(const std::string& strPath, const std::string& strName, tuint32& nValue);
    bool GetAttributeDWORD(ItemHandle hItem, const std::string& strName, tuint32& nValue);
    bool GetAttribute_i32(const std::string& strPath, const std::string& strName, tint32& nValue);
    bool GetAttribute_i32(ItemHandle hItem, const std::string& strName, tint32& nValue);
    bool GetAttribute_ui64(const std::string& strPath, const std::string& strName, tuint64& nValue);
    bool GetAttribute_ui64(ItemHandle hItem, const std::string& strName, tuint64& nValue);
    bool GetAttributeGUID(const std::string& strPath, const std::string& strName, GUID& guid);
    bool GetAttributeGUID(ItemHandle hItem, const std::string& strName, GUID& guid);
    bool GetAttributes(const std::string& strPath, std::map<std::string, std::string>& attributes);
    bool GetAttributes(ItemHandle hItem, std::map<std::string, std::string>& attributes);

    // Sub-trees as text.
    bool GetXMLData(const std::string& strPath, std::string& strXML);
    bool GetXMLData(ItemHandle hItem, std::string& strXML);
    bool GetChildrenXMLData(const std::string& strPath, std::string& strXML);
    bool GetChildrenXMLData(ItemHandle hItem, std::string& strXML);
    // Appends copies of the top-level nodes of the text as the element's last children.
    bool CloneValue(const std::string& strPath, const std::string& strXML);
    bool CloneValue(ItemHandle hItem, const std::string& strXML);

private:
    static std::vector<std::string> split(const std::string& strPath);
    tinyxml2::XMLElement* FindElement(tinyxml2::XMLElement* pStart, const std::string& strPath);
    tinyxml2::XMLElement* NewElement(tinyxml2::XMLNode* pParent, const std::string& strPath,
                                     const char* pValue, bool bCDATA);
    static bool CloneNode(tinyxml2::XMLNode* pDest, const tinyxml2::XMLNode* pSrc);
    bool SetText(tinyxml2::XMLElement* pElement, const char* pValue, bool bCDATA);

    tinyxml2::XMLElement* Root();
    static tinyxml2::XMLElement* Element(ItemHandle hItem);
    static ItemHandle Handle(const tinyxml2::XMLElement* pElement);
    void EnsureDeclaration();
    ItemHandle AddText(ItemHandle hParent, bool bHasParent, const std::string& strPath,
                       const std::string& strValue, bool bCDATA);
    bool SetPathText(ItemHandle hStart, const std::string& strPath, const std::string& strValue, bool bCDATA);
    bool SetAttributeText(tinyxml2::XMLElement* pElement, const std::string& strName,
                          const std::string& strValue);
    static bool ReadText(tinyxml2::XMLElement* pElement, std::string& strValue);
    static bool ReadAttribute(tinyxml2::XMLElement* pElement, const std::string& strName,
                              std::string& strValue);
    static void Print(const tinyxml2::XMLDocument& doc, std::string& strOut);

    tinyxml2::XMLDocument m_XMLDocument;
    std::string m_strFilePath;
    std::string m_strPrinted;
};
