/*
 * Looks up render resources by address and, on a miss, fetches, parses and stores them through the
 * currently registered site. One mutex guards the site, its owner and the list of resources, but
 * it is released during the fetch and the reading so that slow transfers do not block other
 * threads. The list is therefore searched a second time before a new resource is added.
 */
#include "vr2/AssetResourceCache.h"

#include "json/JsonText.h"
#include "restUtils/RestText.h"

#include <boost/make_shared.hpp>

#include <mutex>

namespace jov::cloud::vr2 {

namespace {

struct AssetCacheState
{
    std::mutex mutex;
    // Used only as an identity to compare; it is never dereferenced.
    const void* owner = nullptr;
    AssetDownloadSite site;
    std::vector<boost::shared_ptr<AssetResource>> resources;
};

AssetCacheState& AssetCache()
{
    static AssetCacheState state;
    return state;
}

// The caller must hold the cache mutex. Addresses are compared as exact text, so two spellings of
// one address count as two resources.
boost::shared_ptr<AssetResource> FindCachedAsset(AssetCacheState& cache, const std::u16string& url)
{
    for (const auto& resource : cache.resources)
        if (resource->href == url)
            return resource;
    return {};
}

} // namespace

void RegisterAssetDownloadSite(const void* owner, AssetDownloadSite site)
{
    AssetCacheState& cache = AssetCache();
    std::lock_guard lock(cache.mutex);
    cache.owner = owner;
    // The texture function is copied out before the next line moves the site away. The download
    // mutex is taken inside the cache mutex here, so code holding the download mutex must not ask
    // for this one.
    SetAssetTextureDownload(site.downloadTexture);
    cache.site = std::move(site);
}

void WithdrawAssetDownloadSite(const void* owner)
{
    AssetCacheState& cache = AssetCache();
    std::lock_guard lock(cache.mutex);
    // A late withdrawal by a former owner does nothing: if A registers, then B, a withdrawal by A
    // leaves B's site in place.
    if (cache.owner != owner)
        return;
    cache.owner = nullptr;
    cache.site = {};
    SetAssetTextureDownload({});
}

boost::shared_ptr<AssetResource> GetRenderAssetDefinition(const std::u16string& url)
{
    AssetCacheState& cache = AssetCache();
    std::function<bool(const std::string&, std::string&)> fetch;
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = FindCachedAsset(cache, url))
            return found;
        fetch = cache.site.fetchDocument;
    }
    const std::string address = ToUtf8(url);
    if (!fetch || address.rfind("https://", 0) != 0)
        return {};
    std::string body;
    // A body of exactly 67108864 bytes is still accepted; one byte more is refused.
    if (!fetch(address, body) || body.size() > MaxAssetDownloadBytes)
        return {};
    json::Document document;
    if (json::ParseJsonText(document, body).IsError())
        return {};
    auto resource = boost::make_shared<AssetResource>();
    if (!AssetResource::Read(*resource, document))
        return {};
    // The address must be set before the resource joins the list, because the lookup compares it.
    resource->href = url;
    // Declared after the resource, this lock is released first, so a duplicate that lost the race
    // deletes its texture files outside the lock.
    std::lock_guard lock(cache.mutex);
    // Another thread may have fetched the same address meanwhile: one
    // resource per address.
    if (auto found = FindCachedAsset(cache, url))
        return found;
    cache.resources.push_back(resource);
    return resource;
}

} // namespace jov::cloud::vr2
