#include "OstrelKeepingReader.h"

#include "ieObjects/IEDrawProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelKeepingReader;
using test::Utf8;
using test::Wide;

TEST(OstrelLayersReadTest, LayerFields)
{
    using Check = std::function<void(const DexLayer&)>;
    const struct {
        const char* what;
        const char* content;
        Check check;
        std::vector<std::string> messages;
    } cases[] = {
        {"only a name", "",
         [](const DexLayer& layer) {
             EXPECT_TRUE(layer.IsActive());
             EXPECT_TRUE(layer.IsPlot());
             for (int kind = 0; kind < 3; ++kind) {
                 EXPECT_EQ(layer.GetDrawProperties(kind), nullptr);
             }
             double proximity = 1;
             int surfaceMode = 1;
             EXPECT_EQ(layer.GetAvoidance(proximity, surfaceMode), 0);
             EXPECT_EQ(surfaceMode, 0);
             EXPECT_DOUBLE_EQ(proximity, 0.0);
         },
         {}},
        {"Active True counts as false", "<jov:Active>True</jov:Active><jov:Plot>false</jov:Plot>",
         [](const DexLayer& layer) {
             EXPECT_FALSE(layer.IsActive());
             EXPECT_FALSE(layer.IsPlot());
         },
         {}},
        {"avoidance words", "<jov:AvoidanceMode>2D</jov:AvoidanceMode><jov:SurfaceAvoidanceMode>below</jov:SurfaceAvoidanceMode>"
                            "<jov:AvoidanceProximity>1.5</jov:AvoidanceProximity><jov:Notes>n</jov:Notes>",
         [](const DexLayer& layer) {
             double proximity = 0;
             int surfaceMode = 0;
             EXPECT_EQ(layer.GetAvoidance(proximity, surfaceMode), 0);
             EXPECT_EQ(surfaceMode, 2);
             EXPECT_DOUBLE_EQ(proximity, 1.5);
             EXPECT_EQ(Utf8(layer.GetNotes()), "n");
         },
         {"Unknown avoidance mode string (2D)"}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        EXPECT_EQ(read.Read(std::string("<jov:Layers><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name>") + entry.content +
                            "</jov:Layer></jov:Layers>"),
                  42)
            << entry.what;
        ASSERT_EQ(read.listener.layers.size(), 1u) << entry.what;
        EXPECT_EQ(Utf8(read.listener.layers[0]->GetName()), "L");
        entry.check(*read.listener.layers[0]);
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        EXPECT_EQ(read.reader.FindLinkedObject(Wide("LAY1")), read.listener.layers[0].get());
    }
}

std::string OstrelCodeText(const std::string& content, const std::string& typeCode = "free")
{
    return "<jov:CodeDescriptions><jov:CodeDescription id=\"COD1\"><jov:Name>TREE</jov:Name>" + content +
           "<jov:Description>Trees</jov:Description><jov:TypeCode>" + typeCode +
           "</jov:TypeCode><jov:DTMCodeFlag>used</jov:DTMCodeFlag></jov:CodeDescription></jov:CodeDescriptions>";
}

TEST(OstrelLayersReadTest, CodeDescriptionTypes)
{
    const struct {
        const char* what;
        std::string document;
        int type;
        std::vector<std::string> messages;
    } cases[] = {
        {"line and area properties with an unknown word",
         OstrelCodeText("<jov:LineDrawProperties/><jov:AreaDrawProperties/>"), 2, {}},
        {"no properties and the word of no type", OstrelCodeText(""), 4, {}},
        {"no properties and an unknown word", OstrelCodeText("", "tree"), 4,
         {"Code suggested type undefined for Code Trees"}},
        {"monument with point properties", OstrelCodeText("<jov:PointDrawProperties/>", "monument"), 3, {}},
        {"line word", OstrelCodeText("", "line"), 1, {}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        read.Read(entry.document);
        ASSERT_EQ(read.listener.codes.size(), 1u) << entry.what;
        EXPECT_EQ(read.listener.codes[0]->GetTypeCode(), entry.type) << entry.what;
        EXPECT_EQ(read.listener.codes[0]->GetAttribPrompt(), 3) << entry.what;
        EXPECT_EQ(read.listener.codes[0]->GetDtmFlag(), 1) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

TEST(OstrelLayersReadTest, AttributeDescriptionTextLengths)
{
    OstrelKeepingReader read;
    read.Read(OstrelCodeText("<jov:AttrDescription><jov:Type>list</jov:Type><jov:Name>kind</jov:Name>"
                             "<jov:ListValue>oak</jov:ListValue><jov:ListValue>elm</jov:ListValue></jov:AttrDescription>"
                             "<jov:AttrDescription><jov:Type>real</jov:Type><jov:Name>height</jov:Name>"
                             "<jov:TextLength>12</jov:TextLength><jov:Nullable>false</jov:Nullable></jov:AttrDescription>"
                             "<jov:AttrDescription><jov:Type>money</jov:Type><jov:Name>cost</jov:Name></jov:AttrDescription>"));
    ASSERT_EQ(read.listener.codes.size(), 1u);
    const DexCodeDescription& code = *read.listener.codes[0];
    ASSERT_EQ(code.GetAttributeCount(), 3);
    EXPECT_EQ(code.GetAttribute(0)->GetType(), DexAttributeDescription::TypeList);
    EXPECT_EQ(code.GetAttribute(0)->GetTextLength(), 255);
    EXPECT_EQ(code.GetAttribute(0)->GetListValueCount(), 2);
    EXPECT_EQ(code.GetAttribute(1)->GetTextLength(), 12);
    EXPECT_FALSE(code.GetAttribute(1)->IsNullable());
    EXPECT_EQ(code.GetAttribute(2)->GetType(), DexAttributeDescription::TypeString);
    EXPECT_EQ(read.Messages(), (std::vector<std::string>{"Unknown attr description type string (money)"}));
}

TEST(OstrelLayersReadTest, ACodeDescriptionGetsALayerDefinedLater)
{
    OstrelKeepingReader read;
    read.Read(OstrelCodeText("<jov:Layer idRef=\"LAY4\"/>", "point") +
              "<jov:Layers><jov:Layer id=\"LAY4\"><jov:Name>L</jov:Name></jov:Layer></jov:Layers>");
    ASSERT_EQ(read.listener.codes.size(), 1u);
    ASSERT_EQ(read.listener.layers.size(), 1u);
    EXPECT_EQ(read.listener.codes[0]->GetLayer(), read.listener.layers[0].get());
}

TEST(OstrelLayersReadTest, CodesTakeValuesByAttributeIndex)
{
    OstrelKeepingReader read;
    DexCodeDescription description(Wide("TREE"));
    description.AddAttribute(std::make_unique<DexAttributeDescription>(Wide("kind"), 0));
    description.AddAttribute(std::make_unique<DexAttributeDescription>(Wide("height"), 0));
    auto code = jov::XmlElement::Create(Wide("jov:Code"), 1);
    const auto child = [&code](const char* name, const char* text) {
        auto element = jov::XmlElement::Create(Wide(name), 1);
        element->AppendText(Wide(text));
        code->AddChild(element);
        return element;
    };
    child("jov:AttribValue", "oak");
    child("jov:AttribValue", "skipped")->SetAttributes({{Wide("hasValue"), Wide("false")}});
    child("jov:AttribValue", "3");
    child("jov:CodeString", "A");
    child("jov:CodeString", "A");
    for (const char* control : {"C1", "C2", "C3", "C4"}) {
        child("jov:ControlCode", control);
    }
    DexCodeValues values(&description);
    read.reader.ReadCodes(values, code);
    EXPECT_EQ(Utf8(values.GetValueText(0)), "oak");
    EXPECT_FALSE(values.HasValue(1));
    EXPECT_EQ(values.GetCodeStringCount(), 1);
    EXPECT_EQ(Utf8(values.GetControlCode(2)), "C3");
    const std::vector<std::string> messages = read.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Attribute description n.2 not found for Code TREE");
    EXPECT_NE(messages[1].find("C4"), std::string::npos);
}

std::string OstrelQuickCodeGroup(const std::string& quickCode)
{
    return OstrelCodeText("", "point") + "<jov:Favorites><jov:QuickCodesGroup default=\"true\"><jov:Name>G</jov:Name>"
                                         "<jov:QuickCode row=\"1\" column=\"2\">" +
           quickCode + "</jov:QuickCode></jov:QuickCodesGroup></jov:Favorites>";
}

TEST(OstrelLayersReadTest, QuickCodes)
{
    const struct {
        const char* what;
        std::string quickCode;
        int entries;
        std::vector<std::string> messages;
    } cases[] = {
        {"two entries with two control codes each",
         "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:CodeString>T1</jov:CodeString><jov:ControlCode>a</jov:ControlCode>"
         "<jov:ControlCode>b</jov:ControlCode><jov:CodeDescriptionRef idRef=\"COD9\"/><jov:ControlCode>c</jov:ControlCode>"
         "<jov:ControlCode>d</jov:ControlCode>",
         2, {}},
        {"a third control code", "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:ControlCode>a</jov:ControlCode>"
                                 "<jov:ControlCode>b</jov:ControlCode><jov:ControlCode>c</jov:ControlCode>",
         -1, {"Too many control codes for a Quick Code"}},
        {"a code string first", "<jov:CodeString>T1</jov:CodeString><jov:CodeDescriptionRef idRef=\"COD1\"/>", -1,
         {"Quick Code with a wrong children order"}},
        {"two code strings", "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:CodeString>T1</jov:CodeString>"
                             "<jov:CodeString>T2</jov:CodeString>",
         -1, {"Too many code strings for a Quick Code"}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        read.Read(OstrelQuickCodeGroup(entry.quickCode));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.entries < 0) {
            EXPECT_TRUE(read.listener.groups.empty()) << entry.what;
            continue;
        }
        ASSERT_EQ(read.listener.groups.size(), 1u) << entry.what;
        const auto& group = *read.listener.groups[0];
        EXPECT_TRUE(group.IsDefault());
        ASSERT_EQ(group.GetQuickCodeCount(), 1);
        const auto quickCode = group.GetQuickCode(0);
        EXPECT_EQ(quickCode->GetRow(), 1);
        EXPECT_EQ(quickCode->GetColumn(), 2);
        ASSERT_EQ(quickCode->GetCodeValuesCount(), entry.entries) << entry.what;
        EXPECT_EQ(quickCode->GetCodeValues(0)->GetCodeDescription(), read.listener.codes[0].get());
        EXPECT_EQ(Utf8(quickCode->GetCodeValues(0)->GetControlCode(1)), "b");
        EXPECT_EQ(quickCode->GetCodeValues(1)->GetCodeDescription(), nullptr);
        EXPECT_EQ(Utf8(quickCode->GetCodeValues(1)->GetControlCode(0)), "c");
        EXPECT_EQ(Utf8(quickCode->GetCodeValues(1)->GetControlCode(1)), "d");
    }
}

// A transaction carries layers and background images directly in its update
// action; inserted images and quick codes are not read from it.
TEST(OstrelLayersReadTest, TransactionsCarryRecordsInTheirUpdateAction)
{
    test::OstrelTestLogger logger;
    test::OstrelKeepingListener listener;
    OstrelXmlElemReader reader(&listener, true, 0, 3, 0);
    reader.RegisterCallbacks(OstrelXmlElemReader::DocumentTransaction);
    reader.Read(Wide("<jov:Transaction><jov:UpdateAction><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name></jov:Layer>"
                     "<jov:BkgImage id=\"BKI1\"><jov:SourcePath>a.png</jov:SourcePath></jov:BkgImage>"
                     "<jov:InsertedImage id=\"BKI2\"><jov:SourcePath>b.png</jov:SourcePath></jov:InsertedImage>"
                     "</jov:UpdateAction></jov:Transaction>"));
    ASSERT_EQ(listener.layers.size(), 1u);
    ASSERT_EQ(listener.images.size(), 1u);
    EXPECT_FALSE(listener.images[0]->IsInserted());
    EXPECT_TRUE(test::OstrelMessageTexts(logger).empty());
}

} // namespace
} // namespace jov::ie
