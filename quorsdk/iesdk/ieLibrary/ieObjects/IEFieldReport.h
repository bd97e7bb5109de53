#pragma once

// A note taken in the field, with its pictures, the station where it was
// taken and the coordinates it mentions.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"

#include "jovsys/jov_time.h"

#include <cstdint>
#include <vector>

namespace jov::ie {

// One encoded picture. Formats: 1 "bmp", 2 "png", 3 "jpeg", 4 "tiff",
// 5 "tga", 6 "pdf", 7 "geotiff"; -1 for a word the reader did not know.
class DexImageInfo {
public:
    static constexpr std::int32_t FormatJpeg = 3;

    DexImageInfo() = default;
    DexImageInfo(const DexImageInfo&) = default;
    DexImageInfo& operator=(const DexImageInfo&) = default;
    virtual ~DexImageInfo();

    // Swaps the bytes in: the caller's list receives the previous bytes.
    void TakeData(std::vector<std::uint8_t>& data) { m_data.swap(data); }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    void SetFormat(std::int32_t format) { m_format = format; }
    std::int32_t GetFormat() const { return m_format; }

private:
    std::vector<std::uint8_t> m_data;
    std::int32_t m_format = FormatJpeg;
};

class DexFieldReport : public IDexIdInterface, public IDexNameInterface {
public:
    // nez: whether the coordinates are north, east, height.
    explicit DexFieldReport(bool nez);
    DexFieldReport(const DexFieldReport&) = delete;
    DexFieldReport& operator=(const DexFieldReport&) = delete;
    ~DexFieldReport() override;

    jov_text::CJovStringW GetAuthorName() const { return m_authorName; }
    void SetAuthorName(const jov_text::CJovStringW& text) { m_authorName = text; }
    jov_text::CJovStringW GetJobName() const { return m_jobName; }
    void SetJobName(const jov_text::CJovStringW& text) { m_jobName = text; }
    jov_text::CJovStringW GetProjectName() const { return m_projectName; }
    void SetProjectName(const jov_text::CJovStringW& text) { m_projectName = text; }
    jov_text::CJovStringW GetNote() const { return m_note; }
    void SetNote(const jov_text::CJovStringW& text) { m_note = text; }
    const CTime& GetCreationDate() const { return m_creationDate; }
    void SetCreationDate(const CTime& date) { m_creationDate = date; }
    bool IsNEZ() const { return m_nez; }
    void SetNEZ(bool nez) { m_nez = nez; }
    // Linear unit code of the coordinates.
    std::int32_t GetDistUnit() const { return m_distUnit; }
    void SetDistUnit(std::int32_t unit) { m_distUnit = unit; }

    const DexStation& GetStation() const { return m_station; }
    DexStation& GetStation() { return m_station; }
    void SetStation(const DexStation& station) { m_station = station; }

    void SetCoords(const std::vector<jov_text::CJovStringW>& coords) { m_coords = coords; }
    const std::vector<jov_text::CJovStringW>& GetCoords() const { return m_coords; }

    void AddImage(const DexImageInfo& image) { m_images.push_back(image); }
    int GetImageCount() const { return int(m_images.size()); }
    // Null at or past the end; a negative index throws std::out_of_range.
    const DexImageInfo* GetImage(int index) const;

private:
    jov_text::CJovStringW m_authorName;
    jov_text::CJovStringW m_jobName;
    jov_text::CJovStringW m_projectName;
    jov_text::CJovStringW m_note;
    CTime m_creationDate;
    std::vector<DexImageInfo> m_images;
    DexStation m_station;
    std::vector<jov_text::CJovStringW> m_coords;
    std::int32_t m_distUnit = 0;
    bool m_nez;
};

} // namespace jov::ie
