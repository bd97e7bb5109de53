#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Only their addresses are used; the records never look inside.
DexCustomLineStyle* FakeLineStyle(int n) { return reinterpret_cast<DexCustomLineStyle*>(std::uintptr_t(0x1000 * n)); }
DexCustomPointSymbol* FakeSymbol(int n) { return reinterpret_cast<DexCustomPointSymbol*>(std::uintptr_t(0x1000 * n)); }
DexTexture* FakeTexture(int n) { return reinterpret_cast<DexTexture*>(std::uintptr_t(0x1000 * n)); }

std::unique_ptr<IDexDrawProperties> MakeKind(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<DexDrawPointProperties>();
    case 1:
        return std::make_unique<DexDrawLineProperties>();
    default:
        return std::make_unique<DexDrawAreaProperties>();
    }
}

TEST(DrawPropertiesTest, ColourSourcesOfEveryKind)
{
    const char16_t* names[] = {u"Point", u"Line", u"Area"};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        auto props = MakeKind(kind);
        EXPECT_EQ(props->GetKind(), kind);
        EXPECT_EQ(props->GetKindName(), CJovStringW(names[kind]));

        DexColor color = 77;
        EXPECT_FALSE(props->GetColor(color));
        EXPECT_EQ(color, 77u); // untouched
        EXPECT_FALSE(props->HasExplicitStyle());
        EXPECT_FALSE(props->IsColorByLayer());
        EXPECT_FALSE(props->IsColorByBlock());

        props->SetColor(0x00ff8040);
        EXPECT_TRUE(props->GetColor(color));
        EXPECT_EQ(color, 0x00ff8040u);
        EXPECT_TRUE(props->HasExplicitStyle());

        props->SetColorByLayer();
        EXPECT_FALSE(props->GetColor(color));
        EXPECT_TRUE(props->IsColorByLayer());
        EXPECT_FALSE(props->HasExplicitStyle());

        props->SetColorByBlock();
        EXPECT_TRUE(props->IsColorByBlock());
        EXPECT_FALSE(props->IsColorByLayer());

        // The stored colour survives the by-layer and by-block detours and is
        // what a copy takes once it is explicit again.
        auto copy = MakeKind(kind);
        copy->CopyFrom(*props, nullptr);
        EXPECT_TRUE(copy->IsColorByBlock());
        props->SetColor(0x00ff8040);
        props->SetOption(true);
        auto clone = props->Clone(nullptr);
        EXPECT_EQ(clone->GetKind(), kind);
        EXPECT_TRUE(clone->GetColor(color));
        EXPECT_EQ(color, 0x00ff8040u);
        EXPECT_TRUE(clone->GetOption());
    }
}

TEST(DrawPropertiesTest, AllByBlockMovesOnlyWhatHasAByBlockForm)
{
    DexDrawPointProperties point;
    point.SetMarkStyle(7);
    point.SetAllByBlock();
    DexMarkStyle mark = -1;
    EXPECT_TRUE(point.IsColorByBlock());
    EXPECT_TRUE(point.GetMarkStyle(mark));
    EXPECT_EQ(mark, 7);

    DexDrawAreaProperties area;
    area.SetFillStyle(3);
    area.SetFillTransparency(40);
    area.SetAllByBlock();
    EXPECT_TRUE(area.IsColorByBlock());
    EXPECT_TRUE(area.HasExplicitStyle());

    DexDrawLineProperties line;
    line.SetDashStyle(2);
    line.SetWidth(5);
    line.SetAllByBlock();
    EXPECT_TRUE(line.IsColorByBlock());
    EXPECT_TRUE(line.IsDashStyleByBlock());
    EXPECT_TRUE(line.IsWidthByBlock());
    EXPECT_FALSE(line.HasExplicitStyle());

    line.SetAllByLayer();
    EXPECT_TRUE(line.IsColorByLayer() && line.IsDashStyleByLayer() && line.IsWidthByLayer());
    point.SetAllByLayer();
    EXPECT_TRUE(point.IsColorByLayer() && point.IsMarkStyleByLayer() && point.IsCustomSymbolsByLayer());
    area.SetAllByLayer();
    EXPECT_TRUE(area.IsColorByLayer() && area.IsFillStyleByLayer() && area.IsFillTransparencyByLayer());
    EXPECT_FALSE(area.HasExplicitStyle());
}

