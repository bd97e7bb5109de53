// Render resource documents: materials with colours and downloaded
// textures, meshes grouped by transform.
#include "JsonTestSupport.h"

#include "vr2/AssetResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

// Registers a download that writes the address into the local file, and
// removes it again at the end of the test.
class AssetDownloadScope
{
public:
    AssetDownloadScope()
    {
        // The function keeps `this`, so the destructor has to unregister it before `hrefs` goes
        // away.
        SetAssetTextureDownload([this](const std::string& href, const std::u16string& local) {
            // Noted before the outcome is decided, so failed downloads are listed too.
            hrefs.push_back(href);
            if (href.find("missing") != std::string::npos)
                return false;
            // With the address as its content, a file tells which download wrote it.
            std::ofstream(std::filesystem::path(local)) << href;
            return true;
        });
    }
    ~AssetDownloadScope() { SetAssetTextureDownload({}); }
    AssetDownloadScope(const AssetDownloadScope&) = delete;
    AssetDownloadScope& operator=(const AssetDownloadScope&) = delete;

    std::vector<std::string> hrefs;
};

// A failed read is reported, but the resource is still returned and the calling test goes on with
// it.
AssetResource ReadAssetForTest(const std::string& text)
{
    AssetResource resource;
    const auto document = ParseJsonOrFail(text);
    EXPECT_TRUE(AssetResource::Read(resource, document));
    return resource;
}

} // namespace

TEST(AssetResourceReading, MeshesTakeTheirStreamsTrianglesAndMaterial)
{
    const AssetResource resource = ReadAssetForTest(R"({
        "materials": {"steel": {"diffuse": [255, 128, 0], "specular": [1, 2, 3, 4, 5], "ambient": [300, 2.9, "x"]},
                      "steel": {"diffuse": [9]}},
        "transforms": {
            "body": {"shapes": [
                {"type": "mesh", "streams": {"positions": [0, 1.5, 2], "normals": [0, 0, 1], "uvs": [0.5, "u"]},
                 "triangles": [0, 1, 2.7], "material": "steel"},
                {"type": "line", "triangles": [1]},
                {"type": "mesh", "triangles": [3], "material": "glass"},
                {"type": "mesh", "material": 7}]},
            "empty": {"shapes": {}},
            "body": {"shapes": [{"type": "mesh"}]}}})");

    // The text names three transforms, but "body" comes twice and shares one entry; "empty" keeps
    // its entry although its shapes are no list.
    ASSERT_EQ(resource.transforms.size(), 2u);
    const std::vector<AssetMesh>& body = resource.transforms.at(u"body");
    // Three meshes come from the first "body", where the "line" shape is passed over, and one from
    // the second.
    ASSERT_EQ(body.size(), 4u);   // a repeated transform adds to the same list
    EXPECT_EQ(body[0].positions, (std::vector<double>{0, 1.5, 2}));
    EXPECT_EQ(body[0].normals, (std::vector<double>{0, 0, 1}));
    // The text "u" reads as 0 instead of being dropped, so the numbers after such an element would
    // keep their positions.
    EXPECT_EQ(body[0].uvs, (std::vector<double>{0.5, 0}));
    // Indices are cut to whole numbers, not rounded: 2.7 gives 2.
    EXPECT_EQ(body[0].triangles, (std::vector<std::int32_t>{0, 1, 2}));
    ASSERT_TRUE(body[0].material);
    // The later material of the same name replaced the earlier one.
    EXPECT_EQ(body[0].material->diffuse, (std::array<std::uint8_t, 4>{9, 0, 0, 0}));
    EXPECT_TRUE(body[1].positions.empty());   // no streams
    EXPECT_EQ(body[1].triangles, (std::vector<std::int32_t>{3}));
    EXPECT_FALSE(body[1].material);   // not among the materials
    // A material reference that is a number names nothing, so the mesh stays but has no material.
    EXPECT_FALSE(body[2].material);
    EXPECT_TRUE(resource.transforms.at(u"empty").empty());
}

TEST(AssetResourceReading, ColoursTakeTheLowBitsOfTheFirstFourNumbers)
{
    const AssetResource resource = ReadAssetForTest(R"({
        "materials": {"m": {"diffuse": [255, 128, 0], "specular": [1, 2, 3, 4, 5], "ambient": [300, 2.9, "x"]}},
        "transforms": {"t": {"shapes": [{"type": "mesh", "material": "m"}]}}})");
    const auto& material = *resource.transforms.at(u"t").at(0).material;
    EXPECT_EQ(material.name, u"m");
    EXPECT_EQ(material.diffuse, (std::array<std::uint8_t, 4>{255, 128, 0, 0}));
    // The fifth number is ignored.
    EXPECT_EQ(material.specular, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    // 300 is 256 + 44, so its low byte is 44; 2.9 is cut to 2, the text counts as 0, and the
    // missing fourth number is 0 as well.
    EXPECT_EQ(material.ambient, (std::array<std::uint8_t, 4>{44, 2, 0, 0}));
    EXPECT_TRUE(material.texture.empty());
}

// The reader still answers true for these documents, as ReadAssetForTest expects it; the wrong
// shape shows only in what is left out. A transform may appear by name as long as it holds no
// meshes.
TEST(AssetResourceReading, DocumentsOfTheWrongShapeGiveAnEmptyResource)
{
    for (const char* text : {R"([])", R"({"materials": [], "transforms": []})", R"({"transforms": {"t": 5}})"}) {
        const AssetResource resource = ReadAssetForTest(text);
        for (const auto& [name, meshes] : resource.transforms)
            EXPECT_TRUE(meshes.empty()) << text;
    }
}

