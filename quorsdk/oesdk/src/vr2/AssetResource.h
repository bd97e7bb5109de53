#pragma once

// Render resources of the live model: documents that describe meshes grouped
// by transform, with materials and texture images. The reader fills a
// resource from a parsed document; texture images are downloaded into the
// process's own folder under the temporary folder through the download
// function that the live model registers (https addresses only, each into a
// file of its own), and deleted again with the last material that uses them.

#include "json/JsonTypes.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

struct AssetMaterial
{
    std::u16string name;                  // the member name under "materials"
    std::array<std::uint8_t, 4> diffuse{};   // components not given stay 0
    std::array<std::uint8_t, 4> specular{};
    std::array<std::uint8_t, 4> ambient{};
    std::u16string texture;               // the downloaded image, empty when there is none

    AssetMaterial() = default;
    AssetMaterial(const AssetMaterial&) = delete;
    AssetMaterial& operator=(const AssetMaterial&) = delete;
    // Deletes the texture file; a file that cannot be deleted is left.
    ~AssetMaterial();
};

struct AssetMesh
{
    std::vector<double> positions;
    std::vector<double> normals;
    std::vector<double> uvs;
    std::vector<std::int32_t> triangles;
    boost::shared_ptr<AssetMaterial> material;   // empty when the mesh names no known material
};

struct AssetResource
{
    std::map<std::u16string, std::vector<AssetMesh>> transforms;
    std::u16string href;   // the address the document came from, set by whoever fetched it

    // Adds the document's materials and meshes to `resource`; always true.
    // Values of the wrong kind count as absent.
    static bool Read(AssetResource& resource, const json::Value& document);
};

// Downloads `href` to the file `localPath`, overwriting it; true on success.
using AssetTextureDownload = std::function<bool(const std::string& href, const std::u16string& localPath)>;

// The download used for texture images from now on; an empty function (the
// start) leaves every texture empty. Safe to call from any thread.
void SetAssetTextureDownload(AssetTextureDownload download);

// The file in the process's texture folder (under the temporary folder,
// private to the user) that names the texture at `href`: the text after the
// last "/", with characters that no file name may hold replaced by "_"; a
// name of nothing, "." or ".." becomes "_". A download puts a number of its
// own before the name, so that equal names never share a file.
std::u16string AssetTexturePath(const std::u16string& href);

} // namespace jov::cloud::vr2
