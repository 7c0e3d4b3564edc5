// How the DVR and recorder layouts fill their lists from the reply, how the lists follow each
// other, the device's total-rate budget and the copy to other channels.
#include "DeviceMonitorSpotImgQualityDlg.h"

#include "CStreamChoiceRules.h"
#include "ChannelCopyChooser.h"
#include "device/AlarmOutItem.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QSignalBlocker>

#include <algorithm>
#include <climits>

using UiText::Text;
using XML_DEVICE_INFO::ID_VALUE_LIST;
using XML_DEVICE_INFO::_STREAM_INFO_;
typedef CStreamChoiceRules Rules;

namespace {

// The resolutions of a stream as list entries.
void FillResolutions(QComboBox* list, const _STREAM_INFO_& info)
{
    list->clear();
    // The id goes in as item data; the selections by findData and the handlers' itemData calls
    // depend on it.
    for (const XML_DEVICE_INFO::_RESOLUTION_INFO_& resolution : info.resolutions)
        list->addItem(resolution.name, resolution.id);
}

// A refilled list gets its previous index back, or its last entry when that is past the end.
void KeepIndex(QComboBox* list, int previous)
{
    // A previous index of -1 passes the test, so a list without a choice stays without one. Index
    // 5 in a list refilled with 3 entries becomes 2, and index 0 in an empty list becomes -1.
    list->setCurrentIndex(previous < list->count() ? previous : list->count() - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Filling

void DeviceMonitorSpotImgQualityDlg::initMainStream(const _STREAM_INFO_& info)
{
    const StreamColumn& c = m_Columns[STREAM_MAIN];
    {
        // clear() and the first addItem() both change the current index. Unblocked, they would run
        // the resolution handler on a half-filled list, and with it the budget check and the
        // refill of the other lists. The block ends before the device's own resolution is chosen.
        const QSignalBlocker blocker(c.resolution);
        FillResolutions(c.resolution, info);
    }
    // The first entry is current after the fill: choosing another runs the change handler.
    c.resolution->setCurrentIndex(c.resolution->findData(info.resolution_sel));

    // This has to come before the quality list is enabled or disabled below, because it sets
    // m_nCbrId from the same reply.
    FillBitrateType(c.bitType, info);
    InitStreamType(c, info);
    Rules::FillNamed(c.quality, info.qualities, Rules::QUALITIES, info.quality_sel);
    c.bitType->setEnabled(!info.encode_mode_readonly);
    // The bitrates depend on the resolution, so this works only once the resolution list has its
    // selection.
    InitBitrate(STREAM_MAIN, info);
    c.quality->setEnabled(info.encode_mode_sel != m_nCbrId);

    ID_VALUE_LIST rates;
    // Looked up by the resolution selected above. If the stream or the resolution is unknown,
    // rates stays empty.
    GetMaxRateByRes(STREAM_MAIN, Rules::CurrentId(c.resolution), rates);
    Rules::FillPlain(c.rate, rates);
    c.rate->setCurrentIndex(c.rate->findData(info.rate));
    InitAudio(c.audio, info.audio);
}

// The sub stream takes the same values as the main stream, without an audio list and without
// blocking signals. The resolution is selected first because the frame rates and the bitrates are
// both looked up by its id; the bitrate type comes before the quality switch, which compares with
// m_nCbrId.
void DeviceMonitorSpotImgQualityDlg::initSubStream(const _STREAM_INFO_& info)
{
    const StreamColumn& c = m_Columns[STREAM_SUB];
    FillResolutions(c.resolution, info);
    c.resolution->setCurrentIndex(c.resolution->findData(info.resolution_sel));
    ID_VALUE_LIST rates;
    GetMaxRateByRes(STREAM_SUB, Rules::CurrentId(c.resolution), rates);
    Rules::FillPlain(c.rate, rates);
    c.rate->setCurrentIndex(c.rate->findData(info.rate));
    FillBitrateType(c.bitType, info);
    InitStreamType(c, info);
    c.bitType->setEnabled(!info.encode_mode_readonly);
    InitBitrate(STREAM_SUB, info);
    Rules::FillNamed(c.quality, info.qualities, Rules::QUALITIES, info.quality_sel);
    c.quality->setEnabled(info.encode_mode_sel != m_nCbrId);
}

// The event stream has neither a bitrate type nor a quality list to fill. Its bitrate row depends
// on the chosen resolution: if that resolution lists no bitrates, SetBitrateByRes returns false
// and the label and list are hidden.
void DeviceMonitorSpotImgQualityDlg::initMeStream(const _STREAM_INFO_& info)
{
    const StreamColumn& c = m_Columns[STREAM_EVENT];
    FillResolutions(c.resolution, info);
    c.resolution->setCurrentIndex(c.resolution->findData(info.resolution_sel));
    if (SetBitrateByRes(STREAM_EVENT, Rules::CurrentId(c.resolution), c.bitrate)) {
        Rules::SelectId(c.bitrate, info.bitrate_sel);
    } else {
        c.bitrateLabel->hide();
        c.bitrate->hide();
    }
    ID_VALUE_LIST rates;
    GetMaxRateByRes(STREAM_EVENT, Rules::CurrentId(c.resolution), rates);
    Rules::FillPlain(c.rate, rates);
    c.rate->setCurrentIndex(c.rate->findData(info.rate));
    InitAudio(c.audio, info.audio);
}

// Besides filling the list, this remembers the ids the device gives its two bitrate modes. The
// main and sub streams share m_nVbrId and m_nCbrId, so the last stream filled decides them, and a
// mode missing from the reply leaves its id as it was. The bitrate type handlers compare with
// m_nCbrId later.
void DeviceMonitorSpotImgQualityDlg::FillBitrateType(QluComboBox* list, const _STREAM_INFO_& info)
{
    Rules::FillNamed(list, info.encode_modes, Rules::BITRATE_TYPES, info.encode_mode_sel);
    for (const XML_DEVICE_INFO::_ID_VALUE_& mode : info.encode_modes) {
        // The mode is recognised by its exact lower-case text, since the number behind it comes
        // from the device's reply.
        if (mode.value == QLatin1String("vbr"))
            m_nVbrId = mode.id;
        else if (mode.value == QLatin1String("cbr"))
            m_nCbrId = mode.id;
    }
}

void DeviceMonitorSpotImgQualityDlg::InitStreamType(const StreamColumn& column, const _STREAM_INFO_& info)
{
    // The parser marks a stream type missing from the reply with NODE_NOT_EXIST in the selection
    // text. The text must be tested before toInt() is applied to it below.
    const bool shown = info.stream_type_sel != QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    // The recorder layout has no row for it.
    const bool placed = shown && m_eLayout == LAYOUT_DVR;
    column.streamTypeLabel->setVisible(placed);
    column.streamType->setVisible(placed);
    // This tests shown rather than placed: the recorder layout also fills the list, although it
    // stays hidden there.
    if (shown)
        Rules::FillNamed(column.streamType, info.stream_types, Rules::STREAM_TYPES, info.stream_type_sel.toInt());
}

void DeviceMonitorSpotImgQualityDlg::InitBitrate(int stream, const _STREAM_INFO_& info)
{
    // Selects the device's bitrate among those of the current resolution. Take entries with ids
    // 256 and 512 plus the custom entry, and a device value of 700: no id matches, the last entry,
    // custom, is chosen, and 700 goes into the edit. Without a custom entry the last listed
    // bitrate stands in.
    const StreamColumn& c = m_Columns[stream];
    SetBitrateByRes(stream, Rules::CurrentId(c.resolution), c.bitrate);
    Rules::SelectId(c.bitrate, info.bitrate_sel);
    c.bitrateLabel->setVisible(!info.bitrate_readonly);
    c.bitrate->setVisible(!info.bitrate_readonly);
    // Remembered before the fallback selection below, which would hide the fact that the value was
    // not in the list.
    const bool notListed = c.bitrate->currentIndex() < 0;
    if (notListed)
        c.bitrate->setCurrentIndex(c.bitrate->count() - 1);
    // Called directly so that the custom edit is right even if the index did not change. It must
    // follow the visibility calls, because it checks whether the bitrate list shows, and precede
    // the setText below, because it puts the range's minimum into the edit.
    ChangeStreamLimit(stream, c.bitrate->currentIndex());
    // A device bitrate outside the list shows as the custom value.
    if (notListed && Rules::CurrentId(c.bitrate, 0) == Rules::CUSTOM_ID)
        c.custom->setText(QString::number(info.bitrate_sel));
}

// Device types other than the recorder leave with an empty list. The item data is 1 for on and 0
// for off, while the indexes run the other way: on is index 0.
void DeviceMonitorSpotImgQualityDlg::InitAudio(QluComboBox* list, bool on)
{
    list->clear();
    if (m_nDeviceType != XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        return;
    list->addItem(QStringLiteral("ON"), 1);
    list->addItem(QStringLiteral("OFF"), 0);
    list->setCurrentIndex(on ? 0 : 1);
    list->setEnabled(m_bSupportAudio);
}

void DeviceMonitorSpotImgQualityDlg::ShowOrHiddenSubStream(bool show)
{
    // One flag drives the whole column, including the custom edit, its unit and the stream type.
    // After a call with true, a row that should stay hidden has to be hidden again.
    const StreamColumn& c = m_Columns[STREAM_SUB];
    // The casts give the braced list a single element type; a range-for cannot deduce one from
    // pointers to different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(c.title), static_cast<QWidget*>(c.resolutionLabel),
                       static_cast<QWidget*>(c.resolution), static_cast<QWidget*>(c.rateLabel),
                       static_cast<QWidget*>(c.rate), static_cast<QWidget*>(c.bitTypeLabel),
                       static_cast<QWidget*>(c.bitType), static_cast<QWidget*>(c.qualityLabel),
                       static_cast<QWidget*>(c.quality), static_cast<QWidget*>(c.bitrateLabel),
                       static_cast<QWidget*>(c.bitrate), static_cast<QWidget*>(c.custom),
                       static_cast<QWidget*>(c.unit), static_cast<QWidget*>(c.streamTypeLabel),
                       static_cast<QWidget*>(c.streamType)})
        w->setVisible(show);
}

// ---------------------------------------------------------------------------------------------
// Lookups

bool DeviceMonitorSpotImgQualityDlg::SetBitrateByRes(int stream, int resolutionId, QluComboBox* list)
{
    // False means one thing: the resolution is known but has no bitrates, and the list is left
    // empty without a custom entry. An unknown stream returns true with the list untouched. An
    // unknown resolution returns true with at most the custom entry.
    const auto found = m_StreamInfoMap.find(stream);
    if (found == m_StreamInfoMap.end())
        return true;
    list->clear();
    for (const XML_DEVICE_INFO::_RESOLUTION_INFO_& resolution : found->second.resolutions) {
        if (resolution.id != resolutionId)
            continue;
        if (resolution.bitrates.empty())
            return false;
        for (const XML_DEVICE_INFO::_ID_VALUE_& item : resolution.bitrates)
            list->addItem(item.value, item.id);
    }
    // The event stream has no edit for a custom value: it offers none.
    if (stream != STREAM_EVENT && m_XmlParse.IsSupportCustomDefBitrate(static_cast<int>(m_dwChannelIndex)))
        list->addItem(Text("IDCS_DEVC_CUSTOM"), Rules::CUSTOM_ID);
    // A combo box selects the first entry added to an empty list. Dropping that selection lets
    // InitBitrate tell "not found" from "first entry"; the callers then select by id or by index.
    list->setCurrentIndex(-1);
    return true;
}

// Copies the frame rates of the first resolution with this id. On false the caller's list is
// unchanged, which RefillForResolution uses to keep the rates it shows.
bool DeviceMonitorSpotImgQualityDlg::GetMaxRateByRes(int stream, int resolutionId, ID_VALUE_LIST& rates) const
{
    const auto found = m_StreamInfoMap.find(stream);
    if (found == m_StreamInfoMap.end())
        return false;
    for (const XML_DEVICE_INFO::_RESOLUTION_INFO_& resolution : found->second.resolutions) {
        if (resolution.id == resolutionId) {
            rates = resolution.rates;
            return true;
        }
    }
    return false;
}

// Gives the range of the bitrates, not of the quality, that belongs to a resolution;
// ChangeStreamLimit uses it for the custom edit. When nothing matches, min and max keep the
// caller's values, so they must be set beforehand. If an id occurs twice, the last one counts.
void DeviceMonitorSpotImgQualityDlg::GetQualityMinMaxByRes(int stream, int resolutionId, int& min, int& max) const
{
    const auto found = m_StreamInfoMap.find(stream);
    if (found == m_StreamInfoMap.end())
        return;
    const XML_DEVICE_INFO::_RESOLUTION_INFO_* last = nullptr;
    for (const XML_DEVICE_INFO::_RESOLUTION_INFO_& resolution : found->second.resolutions)
        if (resolution.id == resolutionId)
            last = &resolution;
    if (last)
        Rules::BitrateRange(last->bitrates, min, max);
}

// ---------------------------------------------------------------------------------------------
// Changes

void DeviceMonitorSpotImgQualityDlg::RefillForResolution(int stream, int resolutionId)
{
    const StreamColumn& c = m_Columns[stream];
    // Read before the refill, which clears the list. The position is kept, not the value: the
    // third bitrate stays the third, even if the new resolution has a different number there.
    const int bitrate = c.bitrate->currentIndex();
    SetBitrateByRes(stream, resolutionId, c.bitrate);
    KeepIndex(c.bitrate, bitrate);
    const int rate = c.rate->currentIndex();
    ID_VALUE_LIST rates;
    // Without a match the rate list stays as it is, selection included.
    if (GetMaxRateByRes(stream, resolutionId, rates)) {
        Rules::FillPlain(c.rate, rates);
        KeepIndex(c.rate, rate);
    }
}

// Runs for a new main resolution in three steps: fit the frame rate to the device's budget, pass
// the choice on to the other channels where the device wants one resolution for all, then refill
// the lists that depend on it. Index -1, as after a cleared list, does nothing.
void DeviceMonitorSpotImgQualityDlg::slot_changeResolution(int index)
{
    if (index < 0)
        return;
    // The combo box already holds the new resolution, so the check counts its cost with the frame
    // rate still selected.
    AdjustMainFrameRate();
    const StreamColumn& c = m_Columns[STREAM_MAIN];
    const int resolutionId = c.resolution->itemData(index).toInt();
    // While the page is being filled from a reply, m_bFilling keeps the device's own values from
    // being recorded as edits for every channel.
    if (!m_bFilling && m_XmlParse.IsAllCHOneResMain()) {
        // Read after the budget check, which may have lowered it, and before the refill, which
        // replaces the list.
        const int rate = Rules::CurrentId(c.rate);
        for (unsigned int channel = 0; channel < m_dwChannelCount; ++channel) {
            m_Edits.SetMainResolution(m_XmlParse, static_cast<int>(channel), resolutionId);
            m_Edits.SetRate(m_XmlParse, static_cast<int>(channel), STREAM_MAIN, rate);
        }
    }
    RefillForResolution(STREAM_MAIN, resolutionId);
}

// The sub stream counts towards no total here and is not passed on to other channels: its bitrate
// and rate lists are simply refilled.
void DeviceMonitorSpotImgQualityDlg::slot_changeSubResolution(int index)
{
    if (index < 0)
        return;
    RefillForResolution(STREAM_SUB, m_Columns[STREAM_SUB].resolution->itemData(index).toInt());
}

// A constant bitrate leaves no quality to choose, so the quality list is disabled for it. No
// selection (-1) leaves the list enabled.
void DeviceMonitorSpotImgQualityDlg::slot_changeBitType(int index)
{
    const StreamColumn& c = m_Columns[STREAM_MAIN];
    c.quality->setEnabled(index < 0 || c.bitType->itemData(index).toInt() != m_nCbrId);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeSubBitType(int index)
{
    const StreamColumn& c = m_Columns[STREAM_SUB];
    c.quality->setEnabled(index < 0 || c.bitType->itemData(index).toInt() != m_nCbrId);
}

// Shows the edit for a typed bitrate when the custom entry is selected. Both widgets are hidden
// first, so each early return leaves them hidden. The edit starts at the minimum of the current
// resolution's range; InitBitrate replaces that with the device's value when it is loading.
void DeviceMonitorSpotImgQualityDlg::ChangeStreamLimit(int stream, int index)
{
    const StreamColumn& c = m_Columns[stream];
    c.custom->hide();
    c.unit->hide();
    // A bitrate the device locks (its list hidden) offers no value to type either.
    if (index < 0 || c.bitrate->itemData(index).toInt() != Rules::CUSTOM_ID || !Shows(c.bitrate))
        return;
    c.custom->show();
    c.unit->show();
    int min = 0, max = 0;
    GetQualityMinMaxByRes(stream, Rules::CurrentId(c.resolution), min, max);
    c.custom->setRange(min, max);
    c.custom->setText(QString::number(min));
}

void DeviceMonitorSpotImgQualityDlg::slot_changeStreamLimit(int index)
{
    ChangeStreamLimit(STREAM_MAIN, index);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeSubStreamLimit(int index)
{
    ChangeStreamLimit(STREAM_SUB, index);
}

// AdjustMainFrameRate has already lowered the list where it could by the time it returns false, so
// the message reports a correction rather than asking for one.
void DeviceMonitorSpotImgQualityDlg::slot_changeFrameRate(int /*index*/)
{
    if (!AdjustMainFrameRate())
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), this);
}

// Where all channels must share one sub stream rate, the new rate is recorded for each of them,
// the current one included. Filling from a reply records nothing.
void DeviceMonitorSpotImgQualityDlg::slot_changeSubFrameRate(int index)
{
    if (index < 0 || m_bFilling || !m_XmlParse.IsAllCHSubUseSameRate())
        return;
    const int rate = m_Columns[STREAM_SUB].rate->itemData(index).toInt();
    for (unsigned int channel = 0; channel < m_dwChannelCount; ++channel)
        m_Edits.SetRate(m_XmlParse, static_cast<int>(channel), STREAM_SUB, rate);
}

// Checks the main stream against the rate budget all channels share. The result is true when the
// choice fits, when the device has no such budget or when no resolution is selected. It is false
// when the choice was too high, even if the rate has been corrected on the way.
bool DeviceMonitorSpotImgQualityDlg::AdjustMainFrameRate()
{
    if (!m_XmlParse.IsCalculationByTotalRate())
        return true;
    long long used = 0;
    for (unsigned int channel = 0; channel < m_dwChannelCount; ++channel)
        if (channel != m_dwChannelIndex)
            used += m_XmlParse.GetCurCHUseRate(static_cast<int>(channel));
    const StreamColumn& c = m_Columns[STREAM_MAIN];
    if (c.resolution->currentIndex() < 0)
        return true;
    const QString resolution = c.resolution->currentText();
    const long long cost = XML_DEVICE_INFO::CXmlParse::GetCurrentUsedRate(Rules::CurrentId(c.rate), resolution);
    const long long total = m_XmlParse.GetCHsTotalRate();
    if (used + cost <= total)
        return true;
    // With a total of 100, other channels using 80 and a cost of 30, the sum of 110 is over and 20
    // remains for this channel. The remainder is negative if the others alone exceed the total;
    // the lower bound keeps the cast to int within range.
    const long long remaining = std::max<long long>(INT_MIN, total - used);
    int index = 0;
    // The list never goes past its ends: the lowest rate is the least the budget leaves.
    if (Rules::BudgetRateIndex(static_cast<int>(remaining), resolution, index))
        c.rate->setCurrentIndex(Rules::ClampIndex(index, c.rate->count()));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Copy to other channels

void DeviceMonitorSpotImgQualityDlg::slot_copyTo()
{
    ChannelCopyChooser::Offer(m_pChannelChooser, m_pCopyBtn, m_dwChannelCount, m_dwChannelIndex);
}

void DeviceMonitorSpotImgQualityDlg::slot_getAlarmOut()
{
    // Works out a main frame rate that the current channel and the checked ones can all use,
    // selects it on the page, and then has GetConfigParamer run for each of these channels.
    DEVICE::ALARM_OUT_LIST entries;
    m_pChannelChooser->GetAlarmOut(entries);
    const int channels = static_cast<int>(m_dwChannelCount);
    // Channels the document does not describe cannot be budgeted or limited: left out.
    std::vector<int> checked;
    for (int channel : ChannelCopyChooser::Checked(entries, m_dwChannelCount, m_dwChannelIndex))
        if (!m_XmlParse.IsCalculationByTotalRate() ||
            !m_XmlParse.GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel")).isNull())
            checked.push_back(channel);
    const StreamColumn& c = m_Columns[STREAM_MAIN];
    if (m_XmlParse.IsCalculationByTotalRate() && c.rate->count() > 0) {
        // The entries that receive no copy keep their present use of the budget. Their sum is
        // taken off the total, and what is left is shared by the remaining channels.
        long long fixed = 0;
        int unchecked = 0;
        for (const DEVICE::_ALARM_OUT_ITEM_& entry : entries) {
            if (std::find(checked.begin(), checked.end(), entry.id) == checked.end()) {
                fixed += m_XmlParse.GetCurCHUseRate(entry.id);
                ++unchecked;
            }
        }
        // With 8 channels and 5 entries that get no copy, n is 3.
        const int n = channels - unchecked;
        const long long remaining = m_XmlParse.GetCHsTotalRate() - fixed;
        const int weight = Rules::CopyWeight(c.resolution->currentText());
        const int resolutionId = Rules::CurrentId(c.resolution);
        // The resolution may allow a different highest rate on each channel. The smallest of them
        // counts, so that the copied rate exists on all of them.
        int limit = m_XmlParse.GetCHMainMinLimitRate(static_cast<int>(m_dwChannelIndex), resolutionId);
        for (int channel : checked)
            limit = std::min(limit, m_XmlParse.GetCHMainMinLimitRate(channel, resolutionId));
        bool overrun = false;
        // The remainder is brought into int range before the cast: a plain cast of a larger 64-bit
        // value could change its size or sign.
        const int rate = Rules::CopyRate(Rules::CurrentId(c.rate), weight, n,
                                         static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, remaining))),
                                         overrun);
        if (overrun)
            Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), this);
        // The list is taken to hold the rates from 1 upwards, so a rate sits at its value minus
        // one. A limit of 15 and a rate of 25 give index 14; ClampIndex keeps the result inside
        // shorter lists.
        const int index = (limit < rate ? limit : rate) - 1;
        c.rate->setCurrentIndex(Rules::ClampIndex(index, c.rate->count()));
    }
    // The current channel goes first: if its values are refused, no other channel is touched.
    if (!GetConfigParamer(static_cast<int>(m_dwChannelIndex)))
        return;
    for (int channel : checked)
        GetConfigParamer(channel);
}
