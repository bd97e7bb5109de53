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

#include <cstdio>
#include <memory>
#include <optional>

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

    unz_global_info global{};
    int result = unzGetGlobalInfo(m_handle, &global);
    if (result != UNZ_OK) {
        SetError("error at reading archive header", result);
        return false;
    }
    m_entries.reserve(global.number_entry);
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

    std::vector<char> buffer(BlockSize);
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

    jov::zip::FilePtr file(jov::fs::openNativeFile(target.c_str(), "wb"));
    if (!file && !target.empty()) {
        jov::fs::createFolders(jov::fs::getFolder(jov_text::CJovStringW(target)));
        file.reset(jov::fs::openNativeFile(target.c_str(), "wb"));
    }
    if (!file) {
        SetError("error opening destination file", -1);
        unzCloseCurrentFile(m_handle);
        return false;
    }

    bool copied = true;
    for (;;) {
        const int read = unzReadCurrentFile(m_handle, buffer.data(), unsigned(buffer.size()));
        if (read < 0) {
            SetError("error on unzipping source file", read);
            copied = false;
            break;
        }
        if (read == 0)
            break;
        if (std::fwrite(buffer.data(), std::size_t(read), 1, file.get()) != 1) {
            SetError("error on writing extracted data to destination file", -1);
            copied = false;
            break;
        }
    }
    if (std::fclose(file.release()) != 0 && copied) {
        SetError("error on writing extracted data to destination file", -1);
        copied = false;
    }
    if (copied)
        SetFileDosTime(target.c_str(), std::uint32_t(info.dosDate));

    result = unzCloseCurrentFile(m_handle);
    if (!copied)
        return false;
    if (result != UNZ_OK) {
        SetError("error on closing compressed file in archive", result);
        return false;
    }
    return true;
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
    std::size_t current = known ? std::size_t(position.num_of_file) : index + 1;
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
