// The IP camera table: one row of lists per stream the camera reports.
#include "DeviceMonitorSpotImgQualityDlg.h"

#include "CStreamChoiceRules.h"
#include "CStreamEdits.h"
#include "ChannelPageContent.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <climits>

using UiText::Text;
using XML_DEVICE_INFO::ID_VALUE_LIST;
using XML_DEVICE_INFO::_RESOLUTION_INFO_;
using XML_DEVICE_INFO::_STREAM_INFO_;
// Turns the streams of a camera reply into a table of lists and writes the shown choices back into
// the document. A load drops the old rows, reads the streams, builds one row for each, fills the
// lists and places them, in that order. From then on a change of resolution, bitrate type or
// quality finds its row through the sending list and refills or shows what depends on it. The row
// index ties m_IpcRows to m_BoBoxMap, while the row's stream index leads into m_StreamInfoMap,
// which supplies the choices and the camera's own values. Saving walks the rows and falls back on
// those values where a list has no current entry.
typedef CStreamChoiceRules Rules;

namespace {

// Positions of the lists inside each m_BoBoxMap entry. CreateCtrl creates them in this order and
// IpcRowOf looks a sender up by it, so both must change together.
enum { LIST_RESOLUTION, LIST_RATE, LIST_BIT_TYPE, LIST_QUALITY };

// Returns a pointer into the stream's own list, good only while that entry of m_StreamInfoMap
// stays as it is, or null when the stream does not offer the id.
const _RESOLUTION_INFO_* FindResolution(const _STREAM_INFO_& stream, int id)
{
    for (const _RESOLUTION_INFO_& resolution : stream.resolutions)
        if (resolution.id == id)
            return &resolution;
    return nullptr;
}

} // namespace

void DeviceMonitorSpotImgQualityDlg::initialIpcParamer()
{
    // The old rows go first because they carry stream indexes of the previous reply, which the new
    // map may not have.
    clearIpcCtrl();
    m_StreamInfoMap.clear();
    m_XmlParse.GetStreamInfoByChNum(static_cast<int>(m_dwChannelIndex), m_StreamInfoMap);
    m_QualityTextMap.clear();
    // The quality names come from the first stream alone and serve every row. A quality without a
    // known text is left out, so the lists do not offer it.
    if (!m_StreamInfoMap.empty()) {
        for (const XML_DEVICE_INFO::_ID_VALUE_& quality : m_StreamInfoMap.begin()->second.qualities)
            if (const char* text = Rules::TextOf(quality.value, Rules::QUALITIES, 6))
                m_QualityTextMap[quality.id] = Text(text);
    }
    CreateCtrl();
    InitialCtrl();
    adjustIpcPos();
}

bool DeviceMonitorSpotImgQualityDlg::CreateCtrl()
{
    typedef void (QComboBox::*IndexSignal)(int);
    const IndexSignal changed = &QComboBox::currentIndexChanged;
    for (const auto& stream : m_StreamInfoMap) {
        // Rows are numbered without gaps even if the stream indexes have some: streams 0 and 2
        // become rows 0 and 1, labelled 1 and 2, and row.stream keeps the 2. This relies on
        // m_BoBoxMap being empty at the start and gaining its entry in each pass.
        const int r = static_cast<int>(m_BoBoxMap.size());
        IpcRow row;
        row.stream = stream.first;
        std::vector<QluComboBox*> lists;
        for (int i = 0; i < 4; ++i) {
            QluComboBox* list = new QluComboBox(m_pContent);
            list->setObjectName(QStringLiteral("ipcRow%1List%2").arg(r).arg(i));
            list->show();
            lists.push_back(list);
        }
        row.resolution = lists[LIST_RESOLUTION];
        row.rate = lists[LIST_RATE];
        row.bitType = lists[LIST_BIT_TYPE];
        row.quality = lists[LIST_QUALITY];
        // Connected while the lists are still empty, so the filling in InitialCtrl already runs
        // these handlers. The frame rate has none because no other list depends on it.
        connect(row.resolution, changed, this, &DeviceMonitorSpotImgQualityDlg::slot_changeIpcResolution);
        connect(row.bitType, changed, this, &DeviceMonitorSpotImgQualityDlg::slot_changeIpcStreamType);
        connect(row.quality, changed, this, &DeviceMonitorSpotImgQualityDlg::slot_changeIpcQuality);
        m_BoBoxMap[r] = lists;
        row.number = new QluLabel(QString::number(r + 1), m_pContent);
        row.number->setAlignment(Qt::AlignCenter);
        row.number->show();
        row.unit = new QluLabel(QStringLiteral("kbps"), m_pContent);
        row.unit->hide();
        row.custom = new QluLineEdit(m_pContent);
        row.custom->setObjectName(QStringLiteral("ipcRow%1Custom").arg(r));
        // Admits digits only; the range is applied when the row is saved, since it depends on the
        // resolution chosen then.
        row.custom->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^([0-9])+$")), row.custom));
        row.custom->hide();
        m_IpcRows.push_back(row);
    }
    return true;
}

