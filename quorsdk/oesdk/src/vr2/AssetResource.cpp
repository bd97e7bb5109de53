/*
 * Turns a parsed asset document into meshes grouped by transform and fetches the texture images
 * their materials name. Reading goes through the materials first, since meshes find theirs by
 * name, and each texture is downloaded on the way with the function registered at that moment. A
 * texture file belongs to its material and is deleted by the material's destructor, so files live
 * as long as some mesh shares the material. The registered function, its mutex, the folder and the
 * file counter are process-wide and created on first use.
 */
#include "vr2/AssetResource.h"

#include "fs/jov_path.h"
#include "fs/platform_file.h"
#include "json/JsonRead.h"
#include "restUtils/RestText.h"

#include <boost/make_shared.hpp>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace jov::cloud::vr2 {

namespace {

std::mutex& AssetDownloadMutex()
{
    static std::mutex mutex;
    return mutex;
}

AssetTextureDownload& AssetDownloadFunction()
{
    static AssetTextureDownload download;
    return download;
}

// Hands out a copy taken under the lock, so a slow download runs without holding the mutex and
// keeps a valid function even when another thread replaces the registered one meanwhile.
AssetTextureDownload CurrentAssetDownload()
{
    std::lock_guard lock(AssetDownloadMutex());
    return AssetDownloadFunction();
}

// Up to four components from an array: the low eight bits of each number
// read as an integer; elements that are no number give 0.
void ReadAssetColour(const json::Value* member, std::array<std::uint8_t, 4>& colour)
{
    // An absent or non-array member leaves the colour as it was, which for a new material is all
    // zeros.
    if (!member || !member->IsArray())
        return;
    for (rapidjson::SizeType j = 0; j < member->Size() && j < colour.size(); ++j) {
        const json::Value& element = (*member)[j];
        // Numbers outside 0 to 255 wrap instead of being clamped: 300 gives 44 and -1 gives 255.
        colour[j] = element.IsNumber() ? static_cast<std::uint8_t>(static_cast<std::uint64_t>(json::NumberToInt64(element)) & 0xFF)
                                       : std::uint8_t{0};
    }
}

std::u16string AssetString(const json::Value* member)
{
    return member && member->IsString() ? std::u16string(member->GetString(), member->GetStringLength())
                                        : std::u16string();
}

// A folder of this process's own under the temporary folder, readable by
// its user only; empty when it cannot be made. Emptied folders go at exit.
class AssetTextureFolder
{
public:
    AssetTextureFolder()
    {
        jov_text::CJovStringW temp;
        jov::fs::platform_file::getTempPath(temp);
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string. m_folder is set only on success, which makes an empty string the sign of
        // failure.
        std::string pattern = ToUtf8(std::u16string(temp.GetString())) + "quorvane-textures-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
    }
    ~AssetTextureFolder()
    {
        // The error_code overload keeps a failing removal from throwing out of the destructor.
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove(std::filesystem::path(m_folder), ignored);   // only when empty
    }
    std::u16string Path() const
    {
        if (m_folder.empty())
            return {};
        const std::u16string folder(m_folder.begin(), m_folder.end());
        return folder + u"/";
    }

private:
    std::string m_folder;
};

std::u16string AssetTextureFolderPath()
{
    // The folder is made on the first call and shared by later ones; a failed attempt is not
    // repeated, so textures then stay off for the rest of the process.
    static const AssetTextureFolder folder;
    return folder.Path();
}

std::atomic<std::uint64_t>& AssetTextureCounter()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

void DownloadAssetTexture(AssetMaterial& material, const std::u16string& href)
{
    const AssetTextureDownload download = CurrentAssetDownload();
    if (!download || href.rfind(u"https://", 0) != 0)
        return;
    const std::u16string path = AssetTexturePath(href);
    const std::size_t slash = path.rfind(u'/');
    // With no private folder the path would be a bare file name, and the download would land in
    // the current directory, so nothing is fetched.
    if (slash == std::u16string::npos || AssetTextureFolderPath().empty())
        return;
    // Two textures with the same file name each keep a file of their own.
    const std::string number = std::to_string(++AssetTextureCounter()) + "-";
    // The number goes between folder and name: the first download of "wood.png" is stored as
    // "1-wood.png", the next as "2-wood.png". The atomic increment keeps numbers distinct across
    // threads.
    const std::u16string local =
        path.substr(0, slash + 1) + std::u16string(number.begin(), number.end()) + path.substr(slash + 1);
    if (download(ToUtf8(href), local)) {
        // The path is recorded only after success, so a non-empty texture means a completed
        // download that the material must delete.
        material.texture = local;
        return;
    }
    // A failed download may have left a partial file. The material does not know of it and would
    // never delete it, so it is removed here.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(local), ignored);
}

} // namespace

