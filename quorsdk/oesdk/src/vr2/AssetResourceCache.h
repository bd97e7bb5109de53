#pragma once

// The render resources of the live model, fetched by address once and kept
// for the rest of the process. Fetches go through the site that last
// received a resource configuration; before one has, nothing is fetched.

#include "vr2/AssetResource.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

// Where resource documents and their textures come from.
struct AssetDownloadSite
{
    // GETs an address; true with the body when the request succeeded.
    std::function<bool(const std::string& url, std::string& body)> fetchDocument;
    // Downloads a texture into a file.
    AssetTextureDownload downloadTexture;
};

// Makes `site` the source of resources and textures from now on, until the
// same owner withdraws it or another owner registers.
void RegisterAssetDownloadSite(const void* owner, AssetDownloadSite site);
void WithdrawAssetDownloadSite(const void* owner);

// The resource read from the document at `url`: the one kept from an
// earlier successful fetch, else fetched now (https addresses only). Empty
// when it cannot be fetched or read; a failure is not remembered.
boost::shared_ptr<AssetResource> GetRenderAssetDefinition(const std::u16string& url);

// Largest resource document or texture that is fetched.
constexpr std::uint64_t MaxAssetDownloadBytes = std::uint64_t(64) * 1024 * 1024;

} // namespace jov::cloud::vr2
