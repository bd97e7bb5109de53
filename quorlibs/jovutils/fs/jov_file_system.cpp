#include "jov_file_system.h"

#include "jov_folders.h"
#include "jov_path.h"
#include "jovsys/jov_logging.h"
#include "jovtext/jov_compare.h"
#include "native_path.h"

#include <boost/filesystem/operations.hpp>

namespace bfs = boost::filesystem;

namespace jov::fs {

namespace {

// The system's wildcard match: "*" any run, "?" one character, case ignored.
bool matchesMask(const char16_t* name, const char16_t* mask)
{
    const char16_t* star = nullptr;
    const char16_t* resume = nullptr;
    while (*name) {
        if (*mask == u'*') {
            star = mask++;
            resume = name;
        } else if (*mask && (*mask == u'?' || jov_text::FoldCase(*mask) == jov_text::FoldCase(*name))) {
            ++mask;
            ++name;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*mask == u'*')
        ++mask;
    return *mask == 0;
}

bool matchesEverything(const char16_t* mask)
{
    return !mask || std::u16string_view(mask) == u"*.*" || std::u16string_view(mask) == u"*";
}

} // namespace

bool isFileExists(const CJovStringW& path)
{
    if (path.IsEmpty())
        return false;
    boost::system::error_code error;
    const bool exists = bfs::exists(toNativePath(normalizePath(path)), error);
    if ((error || !exists) && jov::folders::IsFolderOptsReady())
        jov_logging::LogMessageW(u"isFileExists failed:\n\tpath:%ls", path.GetString());
    return exists && !error;
}

bool isFolderExists(const CJovStringW& path)
{
    if (path.IsEmpty())
        return false;
    boost::system::error_code error;
    return bfs::is_directory(toNativePath(path), error);
}

bool getFileSize(const CJovStringW& path, std::uint64_t& size)
{
    boost::system::error_code error;
    const bfs::path native = toNativePath(path);
    if (!bfs::is_regular_file(native, error))
        return false;
    const std::uintmax_t bytes = bfs::file_size(native, error);
    if (error)
        return false;
    size = bytes;
    return true;
}

bool createFolders(const CJovStringW& path)
{
    if (path.IsEmpty())
        return true;
    boost::system::error_code error;
    const bfs::path native = toNativePath(path);
    if (!bfs::is_directory(native, error))
        bfs::create_directories(native, error);
    return bfs::is_directory(native, error);
}

bool removeFile(const CJovStringW& path, bool force)
{
    boost::system::error_code error;
    const bfs::path native = toNativePath(normalizePath(path));
    if (!bfs::is_regular_file(native, error))
        return false;
    if (force) {
        const bfs::file_status status = bfs::status(native, error);
        if (!error && (status.permissions() & bfs::owner_write) == 0)
            bfs::permissions(native, bfs::add_perms | bfs::owner_write, error);
    }
    error.clear();
    return bfs::remove(native, error) && !error;
}

bool copyFile(const CJovStringW& source, const CJovStringW& target, bool overwrite)
{
    const bool targetExists = isFileExists(target);
    if (targetExists && !overwrite)
        return true;
    if (source == target)
        return true;
    if (overwrite && targetExists)
        removeFile(target, true);

    boost::system::error_code error;
    const bfs::path programFolder = toNativePath(jov::folders::GetApplicationFolder());
    const bfs::path from = bfs::absolute(toNativePath(normalizePath(source)), programFolder);
    const bfs::path to = bfs::absolute(toNativePath(normalizePath(target)), programFolder);
    if (to.has_parent_path() && !bfs::is_directory(to.parent_path(), error))
        bfs::create_directories(to.parent_path(), error);
    bfs::copy_file(from, to,
                   overwrite ? bfs::copy_options::overwrite_existing : bfs::copy_options::none, error);
    return bfs::exists(to, error);
}

CJovStringW getTempFolder()
{
    boost::system::error_code error;
    const bfs::path folder = bfs::temp_directory_path(error);
    if (error)
        return {};
    std::u16string text = fromNativePath(folder);
    if (!text.empty() && (text.back() == u'/' || text.back() == u'\\'))
        text.pop_back();
    return CJovStringW(text);
}

void findFiles(unsigned flags, const CJovStringW& folder, const char16_t* mask, std::vector<FindData>& found)
{
    found.clear();
    boost::system::error_code error;
    const bool everything = matchesEverything(mask);
    for (bfs::directory_iterator it(toNativePath(normalizePath(folder)), error), end; !error && it != end;
         it.increment(error)) {
        const std::u16string name = fromNativePath(it->path().filename());
        if (!everything && !matchesMask(name.c_str(), mask))
            continue;
        boost::system::error_code entryError;
        const bool isFolder = bfs::is_directory(it->status(entryError));
        if (!(flags & (isFolder ? findFolders : findPlainFiles)))
            continue;
        FindData data;
        data.name = CJovStringW(name);
        data.attributes = isFolder ? std::uint32_t(FindData::directory) : 0u;
        const bfs::file_status status = it->status(entryError);
        if ((status.permissions() & bfs::owner_write) == 0)
            data.attributes |= FindData::readOnly;
        if (data.attributes == 0)
            data.attributes = FindData::normal;
        const std::time_t written = bfs::last_write_time(it->path(), entryError);
        data.lastWriteTime = entryError ? 0 : std::int64_t(written);
        if (!isFolder) {
            const std::uintmax_t size = bfs::file_size(it->path(), entryError);
            data.size = entryError ? 0 : std::uint64_t(size);
        }
        found.push_back(std::move(data));
    }
}

} // namespace jov::fs