TEST(DrawPropertiesTest, LineWidths)
{
    DexDrawLineProperties line;
    std::uint8_t width = 0;
    EXPECT_FALSE(line.GetWidth(width)); // holds 1, but not set

    const struct {
        int given;
        int kept;
    } cases[] = {{0, 1}, {1, 1}, {100, 100}, {101, 1}, {255, 1}};
    for (const auto& c : cases) {
        line.SetWidth(std::uint8_t(c.given));
        ASSERT_TRUE(line.GetWidth(width)) << c.given;
        EXPECT_EQ(width, c.kept) << c.given;
    }

    double mm = -1;
    line.SetWidthInMm(0);
    EXPECT_FALSE(line.GetWidthInMm(mm));
    EXPECT_TRUE(line.GetWidth(width)); // the source is explicit all the same
    line.SetWidthInMm(0.35);
    EXPECT_TRUE(line.GetWidthInMm(mm));
    EXPECT_EQ(mm, 0.35);
    line.SetWidthByLayer();
    EXPECT_FALSE(line.GetWidthInMm(mm));
}

TEST(DrawPropertiesTest, CopyOfPointSymbolsAppends)
{
    DexDrawPointProperties target;
    target.SetCustomSymbolInfo(DexCustomSymbolInfo(FakeSymbol(1), 0));
    target.SetCustomSymbolInfo(DexCustomSymbolInfo(FakeSymbol(2), 0));

    DexDrawPointProperties source;
    for (int i = 3; i <= 5; ++i) {
        DexCustomSymbolInfo info(FakeSymbol(i), 0);
        info.SetRotation(10.0 * i);
        info.SetScale(i, 2.0 * i);
        source.SetCustomSymbolInfo(info);
    }
    DexCustomSymbolInfo byLayer; // no symbol, taken from the layer
    EXPECT_EQ(byLayer.GetDefinedBy(), 2);
    source.SetCustomSymbolInfo(byLayer);
    source.SetMarkStyle(12);

    target.CopyFrom(source, nullptr);
    ASSERT_EQ(target.GetCustomSymbolCount(), 6);
    EXPECT_EQ(target.GetCustomSymbol(0)->GetSymbol(), FakeSymbol(1));
    EXPECT_EQ(target.GetCustomSymbol(2)->GetSymbol(), FakeSymbol(3));
    EXPECT_EQ(target.GetCustomSymbol(4)->GetScaleY(), 10.0);
    EXPECT_EQ(target.GetCustomSymbol(4)->GetRotation(), 50.0);
    EXPECT_EQ(target.GetCustomSymbol(5)->GetSymbol(), nullptr);
    EXPECT_EQ(target.GetCustomSymbol(5)->GetDefinedBy(), 2);
    EXPECT_EQ(target.GetCustomSymbol(6), nullptr);
    EXPECT_EQ(target.GetCustomSymbol(-1), nullptr);
    DexMarkStyle mark = 0;
    EXPECT_TRUE(target.GetMarkStyle(mark));
    EXPECT_EQ(mark, 12);
}

TEST(DrawPropertiesTest, CopyTakesTheOthersSourcesButKeepsUnsetValues)
{
    DexDrawLineProperties target;
    target.SetColor(5);
    target.SetDashStyle(3);
    target.SetCustomLineStyle(FakeLineStyle(1));

    DexDrawLineProperties source; // nothing set, no custom style
    source.SetCustomLineStyleScale(2.5);
    source.SetDashStyleByLayer();
    target.CopyFrom(source, nullptr);

    DexColor color = 0;
    EXPECT_FALSE(target.GetColor(color)); // source undefined now
    EXPECT_TRUE(target.IsDashStyleByLayer());
    EXPECT_EQ(target.GetCustomLineStyle(), FakeLineStyle(1));
    EXPECT_EQ(target.GetCustomLineStyleScale(), 2.5);
}

