/*
 * Turns a device's item names and numbers into combo box entries and back into ids, and works out
 * bitrates and frame rates within given limits. Entries carry the device's id as item data, which
 * FillNamed and FillPlain store and SelectId and CurrentId look up, so list positions need not
 * match ids. The numeric methods keep no state between calls; BudgetRateIndex can give an index
 * outside a list, which ClampIndex can bring back in.
 */
#include "CStreamChoiceRules.h"

#include "widgets/UiText.h"

#include <QComboBox>

#include <algorithm>

using UiText::Text;

const CStreamChoiceRules::NamedText CStreamChoiceRules::BITRATE_TYPES[2] = {
    {"vbr", "IDCS_DEVC_VARIABLE_STREAM"},
    {"cbr", "IDCS_DEVC_CONSTANT_STREAM"},
};
const CStreamChoiceRules::NamedText CStreamChoiceRules::STREAM_TYPES[2] = {
    {"video", "IDCS_DEVC_VIDEO_STREAM"},
    {"video & audio", "IDCS_DEVC_COMPOSITE_STREAM"},
};
const CStreamChoiceRules::NamedText CStreamChoiceRules::QUALITIES[6] = {
    {"lowest", "IDCS_DEVC_LOWEST"}, {"lower", "IDCS_DEVC_LOWER"},   {"low", "IDCS_DEVC_LOW"},
    {"medium", "IDCS_DEVC_MEDIUM"}, {"higher", "IDCS_DEVC_HIGHER"}, {"highest", "IDCS_DEVC_HIGHEST"},
};

const char* CStreamChoiceRules::TextOf(const QString& name, const NamedText* table, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (name == QLatin1String(table[i].name))
            return table[i].stringId;
    return nullptr;
}

void CStreamChoiceRules::FillNamed(QComboBox* list, const XML_DEVICE_INFO::ID_VALUE_LIST& items,
                                   const NamedText* table, size_t count, int sel)
{
    list->clear();
    int current = -1;
    bool found = false;
    for (const XML_DEVICE_INFO::_ID_VALUE_& item : items) {
        if (const char* text = TextOf(item.value, table, count))
            list->addItem(Text(text), item.id);
        // The selected item's entry, or for an unlisted one the entry listed before it.
        if (!found && item.id == sel) {
            found = true;
            // With items 1 "vbr", 2 with a name outside the table and 3 "cbr", sel 2 is met when
            // one entry is listed and gives index 0, the "vbr" entry.
            current = list->count() - 1;
        }
    }
    // Set even when current is -1, because Qt makes the first entry added to an empty combo box
    // current by itself.
    list->setCurrentIndex(current);
}

void CStreamChoiceRules::FillPlain(QComboBox* list, const XML_DEVICE_INFO::ID_VALUE_LIST& items)
{
    list->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& item : items)
        list->addItem(item.value, item.id);
}

bool CStreamChoiceRules::SelectId(QComboBox* list, int id)
{
    const int index = list->findData(id);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

int CStreamChoiceRules::CurrentId(const QComboBox* list, int fallback)
{
    return list->currentIndex() < 0 ? fallback : list->currentData().toInt();
}

int CStreamChoiceRules::ClampIndex(int index, int count)
{
    if (count <= 0)
        return -1;
    return std::max(0, std::min(index, count - 1));
}

bool CStreamChoiceRules::BitrateRange(const XML_DEVICE_INFO::ID_VALUE_LIST& bitrates, int& min, int& max)
{
    if (bitrates.empty())
        return false;
    // The lambda takes its text by value because remove changes it in place; "512kbps" gives 512.
    auto number = [](QString text) { return text.remove(QStringLiteral("kbps")).toInt(); };
    min = number(bitrates.front().value);
    max = number(bitrates.back().value);
    return true;
}

int CStreamChoiceRules::ClampBitrate(int value, int min, int max)
{
    return value < min ? min : std::min(value, max);
}

bool CStreamChoiceRules::BudgetRateIndex(int remaining, const QString& resolution, int& index)
{
    // Frames per remaining unit as the device budgets them; not the usage weights.
    static const struct {
        const char* name;
        int divisor;
    } kDivisors[] = {{"1080P", 24}, {"720P", 10}, {"D1", 4}, {"HD1", 2}, {"CIF", 1}};
    for (const auto& entry : kDivisors) {
        if (resolution == QLatin1String(entry.name)) {
            // Whole division, then one less for an index from 0: 240 left at 720P gives 240 / 10 -
            // 1 = 23, and 9 left gives -1.
            index = remaining / entry.divisor - 1;
            return true;
        }
    }
    return false;
}

int CStreamChoiceRules::CopyWeight(const QString& resolution)
{
    static const struct {
        const char* name;
        int weight;
    } kWeights[] = {{"HD1", 2}, {"720P", 2}, {"D1", 4}, {"1080P", 8}, {"WD1", 8}};
    for (const auto& entry : kWeights)
        if (resolution == QLatin1String(entry.name))
            return entry.weight;
    return 1;
}

int CStreamChoiceRules::CopyRate(int rate, int weight, int channels, int remaining, bool& overrun)
{
    // Computed in long long so that a large product does not overflow int. Rate 25, weight 4 and 4
    // channels cost 400; with 200 remaining the rate drops to 200 / 16 = 12.
    const long long cost = static_cast<long long>(rate) * weight * channels;
    overrun = channels > 0 && cost > remaining;
    if (overrun)
        return remaining / (weight * channels);
    return rate;
}
