#include "shell_folders.h"

#include "jovsys/jov_platform.h"

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

#include <cstdlib>
#include <fstream>
#include <string>

namespace jov::folders {

namespace {

using jov_text::CJovStringW;

#ifndef _WIN32

CJovStringW fromUtf8(const std::string& text)
{
    return CJovStringW(text.c_str(), jov::text_traits::cpUtf8);
}

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::string home()
{
    return variable("HOME").value_or(std::string());
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder.
std::optional<std::string> xdgFolder(const char* name, const char* belowHome)
{
    if (const auto value = variable(name); value && value->front() == '/')
        return value;
    if (home().empty())
        return std::nullopt;
    return home() + belowHome;
}

// The documents folder from the user's XDG folder list, "$HOME/Documents"
// when the list does not name one.
std::string xdgDocuments()
{
    const std::string fallback = home().empty() ? std::string() : home() + "/Documents";
    const auto config = xdgFolder("XDG_CONFIG_HOME", "/.config");
    if (!config)
        return fallback;
    std::ifstream list(*config + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(list, line);) {
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home() + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return fallback;
}

#endif

} // namespace

#ifdef _WIN32

namespace {

CJovStringW shellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)))
        return {};
    return CJovStringW(reinterpret_cast<const char16_t*>(path));
}

std::optional<CJovStringW> wideVariable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return CJovStringW(reinterpret_cast<const char16_t*>(value));
}

} // namespace

FolderSources FolderSources::FromSystem()
{
    FolderSources sources;
    sources.modulePath = jov::sys::getProgramPath();
    sources.roamingAppData = shellFolder(CSIDL_APPDATA);
    sources.commonAppData = shellFolder(CSIDL_COMMON_APPDATA);
    sources.documents = shellFolder(CSIDL_PERSONAL);
    sources.commonProgramFiles =
        wideVariable(L"COMMONPROGRAMFILES").value_or(CJovStringW(u"c:/program files/common files"));
    sources.localAppData = wideVariable(L"LOCALAPPDATA");
    return sources;
}

#else

FolderSources FolderSources::FromSystem()
{
    FolderSources sources;
    sources.modulePath = jov::sys::getProgramPath();
    sources.roamingAppData = fromUtf8(xdgFolder("XDG_CONFIG_HOME", "/.config").value_or(std::string()));
    sources.commonAppData = CJovStringW(u"/usr/share");
    sources.documents = fromUtf8(xdgDocuments());
    sources.commonProgramFiles = CJovStringW(u"/usr/lib");
    if (const auto local = xdgFolder("XDG_DATA_HOME", "/.local/share"))
        sources.localAppData = fromUtf8(*local);
    return sources;
}

#endif

} // namespace jov::folders
