/*
 * Keeps the transmitter records and turns the calibration table into text and back. The table is
 * filled cell by cell or from a text, which is parsed whole into a buffer before a cell changes.
 * Setting the serial number or the position recomputes validity and so overrides an earlier
 * SetValid. Set-ups hold their unit, and calibrations their set-ups, through shared pointers, so a
 * change to a unit shows in each set-up that holds it.
 */
#include "ieObjects/IEZelvioCalibration.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace jov::ie {

const char16_t* const kBadTransmitterData = u"Transmitter data is not well formatted";

namespace {

constexpr int kTableSize = DexTransmitterData::CalibrationRows * DexTransmitterData::CalibrationColumns;

bool InTable(int row, int column)
{
    return row >= 0 && row < DexTransmitterData::CalibrationRows && column >= 0
        && column < DexTransmitterData::CalibrationColumns;
}

bool IsNearZero(double value)
{
    return value >= -1e-12 && value <= 1e-12;
}

} // namespace

DexTransmitterData::~DexTransmitterData() = default;

void DexTransmitterData::SetSerialNumber(const jov_text::CJovStringW& serial)
{
    m_serialNumber = serial;
    m_valid = serial.GetLength() != 0;
}

std::int16_t DexTransmitterData::GetCalibrationValue(int row, int column) const
{
    return InTable(row, column) ? m_calibration[row][column] : std::int16_t(0);
}

void DexTransmitterData::SetCalibrationValue(int row, int column, std::int16_t value)
{
    if (InTable(row, column))
        m_calibration[row][column] = value;
}

jov_text::CJovStringW DexTransmitterData::FormatCalibrationData() const
{
    std::u16string text;
    for (int i = 0; i < kTableSize; ++i) {
        if (i > 0)
            text += u' ';
        // The digits and the minus sign are ASCII, so widening them one by one is enough. Item 13
        // comes from row 1, column 3.
        for (char c : std::to_string(m_calibration[i / CalibrationColumns][i % CalibrationColumns]))
            text += char16_t(c);
    }
    return jov_text::CJovStringW(text);
}

bool DexTransmitterData::ParseCalibrationData(const jov_text::CJovStringW& text, jov_text::CJovStringW* error)
{
    // Items are collected here first, so a bad item late in the text cannot leave the table half
    // replaced.
    std::int16_t values[kTableSize];
    int count = 0;
    bool wellFormed = true;
    const std::u16string_view view = text.View();
    std::size_t pos = 0;
    while (wellFormed) {
        while (pos < view.size() && view[pos] == u' ')
            ++pos;
        if (pos == view.size())
            break;
        std::size_t end = pos;
        while (end < view.size() && view[end] != u' ')
            ++end;
        // The item as plain characters; anything outside ASCII is no digit.
        std::string item;
        for (std::size_t i = pos; i < end; ++i)
            item += view[i] < 0x80 ? char(view[i]) : '?';
        const char* first = item.data();
        // std::from_chars takes a minus but no plus, so one leading plus is skipped: "+5" reads as
        // 5. "+-5" keeps its plus and fails, as does a lone "+".
        if (item.size() > 1 && item[0] == '+' && item[1] != '-')
            ++first;
        int value = 0;
        const auto [stop, result] = std::from_chars(first, item.data() + item.size(), value);
        // A value that does not fit 16 bits would be stored cut off.
        wellFormed = result == std::errc() && stop == item.data() + item.size()
            && value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()
            && count < kTableSize;
        if (wellFormed)
            values[count++] = std::int16_t(value);
        pos = end;
    }
    if (!wellFormed || count < kTableSize - 1) {
        if (error)
            *error = jov_text::CJovStringW(kBadTransmitterData);
        return false;
    }
    // Runs to count, not to the table size: with 39 items the cell at row 3, column 9 is not
    // touched.
    for (int i = 0; i < count; ++i)
        m_calibration[i / CalibrationColumns][i % CalibrationColumns] = values[i];
    return true;
}

DexTransmitterInfo::~DexTransmitterInfo() = default;

void DexTransmitterInfo::SetLLH(double latitude, double longitude, double height)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_height = height;
    // Both coordinates start at zero, so zero is read as not set. The three values are stored even
    // when the set-up turns out invalid.
    m_valid = !IsNearZero(latitude) && !IsNearZero(longitude) && !std::isnan(height);
}

void DexTransmitterInfo::GetLLH(double& latitude, double& longitude, double& height) const
{
    latitude = m_latitude;
    longitude = m_longitude;
    height = m_height;
}

DexZelvioCalibration::~DexZelvioCalibration() = default;

void DexZelvioCalibration::AddTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info)
{
    if (m_infos.size() < std::size_t(MaxTransmitterInfos))
        m_infos.push_back(info);
}

boost::shared_ptr<DexTransmitterInfo> DexZelvioCalibration::GetTransmitterInfo(int index) const
{
    return (index >= 0 && index < GetTransmitterInfoCount()) ? m_infos[std::size_t(index)]
                                                              : boost::shared_ptr<DexTransmitterInfo>();
}

} // namespace jov::ie
