#pragma once

// A read-only memory-mapped view of a whole file, on which the ini reader
// parses. Files of 4 GiB or more are refused (the size is 32 bits), and so
// are empty files and folders.

#include "fs/platform_file.h"
#include "jovtext/JovString.h"

#include <cstdint>

namespace jov::fs {

class mapped_file {
public:
    mapped_file() = default;
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;

    bool open(const jov_text::CJovStringW& path);
    void close();

    bool isOpen() const { return m_open; }
    const void* view() const { return m_view; }
    std::uint32_t size() const { return m_size; }

private:
    file_handle m_file = invalid_handle_value;
    // A separate mapping object exists on Windows only; the view stands for it here.
    const void* m_view = nullptr;
    std::uint32_t m_size = 0;
    bool m_open = false;
};

} // namespace jov::fs