TEST(DrawPropertiesTest, CloneWithoutClonerSharesReferencedStyles)
{
    DexDrawLineProperties line;
    line.SetCustomLineStyle(FakeLineStyle(4));
    line.SetWidth(7);
    line.SetWidthInMm(0.5);
    auto lineClone = line.Clone(nullptr);
    auto* lineCopy = dynamic_cast<DexDrawLineProperties*>(lineClone.get());
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_EQ(lineCopy->GetCustomLineStyle(), FakeLineStyle(4));
    double mm = 0;
    std::uint8_t width = 0;
    EXPECT_TRUE(lineCopy->GetWidthInMm(mm));
    EXPECT_EQ(mm, 0.5);
    EXPECT_TRUE(lineCopy->GetWidth(width));
    EXPECT_EQ(width, 7);

    DexDrawPointProperties point;
    point.SetCustomSymbolInfo(DexCustomSymbolInfo(FakeSymbol(6), 0));
    auto pointClone = point.Clone(nullptr);
    auto* pointCopy = dynamic_cast<DexDrawPointProperties*>(pointClone.get());
    ASSERT_NE(pointCopy, nullptr);
    ASSERT_EQ(pointCopy->GetCustomSymbolCount(), 1);
    EXPECT_EQ(pointCopy->GetCustomSymbol(0)->GetSymbol(), FakeSymbol(6));

    DexDrawAreaProperties area;
    area.SetTexture(FakeTexture(8));
    area.SetCustomFillScale(3);
    area.SetCustomFillRotation(45);
    DexStation origin(2, 5);
    origin.X = 10;
    origin.Y = 20;
    area.SetCustomFillOrigin(origin);
    area.SetFillTransparency(-5);
    auto areaClone = area.Clone(nullptr);
    auto* areaCopy = dynamic_cast<DexDrawAreaProperties*>(areaClone.get());
    ASSERT_NE(areaCopy, nullptr);
    EXPECT_EQ(areaCopy->GetTexture(), FakeTexture(8));
    EXPECT_EQ(areaCopy->GetCustomFillScale(), 3.0);
    EXPECT_EQ(areaCopy->GetCustomFillRotation(), 45.0);
    DexStation copied(0, 0);
    areaCopy->GetCustomFillOrigin(copied);
    EXPECT_EQ(copied.X, 10.0);
    EXPECT_EQ(copied.Y, 20.0);
    std::int16_t transparency = 0;
    EXPECT_TRUE(areaCopy->GetFillTransparency(transparency));
    EXPECT_EQ(transparency, -5);
}

TEST(DrawPropertiesTest, IndividualSymbolWithoutSymbolIsReported)
{
    const int before = CountLogLines("DBGCHK");
    DexCustomSymbolInfo info(nullptr, 0);
    EXPECT_EQ(info.GetDefinedBy(), 0); // kept all the same
    DexCustomSymbolInfo fromCode(nullptr, 1);
    if (before >= 0)
        EXPECT_EQ(CountLogLines("DBGCHK"), before + 1);
}

TEST(DrawPropertiesTest, CopyAcrossKindsChangesNothing)
{
    DexDrawLineProperties line;
    line.SetColor(9);
    DexDrawPointProperties point;
    point.CopyFrom(line, nullptr);
    DexColor color = 0;
    EXPECT_FALSE(point.GetColor(color));
}

// --- layers ---------------------------------------------------------------

