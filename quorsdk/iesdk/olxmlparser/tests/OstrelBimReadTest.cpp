// BIM projects read from crafted documents.

#include "OstrelCsReading.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelCsReader;
using test::Utf8;

// The head goes before the project data, so whatever it refers to inside the data is not defined
// yet when the reference is read.
std::string OstrelBimProjectXml(const std::string& head, const std::string& data, const std::string& id = "BMP1")
{
    return "<jov:BIMProjects><jov:BIMProject id=\"" + id + "\"><jov:BIMProjectName>House</jov:BIMProjectName>" +
           head + "<jov:BIMProjectData>" + data + "</jov:BIMProjectData></jov:BIMProject></jov:BIMProjects>";
}

// The name equals the id, so a test can tell from an element's name which reference was followed.
// The references come last, after the required IfcId.
std::string OstrelBimElementXml(const std::string& id, const std::string& refs)
{
    return "<jov:BIMElement id=\"" + id + "\"><jov:IfcId>ifc-" + id + "</jov:IfcId><jov:Name>" + id + "</jov:Name>" +
           refs + "</jov:BIMElement>";
}

std::string OstrelBimSection(const std::string& section, const std::string& records)
{
    return "<jov:" + section + ">" + records + "</jov:" + section + ">";
}

TEST(OstrelBimReadTest, ReferencesResolveByTheKindOfTheirId)
{
    // BME1 refers forward to BME2, which follows it in the same section. Its second child
    // reference uses the element tag but carries the group id BMG5, so it has to end up among the
    // groups.
    const std::string elements = OstrelBimSection(
        "BIMElements",
        OstrelBimElementXml("BME1", "<jov:ChildElementsRefs><jov:BIMElementRef idRef=\"BME2\"/>"
                                    "<jov:BIMElementRef idRef=\"BMG5\"/></jov:ChildElementsRefs>"
                                    "<jov:BIM3dModelRef idRef=\"BMM9\"/><jov:BIMAttributeSetRef idRef=\"BMA3\"/>"
                                    "<jov:AdditionalAttributes><jov:Attribute><jov:BIMAttributeName>a"
                                    "</jov:BIMAttributeName><jov:BIMAttributeValue>1</jov:BIMAttributeValue>"
                                    "</jov:Attribute></jov:AdditionalAttributes>") +
            OstrelBimElementXml("BME2", "<jov:BIMLayersRefs><jov:BIMLayerRef idRef=\"BML4\"/></jov:BIMLayersRefs>"));
    // The elements come last, so their models, layers, groups and attribute sets are already
    // defined when they are read. Group BMG5 still refers forward to BMG6.
    const std::string data =
        OstrelBimSection("BIMModels", "<jov:BIM3dModel id=\"BMM9\"><jov:BIM3dModelFile>m\\house.ifc"
                                      "</jov:BIM3dModelFile></jov:BIM3dModel>") +
        OstrelBimSection("BIMLayers", "<jov:BIMLayer id=\"BML4\"><jov:BIMLayerName>L</jov:BIMLayerName>"
                                      "<jov:Visible>false</jov:Visible></jov:BIMLayer>") +
        OstrelBimSection("BIMGroups", "<jov:BIMGroup id=\"BMG5\"><jov:BIMGroupName>G</jov:BIMGroupName>"
                                      "<jov:ChildrenGroupsRefs><jov:BIMGroupRef idRef=\"BMG6\"/>"
                                      "</jov:ChildrenGroupsRefs></jov:BIMGroup><jov:BIMGroup id=\"BMG6\">"
                                      "<jov:BIMGroupName>H</jov:BIMGroupName><jov:IsChildGroup>true"
                                      "</jov:IsChildGroup></jov:BIMGroup>") +
        OstrelBimSection("BIMAttributeSets", "<jov:BIMAttributeSet id=\"BMA3\"><jov:BIMAttribute>"
                                             "<jov:BIMAttributeName>n</jov:BIMAttributeName><jov:BIMAttributeValue>v"
                                             "</jov:BIMAttributeValue></jov:BIMAttribute></jov:BIMAttributeSet>") +
        elements;
    OstrelCsReader read;
    // The head's two references are crossed on purpose: the root element names the design point
    // DPT7 and the insertion point names the element BME2. DPT7 is defined before the project,
    // BME2 only later within its data, so the test covers both orders.
    EXPECT_EQ(read.Read("<jov:PlanEntities>" + test::OstrelDesignPointXml("DPT7", "Ins") + "</jov:PlanEntities>" +
                        OstrelBimProjectXml("<jov:BIMProjectUnits><jov:DistanceUnits>us_feet</jov:DistanceUnits>"
                                            "<jov:ScaleUnits></jov:ScaleUnits></jov:BIMProjectUnits>"
                                            "<jov:RootElementRef idRef=\"DPT7\"/><jov:InsertionPointRef "
                                            "idRef=\"BME2\"/><jov:Visible>false</jov:Visible><jov:Rotation>12.5"
                                            "</jov:Rotation><jov:Scale>2</jov:Scale>",
                                            data)),
              result_code::Success);
    EXPECT_EQ(read.Messages(), std::vector<std::string>{});
    ASSERT_EQ(read.listener.bimProjects.size(), 1u);
    const DexBimProject& project = *read.listener.bimProjects[0];
    EXPECT_EQ(Utf8(project.GetName()), "House");
    // The text "us_feet" is read as unit code 1.
    EXPECT_EQ(project.GetDistanceUnits(), 1);
    EXPECT_EQ(project.GetScaleUnits(), 0);
    EXPECT_FALSE(project.IsVisible());
    EXPECT_DOUBLE_EQ(project.GetRotation(), 12.5);
    EXPECT_DOUBLE_EQ(project.GetScale(), 2.0);
    // The identifier's kind decides, not the wrapping element.
    ASSERT_NE(project.GetInsertionPoint(), nullptr);
    EXPECT_EQ(Utf8(project.GetInsertionPoint()->GetName()), "Ins");
    ASSERT_TRUE(project.GetRootElement());
    EXPECT_EQ(Utf8(project.GetRootElement()->GetName()), "BME2");
    ASSERT_EQ(project.GetElementCount(), 2);
    const auto first = project.GetElement(0);
    // Two references stood in the child list, but only BME2 counts as a child element. The other
    // one is found as group G below, which in turn has BMG6 as its child group.
    ASSERT_EQ(first->GetChildElementCount(), 1);
    EXPECT_EQ(Utf8(first->GetChildElement(0)->GetName()), "BME2");
    ASSERT_EQ(first->GetGroupCount(), 1);
    EXPECT_EQ(Utf8(first->GetGroup(0)->GetName()), "G");
    EXPECT_EQ(first->GetGroup(0)->GetChildGroupCount(), 1);
    ASSERT_TRUE(first->GetModel());
    EXPECT_EQ(Utf8(first->GetModel()->GetFileName()), "m\\house.ifc");
    ASSERT_TRUE(first->GetAttributeSet());
    EXPECT_EQ(first->GetAttributeSet()->GetAttributeCount(), 1);
    EXPECT_EQ(first->GetAdditionalAttributeCount(), 1);
    EXPECT_EQ(project.GetElement(1)->GetLayerCount(), 1);
    // Forward and backward references alike must have been served by the end of the document.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

TEST(OstrelBimReadTest, FailuresOfProjectsAndParts)
{
    // The number of projects tells how far a failure reaches. A refused model file or an element
    // without its IFC id costs a message, and the project is still delivered. A project that
    // starts inside an open one loses both, and the message names the outer one.
    const struct {
        const char* what;
        std::string body;
        int projects;
        std::vector<std::string> messages;
    } cases[] = {
        {"a model leading out of the folder",
         OstrelBimProjectXml("", OstrelBimSection("BIMModels", "<jov:BIM3dModel id=\"BMM1\"><jov:BIM3dModelFile>"
                                                               "/etc/passwd</jov:BIM3dModelFile></jov:BIM3dModel>")),
         1, {"File /etc/passwd is outside the document's folder and is not used"}},
        {"an element without IFC id",
         OstrelBimProjectXml("", OstrelBimSection("BIMElements", "<jov:BIMElement id=\"BME1\"><jov:Name>x</jov:Name>"
                                                                 "<jov:BIMGroupsRefs><jov:BIMGroupRef idRef=\"BMG1\"/>"
                                                                 "</jov:BIMGroupsRefs></jov:BIMElement>")),
         1, {"Required child jov:IfcId not found for element jov:BIMElement"}},
        {"a project inside an open one",
         "<jov:BIMProjects><jov:BIMProject id=\"BMP1\"><jov:BIMProjectName>Outer</jov:BIMProjectName>"
         "<jov:BIMProject id=\"BMP2\"></jov:BIMProject></jov:BIMProject></jov:BIMProjects>",
         0, {"Bim project Outer not closed"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        // The result code is left unchecked here; the messages and the delivered projects are what
        // tell the cases apart.
        read.Read(entry.body);
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        EXPECT_EQ(read.listener.bimProjects.size(), std::size_t(entry.projects)) << entry.what;
        // This matters most for the element without an IFC id: it also refers to BMG1, which is
        // defined nowhere, so its request has to go away together with the failed element.
        EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u) << entry.what;
    }
}

// A project the listener does not keep takes its parts' requests along.
TEST(OstrelBimReadTest, RefusedProjectLeavesNoRequests)
{
    OstrelCsReader read;
    // The refusal has to be set before reading, because the listener is offered the project during
    // Read.
    read.listener.refused.insert("bim");
    // The project refers to DPT3 and its element to BME8, and neither is defined in this document.
    // Both requests are therefore still open when the project is turned down, one owned by the
    // project and one by its part.
    read.Read(OstrelBimProjectXml("<jov:InsertionPointRef idRef=\"DPT3\"/>",
                                  OstrelBimSection("BIMElements", OstrelBimElementXml("BME1", "<jov:ChildElementsRefs>"
                                                                                              "<jov:BIMElementRef idRef=\"BME8\"/></jov:ChildElementsRefs>"))));
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
    // The second document defines the DPT3 that the refused project asked for. A request left over
    // from the first read would find its target now and write into a project that nobody keeps. No
    // check follows, as getting through the read is the test.
    read.Read("<jov:PlanEntities>" + test::OstrelDesignPointXml("DPT3", "late") + "</jov:PlanEntities>");
}

} // namespace
} // namespace jov::ie
