#include "UnzipArchive.h"

#include "jov_file_system.h"
#include "jov_path.h"
#include "jovtext/jov_compare.h"
#include "native_path.h"
#include "zip_dos_time.h"
#include "zip_entry_path.h"
#include "zip_name_text.h"
#include "zip_names_decoder.h"
#include "zip_platform.h"
#include "jovsys/jov_options.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using jov::zip::BlockSize;
using jov::zip::Utf8NameFlag;
constexpr uLong nameBufferSize = 260;
constexpr uLong repairedPackerVersion = 2606;
constexpr int caseBlind = 2;

bool endsWithSeparator(const std::u16string& path)
{
    return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

// A name beside the target, unique in this process and checked to be new
// when the file is created, for the bytes of an extraction in progress.
std::u16string partialExtractionName(const std::u16string& target)
{
    static const unsigned long long process = std::random_device{}();
    static std::atomic<unsigned> counter{0};
    const std::string suffix = ".part" + std::to_string(process) + "-" + std::to_string(++counter);
    return target + std::u16string(suffix.begin(), suffix.end());
}

void removeExtractionFile(const std::u16string& path)
{
    boost::system::error_code ignored;
    boost::filesystem::remove(jov::fs::toNativePath(path.c_str()), ignored);
}

// An entry whose size is too large for its compressed size: the ratio of
// a zip bomb. An empty compressed entry counts as one byte.
bool passesCompressionRatio(std::uint64_t size, std::uint64_t compressedSize, double maxRatio)
{
    return double(size) <= maxRatio * double(std::max<std::uint64_t>(compressedSize, 1));
}

} // namespace

bool CUnZipArchive::NoCaseLess::operator()(const std::u16string& a, const std::u16string& b) const
{
    return jov_text::CompareNoCase(a.c_str(), b.c_str()) < 0;
}

CUnZipArchive::~CUnZipArchive()
{
    Close();
}

bool CUnZipArchive::Open(const char16_t* path)
{
    Close();
    ClearError();
    m_archivePath = path ? std::u16string(path) : std::u16string();
    m_positionsKnown = false;
    m_extractedBytes = 0;
    m_handle = OpenZipForReading(path ? path : u"");
    if (!m_handle) {
        SetError("error opening archive", -1);
        return false;
    }
    return true;
}

// Reads the current entry's information and its whole name, however long.
bool CUnZipArchive::ReadCurrentInfo(EntryInfo& entry)
{
    char name[nameBufferSize];
    int result = unzGetCurrentFileInfo(m_handle, &entry.info, name, nameBufferSize, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        SetError("error at reading archive content", result);
        return false;
    }
    // A directory record never lies at offset 0: a zero position is unknown.
    if (unzGetFilePos64(m_handle, &entry.position) != UNZ_OK)
        entry.position = unz64_file_pos{};
    if (entry.info.size_filename < nameBufferSize) {
        entry.storedName.assign(name, entry.info.size_filename);
        return true;
    }
    entry.storedName.assign(entry.info.size_filename, '\0');
    result = unzGetCurrentFileInfo(m_handle, &entry.info, entry.storedName.data(), entry.info.size_filename,
                                   nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        SetError("error at reading archive content", result);
        return false;
    }
    return true;
}

bool CUnZipArchive::ReadEntries(bool repairNames)
{
    ClearError();
    m_entries.clear();
    m_index.clear();
    m_positionsKnown = false;

    unz_global_info global{};
    int result = unzGetGlobalInfo(m_handle, &global);
    if (result != UNZ_OK) {
        SetError("error at reading archive header", result);
        return false;
    }
    // The count comes from the archive's end record and may be anything: the
    // list grows with the entries actually read, and a count larger than
    // the directory holds ends with the read error of the missing entry.
    // The list always starts at the first entry, whichever entry is current.
    unzGoToFirstFile(m_handle);

    std::optional<ZipNamesDecoder> decoder;
    for (uLong i = 0; i < global.number_entry; ++i) {
        EntryInfo entry;
        if (!ReadCurrentInfo(entry))
            break;
        if (i == 0 && repairNames && entry.info.version == repairedPackerVersion &&
            !(entry.info.flag & Utf8NameFlag))
            decoder.emplace();
        if (decoder) {
            decoder->AddName(entry.storedName.data(), entry.storedName.size());
            entry.name = ZipNameFromUtf8(entry.storedName);
        } else if (entry.info.flag & Utf8NameFlag) {
            entry.name = ZipNameFromUtf8(entry.storedName);
        } else {
            entry.name = SystemCodePageToUtf16(entry.storedName);
        }
        m_index[entry.name] = m_entries.size();
        m_entries.push_back(std::move(entry));

        if (i + 1 < global.number_entry) {
            result = unzGoToNextFile(m_handle);
            if (result != UNZ_OK) {
                SetError("error at reading archive content", result);
                break;
            }
        }
    }

    if (decoder && decoder->UseDecodedNames()) {
        m_index.clear();
        const std::vector<std::string>& decoded = decoder->GetDecodedNames();
        for (std::size_t i = 0; i < m_entries.size() && i < decoded.size(); ++i) {
            m_entries[i].name = ZipNameFromUtf8(decoded[i]);
            m_index[m_entries[i].name] = i;
        }
    }
    m_positionsKnown = true;
    return m_errorText.empty();
}