// Line properties that say when they are destroyed.
class WatchedLine : public DexDrawLineProperties {
public:
    explicit WatchedLine(bool& destroyed) : m_destroyed(destroyed) {}
    ~WatchedLine() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

TEST(LayerTest, NewLayer)
{
    DexLayer layer;
    EXPECT_TRUE(layer.IsActive());
    EXPECT_TRUE(layer.IsPlot());
    for (int kind = -1; kind <= 3; ++kind)
        EXPECT_EQ(layer.GetDrawProperties(kind), nullptr) << kind;
    double proximity = -1;
    int surfaceMode = -1;
    EXPECT_EQ(layer.GetAvoidance(proximity, surfaceMode), 0);
    EXPECT_EQ(proximity, 0.0);
    EXPECT_EQ(surfaceMode, 0);

    layer.SetAvoidance(2, 4, 1.5);
    EXPECT_EQ(layer.GetAvoidance(proximity, surfaceMode), 2);
    EXPECT_EQ(proximity, 1.5);
    EXPECT_EQ(surfaceMode, 4);
}

TEST(LayerTest, SettingDrawPropertiesReplacesAndFrees)
{
    DexLayer layer;
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    EXPECT_EQ(layer.SetDrawProperties(1, std::make_unique<WatchedLine>(firstDestroyed)), nullptr);
    EXPECT_EQ(layer.SetDrawProperties(1, std::make_unique<WatchedLine>(secondDestroyed)), nullptr);
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    EXPECT_EQ(layer.GetDrawProperties(1)->GetKind(), 1);

    // A kind outside the three hands the record back.
    bool refusedDestroyed = false;
    auto refused = layer.SetDrawProperties(3, std::make_unique<WatchedLine>(refusedDestroyed));
    EXPECT_NE(refused, nullptr);
    EXPECT_FALSE(refusedDestroyed);
    EXPECT_EQ(layer.GetDrawProperties(3), nullptr);
}

TEST(LayerTest, CopyClonesPropertiesAndDropsMissingKinds)
{
    DexLayer source;
    source.SetName(u"Roads");
    source.SetId(u"L1");
    source.SetActive(false);
    source.SetNotes(u"kerbs");
    source.SetAvoidance(1, 3, 0.25);
    auto line = std::make_unique<DexDrawLineProperties>();
    line->SetColor(0x123456);
    source.SetDrawProperties(1, std::move(line));

    DexLayer target;
    target.SetDrawProperties(2, std::make_unique<DexDrawAreaProperties>());
    target.CopyFrom(source, nullptr);

    EXPECT_EQ(target.GetName(), CJovStringW(u"Roads"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"L1"));
    EXPECT_FALSE(target.IsActive());
    EXPECT_TRUE(target.IsPlot());
    EXPECT_EQ(target.GetNotes(), CJovStringW(u"kerbs"));
    double proximity = 0;
    int surfaceMode = 0;
    EXPECT_EQ(target.GetAvoidance(proximity, surfaceMode), 1);
    EXPECT_EQ(surfaceMode, 3);
    EXPECT_EQ(proximity, 0.25);

    EXPECT_EQ(target.GetDrawProperties(2), nullptr);
    ASSERT_NE(target.GetDrawProperties(1), nullptr);
    EXPECT_NE(target.GetDrawProperties(1), source.GetDrawProperties(1));
    DexColor color = 0;
    EXPECT_TRUE(target.GetDrawProperties(1)->GetColor(color));
    EXPECT_EQ(color, 0x123456u);
}

TEST(DrawDictionaryTest, DefaultLayer)
{
    DexDrawDictionary dictionary;
    EXPECT_EQ(dictionary.GetDefaultLayer(), nullptr);
    EXPECT_FALSE(dictionary.SetDefaultLayer(0));
    EXPECT_FALSE(dictionary.SetDefaultLayer(-1));

    auto first = std::make_unique<DexLayer>();
    DexLayer* firstLayer = first.get();
    first->SetName(u"0");
    dictionary.AddLayer(std::move(first));
    EXPECT_EQ(dictionary.GetDefaultLayer(), nullptr); // adding does not choose one
    EXPECT_TRUE(dictionary.SetDefaultLayer(0));
    EXPECT_EQ(dictionary.GetDefaultLayer(), firstLayer);
    EXPECT_FALSE(dictionary.SetDefaultLayer(1));
    EXPECT_EQ(dictionary.GetDefaultLayer(), firstLayer);

    auto twin = std::make_unique<DexLayer>();
    twin->SetName(u"0");
    DexLayer* twinLayer = twin.get();
    dictionary.AddLayer(std::move(twin));
    ASSERT_EQ(dictionary.GetLayerCount(), 2);
    EXPECT_EQ(dictionary.GetLayer(0), firstLayer);
    EXPECT_EQ(dictionary.GetLayer(1), twinLayer);
    EXPECT_EQ(dictionary.GetLayer(2), nullptr);
    EXPECT_EQ(dictionary.GetLayer(-1), nullptr);
}

} // namespace