// Relies on no download being registered at this point, which is why AssetDownloadScope clears its
// own when it ends.
TEST(AssetResourceTextures, NoDownloadRegisteredLeavesTheTextureEmpty)
{
    const AssetResource resource = ReadAssetForTest(
        R"({"materials": {"m": {"texture_href": "https://cdn.test/a/wood.png"}},)"
        R"("transforms": {"t": {"shapes": [{"type": "mesh", "material": "m"}]}}})");
    EXPECT_TRUE(resource.transforms.at(u"t").at(0).material->texture.empty());
}

TEST(AssetResourceTextures, TexturesLiveInTheTemporaryFolderAsLongAsTheirMaterial)
{
    AssetDownloadScope downloads;
    std::u16string texture;
    {
        // The inner block ends the life of the resource, and with it that of the materials, before
        // the checks at the end of the test.
        const AssetResource resource = ReadAssetForTest(
            R"({"materials": {"m": {"texture_href": "https://cdn.test/a/wood.png"},)"
            R"("n": {"texture_href": "https://cdn.test/missing.png"}},)"
            R"("transforms": {"t": {"shapes": [{"type": "mesh", "material": "m"}, {"type": "mesh", "material": "n"}]}}})");
        // The path is copied out because the material that holds it is gone after the block.
        texture = resource.transforms.at(u"t").at(0).material->texture;
        // A file of its own beside the name rule's file, in the private folder.
        const std::u16string named = AssetTexturePath(u"wood.png");
        const std::size_t slash = named.rfind(u'/');
        // Both sides are compared up to and including the last slash, so only the folder has to
        // agree.
        EXPECT_EQ(texture.substr(0, slash + 1), named.substr(0, slash + 1));
        // The nine characters of "-wood.png" end the name; what stands before them sets the file
        // apart from others with the same ending.
        EXPECT_EQ(texture.substr(texture.size() - 9), u"-wood.png");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(texture)));
        EXPECT_TRUE(resource.transforms.at(u"t").at(1).material->texture.empty());   // the download failed
    }
    // Each address is asked for once, in the order of the materials, the failing one included.
    EXPECT_EQ(downloads.hrefs, (std::vector<std::string>{"https://cdn.test/a/wood.png", "https://cdn.test/missing.png"}));
    // The file has gone with the material that owned it; nothing in the test deletes it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(texture)));
}

TEST(AssetResourceTextures, TheFileNameStaysInsideTheTemporaryFolder)
{
    const std::u16string folder = AssetTexturePath(u"x");
    // Dropping the one character of "x" leaves the folder with its closing slash, ready to have a
    // name put after it.
    const std::u16string base = folder.substr(0, folder.size() - 1);
    struct NameCase
    {
        std::u16string href;
        std::u16string name;
    };
    // What follows the last slash becomes the name. An empty name, "." and ".." would point at a
    // folder, so they turn into "_"; a backslash, colon or question mark inside a name is replaced
    // one for one, as "a\b:c?.png" shows.
    const NameCase cases[] = {
        {u"plain.png", u"plain.png"},   {u"https://h/a/b.jpg", u"b.jpg"}, {u"https://h/a/..", u"_"},
        {u"https://h/a/", u"_"},        {u".", u"_"},                     {u"a\\b:c?.png", u"a_b_c_.png"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(AssetTexturePath(c.href), base + c.name) << std::string(c.href.begin(), c.href.end());
}

// The first two addresses end in the same file name on different hosts; the third differs in its
// scheme, which is plain http.
TEST(AssetResourceTextures, EqualFileNamesKeepFilesOfTheirOwnInAPrivateFolder)
{
    AssetDownloadScope downloads;
    const AssetResource resource = ReadAssetForTest(
        R"({"materials": {"a": {"texture_href": "https://one.test/x/wood.png"},)"
        R"("b": {"texture_href": "https://two.test/y/wood.png"},)"
        R"("c": {"texture_href": "http://plain.test/wood.png"}},)"
        R"("transforms": {"t": {"shapes": [{"type": "mesh", "material": "a"}, {"type": "mesh", "material": "b"},)"
        R"({"type": "mesh", "material": "c"}]}}})");
    const auto& meshes = resource.transforms.at(u"t");
    const std::filesystem::path first(meshes.at(0).material->texture);
    const std::filesystem::path second(meshes.at(1).material->texture);
    EXPECT_NE(first, second);
    // The content is the address the download was given, so reading it back shows whose file this
    // is.
    std::ifstream firstFile(first);
    std::string firstText;
    firstFile >> firstText;
    EXPECT_EQ(firstText, "https://one.test/x/wood.png");   // not overwritten by the second
    EXPECT_TRUE(meshes.at(2).material->texture.empty());    // only https is fetched
    // The http address never reached the download function, so its empty texture is not the result
    // of a failed download.
    EXPECT_EQ(downloads.hrefs.size(), 2u);
    // Neither the group nor others may have any permission on the folder that holds the textures.
    const auto permissions = std::filesystem::status(first.parent_path()).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The files sit in a folder below or beside the shared temporary directory, not directly in
    // it.
    EXPECT_NE(first.parent_path(), std::filesystem::temp_directory_path());
}

} // namespace oesdk_test
