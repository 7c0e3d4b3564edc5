#include "CNodeStreamHelper.h"

#include "CCfgItem_CHStreamSet.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Lexa.h"
#include "QvAssert.h"

namespace {

const char kMainStreamMark[] = "MAINSTREAM";
const char kSubStreamMark[] = "SUBSTREAM";
// Stream numbers above this are not chosen by size.
const int kLastSizedStream = 4;

QString StreamText(CLocalNode* node, int index, int capacity)
{
    char text[128] = {};
    if (!node->GetChStreamInfo(index, text, static_cast<unsigned long>(capacity)))
        return QString();
    return QString::fromUtf8(text);
}

} // namespace

CNodeStreamHelper::CNodeStreamHelper(unsigned int nodeId) : m_dwNodeID(nodeId)
{
    QV_ASSERT(nodeId != 0);
}

int CNodeStreamHelper::GetSteamType(int width, int height, int cellCount)
{
    COneNodeIterator it(m_dwNodeID);
    CLocalNode* node = it.GetNode();
    QV_ASSERT(node && CTypeCheck::IsChannel_s(node->GetNodeType()));
    if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
        return 0;
    const int count = node->GetChStreamCount();
    if (count <= 0)
        return 0;
    if (count == 1)
        return 2;
    // In a split grid a channel whose first stream is its main stream shows its second one.
    if (cellCount > 1 && StreamText(node, 0, 64).contains(QLatin1String(kMainStreamMark)))
        return 2;

    // The smallest stream, in list order, that still covers the cell.
    int chosen = 0;
    int chosenWidth = 0;
    int chosenHeight = 0;
    for (int i = 0; i < count; ++i) {
        int w = 0;
        int h = 0;
        if (!node->GetStreamResolution(i, w, h)) {
            w = 0;
            h = 0;
        }
        if (w < width || h < height)
            break;
        if (w != chosenWidth && h != chosenHeight) {
            chosen = i;
            chosenWidth = w;
            chosenHeight = h;
        }
    }
    // Streams beyond the fourth are not chosen by size: the fourth is as small as it goes.
    int candidate = chosen + 1;
    if (candidate > kLastSizedStream)
        candidate = kLastSizedStream;

    CCfgItem_CHStreamSet::CIterator configured(node->GetDevID());
    if (configured.HasNext()) {
        const unsigned int number = static_cast<unsigned int>(configured.GetNext().second);
        if (number > static_cast<unsigned int>(candidate))
            return static_cast<int>(number);
    }
    return candidate;
}

void CNodeStreamHelper::GetStreamStr(std::list<std::pair<int, QString>>& streams)
{
    COneNodeIterator it(m_dwNodeID);
    CLocalNode* node = it.GetNode();
    if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
        return;
    const int count = node->GetChStreamCount();
    for (int i = 1; i <= count; ++i) {
        QString text = StreamText(node, i - 1, 128);
        const int number = count == 1 ? 2 : i;
        if (text.contains(QLatin1String(kMainStreamMark)))
            text = LANGUAGE_SRC_GetResourceString("IDCS_MAIN_STREAM_TIP");
        if (text.contains(QLatin1String(kSubStreamMark)))
            text = LANGUAGE_SRC_GetResourceString("IDCS_SUB_STREAM_TIP");
        streams.push_back(std::make_pair(number, text));
    }
}

int CNodeStreamHelper::GetNextStreamType(int type)
{
    switch (type) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        // Nothing follows the fifth stream, nor any value that is no stream.
        return type;
    }
}
