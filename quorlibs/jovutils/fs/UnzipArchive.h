#pragma once

#include "ZipBase.h"

#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Reads zip archives: the list of entries with their names as text, an index
// from name to entry that ignores letter case, extraction to files and
// streaming of one entry.
class CUnZipArchive : public CZipBase
{
public:
    struct EntryInfo
    {
        unz_file_info info{};
        std::string storedName; // the name bytes as the archive holds them
        std::u16string name;    // the name as text
        // Where the entry's directory record lies, to come back to it directly.
        unz64_file_pos position{};
    };

    CUnZipArchive() = default;
    ~CUnZipArchive() override;

    // Closes any open archive and opens `path` read-only; the entry list is
    // kept until the next ReadEntries.
    bool Open(const char16_t* path);
    // Rebuilds the entry list and the name index. With `repairNames`, names
    // that an old packer stored double-encoded are turned back.
    bool ReadEntries(bool repairNames);

    // Extracts the entry `name` (found in the index, else by the library's
    // case-blind search). Without `destination` the target lies beside the
    // archive at the entry's own path, or only its folder with `folderOnly`;
    // such an entry name must stay inside that folder.
    bool ExtractFile(const char16_t* name, const char16_t* destination, bool overwrite, bool folderOnly,
                     const char* password);
    // Extracts the current entry, described by `info`, into a temporary
    // file beside the target that takes the target's name only once the
    // entry was read whole and checked; a failure leaves nothing behind.
    // The extraction is refused when it would pass the limits of the SDK's
    // options: the bytes written for this archive and the compression ratio.
    bool ExtractToFile(const char16_t* name, const unz_file_info& info, const char16_t* destination,
                       bool overwrite, bool folderOnly, const char* password);

    bool GoToEntry(std::size_t index);
    bool OpenEntry(std::size_t index);
    bool GetCurrentEntryInfo(unz_file_info& info);
    // Bytes read into `buffer`, 0 at the end of the entry, negative on an error.
    int ReadCurrentEntry(void* buffer, unsigned size);
    bool Close() override;

    const std::vector<EntryInfo>& GetEntries() const { return m_entries; }
    // The position of the entry of that name in the list, letter case ignored.
    bool FindEntry(const char16_t* name, std::size_t& index) const;

private:
    struct NoCaseLess
    {
        bool operator()(const std::u16string& a, const std::u16string& b) const;
    };

    bool ReadCurrentInfo(EntryInfo& entry);
    bool HasPosition(std::size_t index) const;
    bool WalkToEntry(std::size_t index, std::size_t current);
    bool CopyCurrentEntry(std::FILE* file, std::uint64_t declaredSize, std::uint64_t compressedSize,
                          std::uint64_t& written);

    std::vector<EntryInfo> m_entries;
    // The entries' positions belong to the archive open now.
    bool m_positionsKnown = false;
    // Bytes written by the extractions since the archive was opened.
    std::uint64_t m_extractedBytes = 0;
    std::map<std::u16string, std::size_t, NoCaseLess> m_index;
};
