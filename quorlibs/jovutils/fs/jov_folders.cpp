#include "jov_folders.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace jov::folders {

namespace {

std::atomic<bool> g_ready{false};

// The set being built on this thread. Building it reads "jov_dir.ini"; a
// failed check there opens the SDK log, which asks for the user folder. That
// request must see the folders worked out so far: waiting for the
// function-local static would wait for itself.
thread_local ApplicationFileNameBuilder* t_underConstruction = nullptr;

std::mutex g_sourcesMutex;
std::optional<FolderSources> g_sources;

FolderSources processSources()
{
    std::lock_guard lock(g_sourcesMutex);
    return g_sources ? *g_sources : FolderSources::FromSystem();
}

} // namespace

ApplicationFileNameBuilder& GetFolderOpts()
{
    if (ApplicationFileNameBuilder* building = t_underConstruction)
        return *building;
    static ApplicationFileNameBuilder instance(processSources(), &t_underConstruction);
    g_ready.store(true);
    return instance;
}

bool IsFolderOptsReady()
{
    return g_ready.load();
}

CJovStringW GetApplicationPath()
{
    return GetFolderOpts().GetApplicationPath();
}

CJovStringW GetApplicationFolder()
{
    return GetFolderOpts().GetApplicationFolder();
}

CJovStringW GetUserFolder()
{
    return GetFolderOpts().GetUserFolder();
}

void SetFolderSources(const FolderSources& sources)
{
    std::lock_guard lock(g_sourcesMutex);
    g_sources = sources;
}

} // namespace jov::folders
