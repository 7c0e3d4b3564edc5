/*
 * Takes snapshots of the selected cell by listening to its decoded frames until enough pictures
 * have come. Snap prepares the folder, registers the observer and notes in a table how many
 * pictures the cell still wants. TakeFrame matches each picture to that table and hands on a copy,
 * and after the last one queues Finish to remove the observer. SavePicture names the file and has
 * a worker write it, and Written reports the result. The table is shared between threads and
 * guarded by m_SnapLock.
 */
#include "LivePaneSnapshots.h"

#include "config/CAppHelper.h"

#include "CDecodeFrameData.h"
#include "CLiveVideoOPCtrl.h"
#include "CSinglePlay.h"
#include "CVideoDisplayWndManager.h"
#include "LiveEventMetaType.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CCfgItemIterator.h"
#include "CCfgItem_PathSet.h"
#include "CCfgItem_SnapFrameCount.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <cstring>
#include <utility>

using UiText::Text;

namespace {

const unsigned int kSnapCountItem = 264;
const unsigned int kPathItem = 266;

// The configuration item's document; false when the item is not there.
bool ItemDocument(unsigned int itemId, QDomDocument& doc)
{
    CCfgItemIterator items(itemId);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    return item && item->GetItemInfo(doc);
}

} // namespace

// Pane and observer are kept as references and must outlive this object. The controller is a
// function, asked again at each use, because it may return null.
LivePaneSnapshots::LivePaneSnapshots(QObject& pane, CSyncObserver<CDecodeFrameData*>& observer,
                                     ControllerFn controller, DeliverFn deliver)
    : m_Pane(pane), m_Observer(observer), m_Controller(std::move(controller)),
      m_Deliver(std::move(deliver))
{
}

CSyncObserver<CDecodeFrameData*>* LivePaneSnapshots::Observer()
{
    return &m_Observer;
}

QString LivePaneSnapshots::FileName(const QString& folder, const QString& channelName,
                                    unsigned long long time)
{
    // A device names its channels: no folder step, control character or hidden name from it.
    QString name = channelName;
    // A name such as "../Hall" first becomes ".._Hall", and then "_._Hall" through the test for a
    // leading dot.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    // The time counts steps of 100 ns from 1601. Dividing by 10000 gives milliseconds, and the
    // constant is the span from 1601 to 1970: 116444736000000000 comes out as 0, the Unix epoch.
    const qint64 ms = static_cast<qint64>(time / 10000ULL) - 11644473600000LL;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms);
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // The remainder is shifted to stay within 0 to 999 for times before 1970 as well: -1 ms gives
    // 999. Three digits are written, so 7 becomes 007.
    const QString suffix = when.toString(QStringLiteral("_yyyy_MM_dd_hh_mm_ss_")) +
                           QString::asprintf("%.3d", static_cast<int>(((ms % 1000) + 1000) % 1000)) +
                           QStringLiteral(".bmp");
    // A long name (or one of invalid UTF-8, each byte of which takes three) is cut, not refused.
    return dir + CAppHelper::FitFileName(dir, name, suffix);
}

// Gives 0 when the setting is missing or cannot be read. Snap still takes one picture then,
// because ClaimPicture treats a count of 1 or less as the last.
int LivePaneSnapshots::SnapFrameCount()
{
    QDomDocument doc;
    _tagSnap_Frame_Num record = {0};
    if (ItemDocument(kSnapCountItem, doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc))
        return static_cast<int>(record.dwSnapNum);
    return 0;
}

bool LivePaneSnapshots::ReadCaptureFolder(QString& folder)
{
    return ReadPathFolder(folder, false);
}

bool LivePaneSnapshots::ReadPathRecord(_tagPath_Info& info)
{
    // Zeroed first, so that paths the parse does not fill in read as empty strings. True means
    // that the item's document was found.
    std::memset(&info, 0, sizeof(info));
    QDomDocument paths;
    if (!ItemDocument(kPathItem, paths))
        return false;
    CCfgItem_PathSet::xmlExplain(info, paths);
    return true;
}

// Chooses the movie folder when record is true, otherwise the picture folder. On false the
// caller's folder is left as it was.
bool LivePaneSnapshots::ReadPathFolder(QString& folder, bool record)
{
    _tagPath_Info info;
    if (!ReadPathRecord(info))
        return false;
    folder = QString::fromUtf8(record ? info.szRecordPath : info.szCapturePath);
    return true;
}

// Creates the folder just when it is the default one. A missing folder that the user chose,
// perhaps on a drive not connected now, is not made. Cleaning both paths lets "/a/pics/" match
// "/a/pics".
void LivePaneSnapshots::MakeDefaultFolder(const QString& folder, const QString& defaultFolder)
{
    // A fresh account may have no picture or movie folder yet.
    if (!folder.isEmpty() && !QFileInfo(folder).exists()
        && QDir::cleanPath(folder) == QDir::cleanPath(defaultFolder))
        QDir().mkpath(folder);
}

// On success the folder exists and ends in a slash. An empty path, a missing folder or a path that
// leads to a file fails.
bool LivePaneSnapshots::PrepareFolder(QString& folder)
{
    MakeDefaultFolder(folder, CCfgItem_PathSet::DefaultCaptureFolder());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return true;
}

