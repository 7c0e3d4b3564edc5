// libFuzzer target: the markup document parses any bytes and every element, attribute and
// text of what it accepted can be read back and edited.
#include "CMarkupSTL.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Walk(CMarkupSTL& doc, int depth)
{
    while (doc.FindElem()) {
        doc.GetTagName();
        for (int n = 0; n < 8 && !doc.GetAttribName(n).empty(); ++n)
            doc.x_GetAttrib(doc.m_iMainElem, doc.GetAttribName(n).c_str());
        doc.x_GetData(doc.m_iMainElem);
        doc.GetDataBase64();
        if (depth < 64 && doc.IntoElem()) {
            Walk(doc, depth + 1);
            doc.OutOfElem();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMarkupSTL doc;
    doc.SetDoc(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    doc.IsWellFormed();
    Walk(doc, 0);
    // Edits of a parsed document keep the index consistent with the text.
    CMarkupSTL edit(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    if (edit.FindElem()) {
        edit.x_SetAttrib(edit.m_iMainElem, "a", "<&>\"");
        edit.IntoElem();
        edit.x_AddSubDoc("<b>x</b>", 0);
        edit.OutOfElem();
        edit.x_GetSubDoc(edit.m_iMainElem);
        edit.RemoveElem();
    }
    return 0;
}