void DeviceMonitorSpotImgQualityDlg::InitialCtrl()
{
    // A pass of its own, ahead of the resolutions: FillBitrateType supplies m_nVbrId and m_nCbrId,
    // and the handlers set off by filling the resolutions compare the row's bitrate type with
    // them.
    for (const IpcRow& row : m_IpcRows)
        FillBitrateType(row.bitType, m_StreamInfoMap[row.stream]);
    for (const IpcRow& row : m_IpcRows) {
        const _STREAM_INFO_& stream = m_StreamInfoMap[row.stream];
        for (const _RESOLUTION_INFO_& resolution : stream.resolutions)
            row.resolution->addItem(resolution.name, resolution.id);
        const _RESOLUTION_INFO_* selected = FindResolution(stream, stream.resolution_sel);
        if (!selected)
            continue;
        // The resolution must be set before the rate and the quality. Its handler refills both
        // lists with default choices, which would overwrite the camera's values if they were
        // already selected.
        row.resolution->setCurrentIndex(row.resolution->findData(selected->id));
        InitialRate(stream.rate, selected->rates, row.rate);
        InitialQuality(selected->id, Rules::CurrentId(row.bitType, INT_MIN), stream, row.quality);
        // With constant bitrate, no current entry means the camera's bitrate is not listed. For a
        // stream at 3000 with 1024 and 2048 on offer, the last entry, custom, is selected and 3000
        // goes into the edit.
        if (row.quality->currentIndex() < 0 && row.quality->count() > 0) {
            row.quality->setCurrentIndex(row.quality->count() - 1);
            row.custom->setText(QString::number(stream.bitrate_sel));
        }
    }
}

void DeviceMonitorSpotImgQualityDlg::SetRate(const ID_VALUE_LIST& rates, QluComboBox* list)
{
    Rules::FillPlain(list, rates);
}

void DeviceMonitorSpotImgQualityDlg::InitialRate(int rate, const ID_VALUE_LIST& rates, QluComboBox* list)
{
    SetRate(rates, list);
    // A rate the resolution does not offer leaves the list without a current entry, and a save
    // then keeps the camera's rate.
    list->setCurrentIndex(list->findData(rate));
}

void DeviceMonitorSpotImgQualityDlg::SetQualityVBR(QluComboBox* list)
{
    list->clear();
    for (const auto& quality : m_QualityTextMap)
        list->addItem(quality.second, quality.first);
}

void DeviceMonitorSpotImgQualityDlg::SetQualityCBR(const _RESOLUTION_INFO_& resolution, QluComboBox* list)
{
    Rules::FillPlain(list, resolution.bitrates);
    // Custom must stay the last entry: the code that shows an unlisted bitrate selects it as
    // count() - 1.
    list->addItem(Text("IDCS_DEVC_CUSTOM"), Rules::CUSTOM_ID);
}

void DeviceMonitorSpotImgQualityDlg::InitialQuality(int resolutionId, int encodeMode, const _STREAM_INFO_& stream,
                                                    QluComboBox* list)
{
    if (encodeMode == m_nVbrId) {
        SetQualityVBR(list);
        list->setCurrentIndex(list->findData(stream.quality_sel));
    } else if (encodeMode == m_nCbrId) {
        if (const _RESOLUTION_INFO_* resolution = FindResolution(stream, resolutionId)) {
            SetQualityCBR(*resolution, list);
            // Going through -1 makes the next selection a real change even if the wanted entry was
            // already current. Otherwise no signal would come, and slot_changeIpcQuality would not
            // bring the custom edit in line.
            list->setCurrentIndex(-1);
            list->setCurrentIndex(list->findData(stream.bitrate_sel));
        }
    }
}