bool CUnZipArchive::FindEntry(const char16_t* name, std::size_t& index) const
{
    const auto found = m_index.find(name ? std::u16string(name) : std::u16string());
    if (found == m_index.end())
        return false;
    index = found->second;
    return true;
}

bool CUnZipArchive::ExtractFile(const char16_t* name, const char16_t* destination, bool overwrite,
                                bool folderOnly, const char* password)
{
    if (m_entries.empty() && !ReadEntries(false)) {
        SetError("attempt to unpack an empty archive", 0);
        return false;
    }
    std::size_t index = 0;
    if (FindEntry(name, index)) {
        if (!GoToEntry(index))
            return false;
        return ExtractToFile(name, m_entries[index].info, destination, overwrite, folderOnly, password);
    }

    int result = unzLocateFile(m_handle, ZipNameToUtf8(name).c_str(), caseBlind);
    if (result != UNZ_OK) {
        SetError("file not found in archive", result);
        return false;
    }
    unz_file_info info{};
    result = unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        SetError("error at reading archive content", result);
        return false;
    }
    return ExtractToFile(name, info, destination, overwrite, folderOnly, password);
}

bool CUnZipArchive::ExtractToFile(const char16_t* name, const unz_file_info& info, const char16_t* destination,
                                  bool overwrite, bool folderOnly, const char* password)
{
    ClearError();
    std::u16string target;
    if (destination && *destination) {
        target = destination;
    } else {
        // The entry name comes from the archive or from a document that names
        // it: it must not lead out of the folder it is extracted to.
        if (!IsSafeEntryPath(name)) {
            SetError("entry name points outside the extraction folder", -1);
            return false;
        }
        const jov_text::CJovStringW entryName(name ? name : u"");
        target = std::u16string(jov::fs::getFolder(jov_text::CJovStringW(m_archivePath)).View()) + u"\\" +
                 std::u16string(folderOnly ? jov::fs::getFolder(entryName).View() : entryName.View());
    }

    int result = unzOpenCurrentFilePassword(m_handle, password);
    if (result != UNZ_OK) {
        SetError("error opening password protected file", result);
        unzCloseCurrentFile(m_handle);
        return false;
    }
    if (!overwrite && jov::fs::canOpenForReading(target.c_str())) {
        SetError("filepath for extraction already exists", -1);
        unzCloseCurrentFile(m_handle);
        return false;
    }
    if (endsWithSeparator(target)) {
        unzCloseCurrentFile(m_handle);
        return jov::fs::createFolders(jov_text::CJovStringW(target));
    }

    // The sizes as declared, in full even where the classic fields overflow.
    unz_file_info64 declared{};
    if (unzGetCurrentFileInfo64(m_handle, &declared, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        declared.uncompressed_size = info.uncompressed_size;
        declared.compressed_size = info.compressed_size;
    }
    const jov_options::SdkOptions limits = jov_options::GetSdkOptions();
    if (declared.uncompressed_size > limits.maxExtractedBytes - std::min(m_extractedBytes, limits.maxExtractedBytes)) {
        SetError("extraction exceeds the size limit of the archive", -1);
        unzCloseCurrentFile(m_handle);
        return false;
    }
    if (!passesCompressionRatio(declared.uncompressed_size, declared.compressed_size, limits.maxCompressionRatio)) {
        SetError("entry exceeds the compression ratio limit", -1);
        unzCloseCurrentFile(m_handle);
        return false;
    }

    const std::u16string partial = partialExtractionName(target);
    jov::zip::FilePtr file(jov::fs::openNativeFile(partial.c_str(), "wbx"));
    if (!file && !target.empty()) {
        jov::fs::createFolders(jov::fs::getFolder(jov_text::CJovStringW(target)));
        file.reset(jov::fs::openNativeFile(partial.c_str(), "wbx"));
    }
    if (!file) {
        SetError("error opening destination file", -1);
        unzCloseCurrentFile(m_handle);
        return false;
    }

    std::uint64_t written = 0;
    bool copied = CopyCurrentEntry(file.get(), declared.uncompressed_size, declared.compressed_size, written);
    if (std::fclose(file.release()) != 0 && copied) {
        SetError("error on writing extracted data to destination file", -1);
        copied = false;
    }
    result = unzCloseCurrentFile(m_handle);
    if (copied && result != UNZ_OK) {
        SetError("error on closing compressed file in archive", result);
        copied = false;
    }
    if (copied && written != declared.uncompressed_size) {
        // The library checks the CRC only of an entry read to its declared
        // end: a shorter one would otherwise pass as complete.
        SetError("entry is shorter than its declared size", -1);
        copied = false;
    }
    if (copied) {
        boost::system::error_code error;
        boost::filesystem::rename(jov::fs::toNativePath(partial.c_str()), jov::fs::toNativePath(target.c_str()),
                                  error);
        if (error) {
            SetError("error on writing extracted data to destination file", -1);
            copied = false;
        }
    }
    if (!copied) {
        removeExtractionFile(partial);
        return false;
    }
    m_extractedBytes += written;
    SetFileDosTime(target.c_str(), std::uint32_t(info.dosDate));
    return true;
}

// Copies the open entry into `file`, stopping at a read or write error and
// before the entry passes its declared size or the limits of the options.
bool CUnZipArchive::CopyCurrentEntry(std::FILE* file, std::uint64_t declaredSize, std::uint64_t compressedSize,
                                     std::uint64_t& written)
{
    const jov_options::SdkOptions limits = jov_options::GetSdkOptions();
    std::vector<char> buffer(BlockSize);
    for (;;) {
        const int read = unzReadCurrentFile(m_handle, buffer.data(), unsigned(buffer.size()));
        if (read < 0) {
            SetError("error on unzipping source file", read);
            return false;
        }
        if (read == 0)
            return true;
        written += std::uint64_t(read);
        if (written > declaredSize) {
            SetError("entry is longer than its declared size", -1);
            return false;
        }
        if (m_extractedBytes + written > limits.maxExtractedBytes) {
            SetError("extraction exceeds the size limit of the archive", -1);
            return false;
        }
        if (!passesCompressionRatio(written, compressedSize, limits.maxCompressionRatio)) {
            SetError("entry exceeds the compression ratio limit", -1);
            return false;
        }
        if (std::fwrite(buffer.data(), std::size_t(read), 1, file) != 1) {
            SetError("error on writing extracted data to destination file", -1);
            return false;
        }
    }
}

bool CUnZipArchive::HasPosition(std::size_t index) const
{
    return m_positionsKnown && index < m_entries.size() && m_entries[index].position.pos_in_zip_directory != 0;
}

bool CUnZipArchive::GoToEntry(std::size_t index)
{
    ClearError();
    if (!m_handle || index >= m_entries.size())
        return false;
    unz64_file_pos position{};
    const bool known = unzGetFilePos64(m_handle, &position) == UNZ_OK;
    if (known && position.num_of_file == index)
        return true;

    unzCloseCurrentFile(m_handle);
    if (HasPosition(index)) {
        // Straight to the directory record read with the list.
        unz64_file_pos wanted = m_entries[index].position;
        const int result = unzGoToFilePos64(m_handle, &wanted);
        if (result != UNZ_OK) {
            SetError("failed to locate file by index in archive", result);
            return false;
        }
        return true;
    }
    return WalkToEntry(index, known ? std::size_t(position.num_of_file) : index + 1);
}

// Steps through the directory to the entry, from the first one when the
// current entry lies beyond it; for a list read from another archive.
bool CUnZipArchive::WalkToEntry(std::size_t index, std::size_t current)
{
    if (current > index) {
        const int result = unzGoToFirstFile(m_handle);
        if (result != UNZ_OK) {
            SetError("failed to locate file by index in archive", result);
            return false;
        }
        current = 0;
    }
    bool restarted = false;
    while (current < index) {
        int result = unzGoToNextFile(m_handle);
        if (result == UNZ_OK) {
            ++current;
            continue;
        }
        if (!restarted) {
            restarted = true;
            result = unzGoToFirstFile(m_handle);
            current = 0;
            if (result == UNZ_OK)
                continue;
        }
        SetError("failed to locate file by index in archive", result);
        return false;
    }
    return true;
}

bool CUnZipArchive::OpenEntry(std::size_t index)
{
    unz64_file_pos position{};
    if (unzGetFilePos64(m_handle, &position) == UNZ_OK)
        unzCloseCurrentFile(m_handle);
    if (HasPosition(index)) {
        unz64_file_pos wanted = m_entries[index].position;
        if (unzGoToFilePos64(m_handle, &wanted) < 0)
            return false;
        return unzOpenCurrentFile(m_handle) >= 0;
    }
    if (unzGoToFirstFile(m_handle) < 0)
        return false;
    for (std::size_t i = 0; i < index; ++i)
        if (unzGoToNextFile(m_handle) < 0)
            return false;
    return unzOpenCurrentFile(m_handle) >= 0;
}

bool CUnZipArchive::GetCurrentEntryInfo(unz_file_info& info)
{
    return unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
}

int CUnZipArchive::ReadCurrentEntry(void* buffer, unsigned size)
{
    return unzReadCurrentFile(m_handle, buffer, size);
}

bool CUnZipArchive::Close()
{
    ClearError();
    if (!m_handle)
        return true;
    unz64_file_pos position{};
    if (unzGetFilePos64(m_handle, &position) == UNZ_OK)
        unzCloseCurrentFile(m_handle);
    const int result = unzClose(m_handle);
    m_handle = nullptr;
    if (result != UNZ_OK) {
        SetError("error closing archive", result);
        return false;
    }
    return true;
}