// Copying is disabled for this type, so two materials never try to delete one file; sharing goes
// through the shared pointer instead.
AssetMaterial::~AssetMaterial()
{
    if (texture.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(texture), ignored);
}

void SetAssetTextureDownload(AssetTextureDownload download)
{
    std::lock_guard lock(AssetDownloadMutex());
    // Downloads already under way hold their own copy and finish with the earlier function.
    AssetDownloadFunction() = std::move(download);
}

std::u16string AssetTexturePath(const std::u16string& href)
{
    // "textures/wood.png" gives "wood.png", and text without a slash is used whole. The special
    // names are checked after the cleaning, because they would denote the folder itself or its
    // parent.
    const std::size_t slash = href.rfind(u'/');
    std::u16string name = slash == std::u16string::npos ? href : href.substr(slash + 1);
    name = std::u16string(jov::fs::makeValidFileName(jov::fs::CJovStringW(name)).View());
    if (name.empty() || name == u"." || name == u"..")
        name = u"_";
    return AssetTextureFolderPath() + name;
}

bool AssetResource::Read(AssetResource& resource, const json::Value& document)
{
    // This map is the sole owner of the materials until a mesh takes one. When the function
    // returns, materials that no mesh refers to are destroyed and their texture files deleted.
    std::map<std::u16string, boost::shared_ptr<AssetMaterial>> materials;
    const json::Value* materialList = json::FindPresentMember(document, u"materials");
    if (materialList && materialList->IsObject()) {
        for (auto it = materialList->MemberBegin(); it != materialList->MemberEnd(); ++it) {
            auto material = boost::make_shared<AssetMaterial>();
            material->name.assign(it->name.GetString(), it->name.GetStringLength());
            ReadAssetColour(json::FindPresentMember(it->value, u"diffuse"), material->diffuse);
            ReadAssetColour(json::FindPresentMember(it->value, u"specular"), material->specular);
            ReadAssetColour(json::FindPresentMember(it->value, u"ambient"), material->ambient);
            const json::Value* texture = json::FindPresentMember(it->value, u"texture_href");
            if (texture && texture->IsString())
                DownloadAssetTexture(*material, AssetString(texture));
            // When a name occurs twice the later material wins; the earlier one is released here,
            // and its texture file goes with it.
            materials[material->name] = material;
        }
    }
    const json::Value* transformList = json::FindPresentMember(document, u"transforms");
    if (!transformList || !transformList->IsObject())
        return true;
    for (auto it = transformList->MemberBegin(); it != transformList->MemberEnd(); ++it) {
        // Indexing creates the transform even if it turns out to have no meshes. A name that is
        // already present gets the new meshes appended to its list.
        std::vector<AssetMesh>& meshes =
            resource.transforms[std::u16string(it->name.GetString(), it->name.GetStringLength())];
        const json::Value* shapes = json::FindPresentMember(it->value, u"shapes");
        if (!shapes || !shapes->IsArray())
            continue;
        for (const json::Value& shape : shapes->GetArray()) {
            if (AssetString(json::FindPresentMember(shape, u"type")) != u"mesh")
                continue;
            AssetMesh& mesh = meshes.emplace_back();
            const json::Value* streams = json::FindPresentMember(shape, u"streams");
            if (streams && streams->IsObject()) {
                // Each stream name is paired with the vector it fills; a stream that is absent
                // leaves its vector empty.
                for (auto [name, list] : {std::pair{u"positions", &mesh.positions}, std::pair{u"normals", &mesh.normals},
                                          std::pair{u"uvs", &mesh.uvs}})
                    if (const json::Value* stream = json::FindPresentMember(*streams, name))
                        json::GetDoubleArray(*stream, *list);
            }
            json::GetIntArray(u"triangles", mesh.triangles, shape);
            // A missing or non-string material is looked up as the empty name, and an unknown name
            // leaves the mesh without material. The mesh itself is kept either way.
            const auto material = materials.find(AssetString(json::FindPresentMember(shape, u"material")));
            if (material != materials.end())
                mesh.material = material->second;
        }
    }
    return true;
}

} // namespace jov::cloud::vr2