// The caller must hold m_SnapLock. Returns the cell of the first unfinished entry for the stream,
// or -1. With a count of 3 the entry goes 3, 2, 1, and the third picture sets last and bDone.
// Pictures that arrive before Finish has run then find the entry done and are dropped.
int LivePaneSnapshots::ClaimPicture(std::map<int, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo>& table,
                                    unsigned int stream, bool& last, unsigned int& channel)
{
    for (auto& entry : table) {
        if (entry.second.bDone || entry.second.dwStreamID != stream)
            continue;
        last = entry.second.nLeft <= 1;
        --entry.second.nLeft;
        // Pictures that come before the registration ends on the GUI thread are not taken.
        entry.second.bDone = last;
        channel = entry.second.dwChannelID;
        return entry.first;
    }
    return -1;
}

// Fails for a node that is gone or is not a channel, leaving name untouched. The buffer has one
// byte more than the size passed, for the closing zero.
bool LivePaneSnapshots::ChannelFullName(unsigned int channel, QString& name)
{
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
        return false;
    char buffer[129] = {0};
    node->GetNodeFullName(buffer, 128);
    name = QString::fromUtf8(buffer);
    return true;
}

bool LivePaneSnapshots::GetSnapInfo(int cell, Vyre_LiveVideoDisplayAndFuncUI::SnapInfo& info)
{
    // Copied under the lock, so the caller gets a consistent entry even while TakeFrame counts
    // down.
    std::lock_guard<std::mutex> lock(m_SnapLock);
    auto it = m_SnapTable.find(cell);
    if (it == m_SnapTable.end())
        return false;
    info = it->second;
    return true;
}

void LivePaneSnapshots::Snap()
{
    CLiveVideoOPCtrl* ctrl = m_Controller();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (cell < 0)
        return;
    const int count = SnapFrameCount();
    // If the setting cannot be read, the folder from an earlier snapshot stays in use;
    // PrepareFolder checks it either way.
    ReadCaptureFolder(m_strSnapFolder);
    if (!PrepareFolder(m_strSnapFolder)) {
        Vyre_MessageBox::Error(Text("IDCS_SNAP_PATH_ERROR"), nullptr);
        return;
    }
    // Removing the observer first keeps a second snapshot of the same cell from registering it
    // twice.
    ctrl->DeleteObserver(cell, Observer());
    const unsigned int stream = ctrl->AddObserver(cell, Observer());
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    const unsigned int channel = ctrl->GetImageInfo(cell, info) ? info.dwNodeID : 0;
    // The entry needs the stream id that AddObserver returns, so it is written afterwards. The
    // controller calls run without the lock and do not hold up TakeFrame.
    std::lock_guard<std::mutex> lock(m_SnapLock);
    // Creates the cell's entry or restarts an existing one, replacing whatever count was left.
    Vyre_LiveVideoDisplayAndFuncUI::SnapInfo& entry = m_SnapTable[cell];
    entry.dwStreamID = stream;
    entry.nLeft = count;
    entry.dwChannelID = channel;
    entry.bDone = false;
}

void LivePaneSnapshots::TakeFrame(CDecodeFrameData* frame)
{
    if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return;
    bool last = false;
    unsigned int channel = 0;
    int cell = -1;
    {
        std::lock_guard<std::mutex> lock(m_SnapLock);
        cell = ClaimPicture(m_SnapTable, frame->m_dwStreamID, last, channel);
    }
    if (cell < 0)
        return;
    // Copied outside the lock: a picture of 1080p is some megabytes.
    m_Deliver(CopyDecodedPicture(*frame), channel, cell);
    // Queued, so the observer is removed on the pane's thread and not from within its own
    // delivery. With the pane as context, the call is dropped if the pane is destroyed first.
    if (last)
        QMetaObject::invokeMethod(&m_Pane, [this, cell] { Finish(cell); }, Qt::QueuedConnection);
}

void LivePaneSnapshots::Finish(int cell)
{
    if (CLiveVideoOPCtrl* ctrl = m_Controller())
        ctrl->DeleteObserver(cell, Observer());
}

void LivePaneSnapshots::SavePicture(const QSharedPointer<CDecodeFrameData>& copy,
                                    unsigned int channel, int cell)
{
    CLiveVideoOPCtrl* ctrl = m_Controller();
    if (!copy || !ctrl)
        return;
    QString name;
    // Without a channel name there is no file name, and the picture is dropped without a message.
    if (!ChannelFullName(channel, name))
        return;
    const QString file = FileName(m_strSnapFolder, name, copy->m_ullTime);
    // The picture belongs to the cell's player: a cell closed meanwhile writes nothing.
    if (static_cast<int>(ctrl->GetVideoDisplayWndManager()->GetItemData(cell)) <= 0) {
        Written(false, file);
        return;
    }
    // Converting and writing (about 6 MB at 1080p) happen on a worker, under no lock.
    CWorkerCall::Run(
        &m_Pane,
        [copy, file] {
            // The captured shared pointer keeps the picture alive until the worker is done with
            // it.
            return CSinglePlay::WritePictureFile(copy->GetFrameData(), copy->GetFrameDataLen(),
                                                 copy->m_BitmapHeader, file);
        },
        [this, file](bool ok) { Written(ok, file); });
}

// The path is shown on success; the failure message leaves it out.
void LivePaneSnapshots::Written(bool ok, const QString& file)
{
    AlertMessageBox::message(ok ? Text("IDCS_SNAP_SUCCESS_AND_PATH") + file
                                : Text("IDCS_SNAP_FAILURE"));
}
