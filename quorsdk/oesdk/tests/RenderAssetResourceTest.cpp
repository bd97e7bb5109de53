// Render assets of live-model components: which resources are fetched, how
// the process keeps them, and the views' shapes.
#include "JsonTestSupport.h"

#include "vr2/AssetResourceCache.h"
#include "vr2/mfkLiveRecords.h"
#include "vr2/mfkRenderAssetsInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace oesdk_test {

using namespace jov::cloud;
using namespace jov::cloud::vr2;

namespace {

// Serves resource documents from a table and counts the fetches; withdraws
// itself at the end of the test.
class ResourceSiteScope
{
public:
    using Documents = std::map<std::string, std::string>;
    explicit ResourceSiteScope(Documents documents) : m_documents(std::move(documents))
    {
        RegisterAssetDownloadSite(this, {[this](const std::string& url, std::string& body) {
                                             std::lock_guard lock(m_mutex);
                                             ++fetches[url];
                                             const auto found = m_documents.find(url);
                                             if (found == m_documents.end())
                                                 return false;
                                             body = found->second;
                                             return true;
                                         },
                                         {}});
    }
    ~ResourceSiteScope() { WithdrawAssetDownloadSite(this); }
    ResourceSiteScope(const ResourceSiteScope&) = delete;
    ResourceSiteScope& operator=(const ResourceSiteScope&) = delete;

    void Serve(const std::string& url, const std::string& body)
    {
        std::lock_guard lock(m_mutex);
        m_documents[url] = body;
    }
    int Fetches(const std::string& url)
    {
        std::lock_guard lock(m_mutex);
        return fetches[url];
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_documents;
    std::map<std::string, int> fetches;
};

const char* const MeshDocument =
    R"({"materials": {"steel": {"diffuse": [255, 128, 0]}},)"
    R"("transforms": {"body": {"shapes": [{"type": "mesh", "triangles": [0, 1, 2], "material": "steel"}]}}})";

} // namespace

TEST(RenderAssetDefinitions, AnAddressIsFetchedOnceAfterSuccessAgainAfterFailure)
{
    ResourceSiteScope site(ResourceSiteScope::Documents{{"https://cdn.test/ok.json", MeshDocument}});
    const auto first = GetRenderAssetDefinition(u"https://cdn.test/ok.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->href, u"https://cdn.test/ok.json");
    EXPECT_EQ(GetRenderAssetDefinition(u"https://cdn.test/ok.json"), first);
    EXPECT_EQ(site.Fetches("https://cdn.test/ok.json"), 1);

    EXPECT_FALSE(GetRenderAssetDefinition(u"https://cdn.test/later.json"));
    site.Serve("https://cdn.test/later.json", "not json");
    EXPECT_FALSE(GetRenderAssetDefinition(u"https://cdn.test/later.json"));
    site.Serve("https://cdn.test/later.json", MeshDocument);
    EXPECT_TRUE(GetRenderAssetDefinition(u"https://cdn.test/later.json"));
    EXPECT_TRUE(GetRenderAssetDefinition(u"https://cdn.test/later.json"));
    EXPECT_EQ(site.Fetches("https://cdn.test/later.json"), 3);
}

TEST(RenderAssetDefinitions, OnlyHttpsIsFetchedAndOnlyWithARegisteredSite)
{
    EXPECT_FALSE(GetRenderAssetDefinition(u"https://cdn.test/unregistered.json"));
    ResourceSiteScope site(ResourceSiteScope::Documents{{"http://cdn.test/plain.json", MeshDocument}, {"file:///etc/passwd", MeshDocument}});
    EXPECT_FALSE(GetRenderAssetDefinition(u"http://cdn.test/plain.json"));
    EXPECT_FALSE(GetRenderAssetDefinition(u"file:///etc/passwd"));
    EXPECT_EQ(site.Fetches("http://cdn.test/plain.json") + site.Fetches("file:///etc/passwd"), 0);
}

TEST(RenderAssetsInterface, ViewsTakeTheExactMediaTypeAndShareResources)
{
    ResourceSiteScope site(ResourceSiteScope::Documents{{"https://cdn.test/shared.json", MeshDocument},
                            {"https://cdn.test/other-type.json", MeshDocument}});
    const auto document = ParseJsonOrFail(R"({"name": "render_assets", "oem": "oem", "assets": [
        {"view": "3d", "resource": [
            {"mime_type": "model/vnd.veyra.mfk+json; charset=utf-8", "href": "https://cdn.test/other-type.json"},
            {"mime_type": "MODEL/VND.VEYRA.MFK+JSON", "href": "https://cdn.test/other-type.json"},
            {"mime_type": "model/vnd.veyra.mfk+json", "href": "https://cdn.test/shared.json"}],
         "shapes": [{"id": "s1", "kind": "box"}]},
        {"view": "plan", "resource": [{"mime_type": "model/vnd.veyra.mfk+json", "href": "https://cdn.test/shared.json"}]},
        {"resource": [{"mime_type": "model/vnd.veyra.mfk+json", "href": "https://cdn.test/nameless.json"}],
         "shapes": [{"id": "lost"}]},
        {"view": "missing", "resource": [{"mime_type": "model/vnd.veyra.mfk+json", "href": "https://cdn.test/gone.json"}]}
    ]})");
    mfkRenderAssetsInterface assets;
    EXPECT_TRUE(assets.Read(document));
    EXPECT_EQ(site.Fetches("https://cdn.test/other-type.json"), 0);
    EXPECT_EQ(site.Fetches("https://cdn.test/nameless.json"), 0);
    ASSERT_EQ(assets.assets.size(), 3u);
    const auto& view = assets.assets.at(u"3d");
    ASSERT_TRUE(view.resource);
    EXPECT_EQ(view.resource, assets.assets.at(u"plan").resource);
    EXPECT_FALSE(assets.assets.at(u"missing").resource);
    ASSERT_EQ(view.shapes.size(), 1u);
    EXPECT_EQ(assets.GetValue(u"s1", u"kind")->GetString(), std::u16string(u"box"));
    EXPECT_EQ(assets.GetValue(u"lost", u"id"), nullptr);
    const auto& mesh = view.resource->transforms.at(u"body").at(0);
    EXPECT_EQ(mesh.triangles, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(mesh.positions.empty());
    ASSERT_TRUE(mesh.material);
    EXPECT_EQ(mesh.material->diffuse, (std::array<std::uint8_t, 4>{255, 128, 0, 0}));
}

} // namespace oesdk_test