// Gives the row whose list of that kind sent the signal, an index valid for m_IpcRows too, or -1
// for a foreign sender.
int DeviceMonitorSpotImgQualityDlg::IpcRowOf(QObject* sender, int list) const
{
    for (const auto& row : m_BoBoxMap)
        if (static_cast<QObject*>(row.second[static_cast<size_t>(list)]) == sender)
            return row.first;
    return -1;
}

void DeviceMonitorSpotImgQualityDlg::RefillIpcQuality(int r, bool deviceValue)
{
    const IpcRow& row = m_IpcRows[static_cast<size_t>(r)];
    const _STREAM_INFO_& stream = m_StreamInfoMap[row.stream];
    const int mode = Rules::CurrentId(row.bitType, INT_MIN);
    if (mode == m_nVbrId) {
        SetQualityVBR(row.quality);
    } else if (mode == m_nCbrId) {
        const _RESOLUTION_INFO_* resolution = FindResolution(stream, Rules::CurrentId(row.resolution, INT_MIN));
        if (!resolution)
            return;
        SetQualityCBR(*resolution, row.quality);
    } else {
        // An unknown or missing bitrate type leaves the list and the custom edit as they were.
        return;
    }
    // Hidden before the selection below, because selecting the custom entry shows both again
    // through slot_changeIpcQuality.
    row.custom->hide();
    row.unit->hide();
    if (!deviceValue) {
        row.quality->setCurrentIndex(row.quality->count() > 0 ? 0 : -1);
        return;
    }
    // The camera's own quality or bitrate, as at the load: a quality the list lacks shows no
    // entry (and stays the camera's), a bitrate it lacks shows as the custom value.
    row.quality->setCurrentIndex(-1);
    if (mode == m_nVbrId) {
        Rules::SelectId(row.quality, stream.quality_sel);
    } else if (!Rules::SelectId(row.quality, stream.bitrate_sel)) {
        row.quality->setCurrentIndex(row.quality->count() - 1);
        row.custom->setText(QString::number(stream.bitrate_sel));
    }
}

