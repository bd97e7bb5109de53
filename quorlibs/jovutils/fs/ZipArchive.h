#pragma once

#include "ZipBase.h"

#include <cstdint>

// Writes zip archives: entries streamed by the caller (OpenNewFile and
// WriteInFile, UTF-8 names flagged as such) and files added from disk.
class CZipArchive : public CZipBase
{
public:
    CZipArchive() = default;
    ~CZipArchive() override;

    // Mode 2 adds to an existing archive, any other value creates a new one.
    bool Open(const char16_t* path, int mode);
    // Starts an entry named by UTF-8 `name`; it ends with the next entry or Close.
    bool OpenNewFile(const char* name);
    bool WriteInFile(const void* data, std::uint32_t size);
    bool WriteUtf8Bom();
    // Adds a file from disk as one complete entry. Leading separators of the
    // name are dropped and "\" becomes "/"; `flat` keeps only the last part.
    // Level 0 stores the file, any other level deflates it.
    virtual bool AddFile(const char16_t* sourcePath, const char16_t* nameInArchive, int level,
                         const char* password, bool flat);
    bool Close() override;
};
