/*
 * Checks the text that an OstrelXmlElemWriter produces for a DexBimProject: the header fields, the
 * linked lists of records and the place where a model's file is stored. The first two tests fill a
 * project in memory, pass a write callback to a test helper and compare the whole text after the
 * units, along with the warnings. The last test opens a document with an output path of its own,
 * because the stored model path is built from it. Ids are numbered per kind as the writer first
 * meets a record, so the order of the Add calls shapes the expected text.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEBimData.h"
#include "ieObjects/IEPoints.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// A project without records still writes its data block with an empty element list, while the
// lists of attribute sets, groups, layers and models are left out. Both header cases end with this
// text.
const char* const kBimEmptyData = "<jov:BIMProjectData><jov:BIMElements></jov:BIMElements>"
                                  "</jov:BIMProjectData>";

TEST(OstrelBimTest, ProjectHeader)
{
    // Declared ahead of the table because the second case captures it by reference and hands its
    // address to the project. It has to stay alive until that project is written, where it appears
    // as DPT1.
    DexDesignPoint insertion;
    const struct {
        const char* what;
        std::function<void(DexBimProject&)> fill;
        std::string expected;
    } cases[] = {
        {"units not set, defaults left out",
         [](DexBimProject& p) {
             // The values 27 and 4 count as not set: the units element is still written but stays
             // empty, without a warning. With 1 and 1 in the next case it holds us_feet and ppm.
             p.SetDistanceUnits(27);
             p.SetScaleUnits(4);
         },
         std::string("<jov:BIMProjectName>M</jov:BIMProjectName><jov:BIMProjectUnits></jov:BIMProjectUnits>") +
             kBimEmptyData},
        {"invisible, placed, turned and scaled",
         [&](DexBimProject& p) {
             // Visibility shows up in the text when it is false; the case above leaves it alone
             // and has no Visible element. Rotation and scale are also absent there, and here they
             // carry six decimals, so 30.5 becomes 30.500000.
             p.SetVisible(false);
             p.SetDistanceUnits(1);
             p.SetScaleUnits(1);
             p.SetInsertionPoint(&insertion);
             p.SetRotation(30.5);
             p.SetScale(2);
         },
         std::string("<jov:BIMProjectName>M</jov:BIMProjectName><jov:Visible>false</jov:Visible>"
                     "<jov:BIMProjectUnits><jov:DistanceUnits>us_feet</jov:DistanceUnits>"
                     "<jov:ScaleUnits>ppm</jov:ScaleUnits></jov:BIMProjectUnits>"
                     "<jov:InsertionPointRef idRef=\"DPT1\"/><jov:Rotation>30.500000</jov:Rotation>"
                     "<jov:Scale>2.000000</jov:Scale>") +
             kBimEmptyData},
    };
    for (const auto& c : cases) {
        DexBimProject project;
        project.SetName(Wide("M"));
        c.fill(project);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBimProject(project); },
                                         c.expected, std::vector<std::string>{}, c.what);
    }
}

TEST(OstrelBimTest, ProjectDataDefinesEachRecordOnceAndRefersToIt)
{
    DexBimProject project;
    auto group = boost::make_shared<DexBimGroup>();
    group->SetName(Wide("Walls"));
    auto subGroup = boost::make_shared<DexBimGroup>();
    subGroup->SetName(Wide("Inner"));
    subGroup->SetVisible(false);
    // The child flag is set separately from the link made below. The text shows both: IsChildGroup
    // on Inner itself, and a reference to BMG2 inside Walls.
    subGroup->SetChildGroup(true);
    group->AddChildGroup(subGroup);
    auto layer = boost::make_shared<DexBimLayer>();
    layer->SetName(Wide("L1"));
    layer->SetVisible(false);
    auto set = boost::make_shared<DexBimAttributeSet>();
    // An attribute with an empty value keeps its value element, which is then written empty.
    set->AddAttribute(DexBimAttribute(Wide("Fire"), Wide("")));
    auto model = boost::make_shared<DexBimModel>(Wide("M"));
    auto root = boost::make_shared<DexBimElement>();
    root->SetIfcId(Wide("0a"));
    root->SetName(Wide("Site"));
    auto wall = boost::make_shared<DexBimElement>();
    wall->SetIfcId(Wide("1b"));
    wall->SetName(Wide("Wall"));
    wall->SetVisible(false);
    wall->SetModel(model);
    wall->SetAttributeSet(set);
    // The value contains a markup character on purpose: it has to come out escaped, as a&lt;b.
    wall->AddAdditionalAttribute(DexBimAttribute(Wide("Note"), Wide("a<b")));
    wall->AddGroup(group);
    wall->AddLayer(layer);
    root->AddChildElement(wall);
    // The root goes in first and becomes BME1. While it is written it refers to its child, which
    // takes BME2 before its own record follows.
    project.AddElement(root);
    project.AddElement(wall);
    project.SetRootElement(root);
    // These records are already attached to the wall, which yields the references. Adding the same
    // objects to the project yields the lists with their definitions, and sharing the pointers
    // lets both sides carry one id.
    project.AddAttributeSet(set);
    project.AddGroup(group);
    project.AddGroup(subGroup);
    project.AddLayer(layer);
    project.AddModel(model);

    std::vector<std::string> warnings;
    const std::string text =
        WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBimProjectData(project); }, &warnings);
    // The element refers to its group before the groups are listed: both
    // carry the same id. The model knows no file and stays unnamed.
    EXPECT_EQ(text,
              "<jov:BIMElements>"
              "<jov:BIMElement id=\"BME1\"><jov:IfcId>0a</jov:IfcId><jov:Name>Site</jov:Name>"
              "<jov:ChildElementsRefs><jov:BIMElementRef idRef=\"BME2\"/></jov:ChildElementsRefs></jov:BIMElement>"
              "<jov:BIMElement id=\"BME2\"><jov:IfcId>1b</jov:IfcId><jov:Name>Wall</jov:Name>"
              "<jov:BIM3dModelRef idRef=\"BMM1\"/><jov:Visible>false</jov:Visible>"
              "<jov:BIMAttributeSetRef idRef=\"BMA1\"/><jov:AdditionalAttributes><jov:Attribute>"
              "<jov:BIMAttributeName>Note</jov:BIMAttributeName><jov:BIMAttributeValue>a&lt;b</jov:BIMAttributeValue>"
              "</jov:Attribute></jov:AdditionalAttributes>"
              "<jov:BIMGroupsRefs><jov:BIMGroupRef idRef=\"BMG1\"/></jov:BIMGroupsRefs>"
              "<jov:BIMLayersRefs><jov:BIMLayerRef idRef=\"BML1\"/></jov:BIMLayersRefs></jov:BIMElement>"
              "</jov:BIMElements><jov:RootElementRef idRef=\"BME1\"/>"
              "<jov:BIMAttributeSets><jov:BIMAttributeSet id=\"BMA1\"><jov:BIMAttribute>"
              "<jov:BIMAttributeName>Fire</jov:BIMAttributeName><jov:BIMAttributeValue></jov:BIMAttributeValue>"
              "</jov:BIMAttribute></jov:BIMAttributeSet></jov:BIMAttributeSets>"
              "<jov:BIMGroups><jov:BIMGroup id=\"BMG1\"><jov:BIMGroupName>Walls</jov:BIMGroupName>"
              "<jov:ChildrenGroupsRefs><jov:BIMGroupRef idRef=\"BMG2\"/></jov:ChildrenGroupsRefs></jov:BIMGroup>"
              "<jov:BIMGroup id=\"BMG2\"><jov:BIMGroupName>Inner</jov:BIMGroupName><jov:Visible>false</jov:Visible>"
              "<jov:IsChildGroup>true</jov:IsChildGroup></jov:BIMGroup></jov:BIMGroups>"
              "<jov:BIMLayers><jov:BIMLayer id=\"BML1\"><jov:BIMLayerName>L1</jov:BIMLayerName>"
              "<jov:Visible>false</jov:Visible></jov:BIMLayer></jov:BIMLayers>"
              "<jov:BIMModels><jov:BIM3dModel id=\"BMM1\"><jov:BIM3dModelFile></jov:BIM3dModelFile></jov:BIM3dModel>"
              "</jov:BIMModels>");
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST(OstrelBimTest, ModelFilesArePlacedInTheProjectFolderBesideTheOutput)
{
    // Declared before the document, so the source folder is destroyed after it and the file exists
    // while the document is in use.
    jov::test::TempFolder sources;
    jov::test::WriteAll(sources.Path() / "site.ifc", "ifc");
    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, nullptr, "out/job.oxl");
    document.OpenWithUnits();
    DexBimProject project;
    auto model = boost::make_shared<DexBimModel>(Wide("M"));
    model->SetFileName(sources.Wide("site.ifc"));
    project.AddModel(model);
    // The model's stored path is read further down, after this call, because writing the project
    // data is what fills it in.
    document.Writer().WriteBimProjectData(project);
    const std::string text = document.CompactAfterUnits();
    const std::string stored = jov::test::Utf8(model->GetStoredPath());
    EXPECT_FALSE(stored.empty());
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The path begins with the output's file name, not with its folder "out", and uses
    // backslashes.
    EXPECT_EQ(stored.rfind("job.oxl.extdata\\BimProjects\\", 0), 0u) << stored;
    // The text must name exactly the path that the model reports, so the record and the object
    // agree.
    EXPECT_NE(text.find("<jov:BIM3dModelFile>" + stored + "</jov:BIM3dModelFile>"), std::string::npos) << text;
}

} // namespace
} // namespace jov::ie