void DeviceMonitorSpotImgQualityDlg::slot_changeIpcResolution(int index)
{
    const int r = IpcRowOf(sender(), LIST_RESOLUTION);
    if (r < 0 || index < 0)
        return;
    const IpcRow& row = m_IpcRows[static_cast<size_t>(r)];
    ID_VALUE_LIST rates;
    if (GetMaxRateByRes(row.stream, row.resolution->itemData(index).toInt(), rates)) {
        // Read before SetRate empties the list. The position is kept, not the rate: index 29 of 30
        // rates becomes 24 in a list of 25, while index 10 stays 10. With no entry selected, -1
        // stays -1.
        const int previous = row.rate->currentIndex();
        SetRate(rates, row.rate);
        row.rate->setCurrentIndex(previous < row.rate->count() ? previous : row.rate->count() - 1);
    }
    RefillIpcQuality(r, false);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeIpcStreamType(int /*index*/)
{
    const int r = IpcRowOf(sender(), LIST_BIT_TYPE);
    if (r >= 0)
        RefillIpcQuality(r, true);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeIpcQuality(int /*index*/)
{
    const int r = IpcRowOf(sender(), LIST_QUALITY);
    if (r < 0)
        return;
    const IpcRow& row = m_IpcRows[static_cast<size_t>(r)];
    const bool custom = Rules::CurrentId(row.quality, 0) == Rules::CUSTOM_ID;
    // Leaving the custom entry discards the typed number, so code that fills the edit selects the
    // custom entry first and sets the text afterwards.
    if (!custom)
        row.custom->clear();
    row.custom->setVisible(custom);
    row.unit->setVisible(custom);
}

bool DeviceMonitorSpotImgQualityDlg::SaveConfigInfo(bool quiet)
{
    typedef CStreamEdits E;
    // The camera's own streams go by the values the user changed: nothing is kept to be made
    // again.
    CStreamEdits writes;
    for (const IpcRow& row : m_IpcRows) {
        // A list without a current entry keeps the value the camera gave, and so does what the
        // row does not show: the stream type, the audio, and the one of quality and bitrate
        // that the bitrate type leaves out.
        const _STREAM_INFO_& was = m_StreamInfoMap[row.stream];
        unsigned int fields = 0;
        auto value = [&fields](const QComboBox* list, unsigned int field, int kept) {
            if (list->currentIndex() < 0)
                return kept;
            fields |= field;
            return list->currentData().toInt();
        };
        XML_DEVICE_INFO::_STREAM_SAVE_INFO_ record;
        record.resolution = value(row.resolution, E::RESOLUTION, was.resolution_sel);
        record.rate = value(row.rate, E::RATE, was.rate);
        record.encode_mode = value(row.bitType, E::ENCODE_MODE, was.encode_mode_sel);
        if (record.encode_mode == m_nVbrId)
            record.quality = value(row.quality, E::QUALITY, was.quality_sel);
        else if (record.encode_mode == m_nCbrId)
            record.bitrate = value(row.quality, E::BITRATE, was.bitrate_sel);
        // The field bit tells a bitrate picked in the list from one merely kept from the camera;
        // only a picked custom entry needs the edit's text.
        if ((fields & E::BITRATE) && record.bitrate == Rules::CUSTOM_ID) {
            const QString text = row.custom->text().trimmed();
            if (text.isEmpty()) {
                if (!quiet)
                    Vyre_MessageBox::Error(Text("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL"), this);
                return false;
            }
            int min = 0, max = 0;
            // The bounds belong to the resolution being saved, not the one the camera reported.
            // With bounds of 64 and 2048, a typed 5000 is saved as 2048 and a typed 1500 stays
            // 1500.
            GetQualityMinMaxByRes(row.stream, record.resolution, min, max);
            const int value = Rules::ClampBitrate(text.toInt(), min, max);
            // At a bound the listed item stands for it; a value no item has stays custom, so
            // the next save still has it.
            if (!quiet && (value == min || value == max) && row.quality->findData(value) >= 0) {
                row.quality->setCurrentIndex(row.quality->findData(value));
                row.custom->clear();
                row.custom->hide();
                row.unit->hide();
            } else if (!quiet) {
                row.custom->setText(QString::number(value));
            }
            // Replaces the custom marker with the real number before the record is written.
            record.bitrate = value;
        }
        writes.SetStream(m_XmlParse, static_cast<int>(m_dwChannelIndex), row.stream, record, fields);
    }
    return true;
}

void DeviceMonitorSpotImgQualityDlg::clearIpcCtrl()
{
    for (IpcRow& row : m_IpcRows) {
        for (QWidget* w : {static_cast<QWidget*>(row.number), static_cast<QWidget*>(row.resolution),
                           static_cast<QWidget*>(row.rate), static_cast<QWidget*>(row.bitType),
                           static_cast<QWidget*>(row.quality), static_cast<QWidget*>(row.custom),
                           static_cast<QWidget*>(row.unit)})
            delete w;
    }
    // Both containers hold plain pointers to the deleted widgets and must be emptied together; the
    // empty map also restarts the row numbering at 0.
    m_IpcRows.clear();
    m_BoBoxMap.clear();
}

void DeviceMonitorSpotImgQualityDlg::adjustIpcPos()
{
    static const int kHeaderX[5] = {405, 465, 620, 775, 930};
    for (int i = 0; i < 5; ++i)
        ChannelPageContent::Place(m_pIpcHeaders[i], kHeaderX[i], 60, i == 0 ? 40 : 155, 30);
    for (size_t r = 0; r < m_IpcRows.size(); ++r) {
        const IpcRow& row = m_IpcRows[r];
        const int y = 100 + 35 * static_cast<int>(r);
        ChannelPageContent::Place(row.number, 405, y, 40, 25);
        ChannelPageContent::Place(row.resolution, 465, y, 125, 25);
        ChannelPageContent::Place(row.rate, 620, y, 125, 25);
        ChannelPageContent::Place(row.bitType, 775, y, 125, 25);
        ChannelPageContent::Place(row.quality, 930, y, 125, 25);
        ChannelPageContent::Place(row.custom, 1070, y, 100, 25);
        ChannelPageContent::Place(row.unit, 1180, y, 30, 25);
    }
    // The buttons move down with the table: three rows start at 100, 135 and 170, and the buttons
    // sit at 100 + 105 + 110 = 315.
    const int y = 100 + 35 * static_cast<int>(m_IpcRows.size()) + 110;
    m_pApplyBtn->setGeometry(725, y, 90, 32);
    m_pCancelBtn->setGeometry(845, y, 90, 32);
    m_pOKBtn->setGeometry(945, y, 90, 32);
}
