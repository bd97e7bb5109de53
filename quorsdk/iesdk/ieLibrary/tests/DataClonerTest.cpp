/*
 * Checks the copying of records from one document into another through a cloner that remembers its
 * answer for a source pointer. A copy brings along what it refers to, such as layers, blocks,
 * images, tasks or stations, and its links lead into the target. Dataset-bound records go to the
 * target dataset of the same name, which is made when needed. Several kinds of record are first
 * looked up in the target, by name, uuid or content, and taken from there when found. The fixture
 * builds fresh documents and a fresh cloner per test, so remembered answers do not carry over.
 */
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"

#include "jov_check_log.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Two documents and a cloner between them; the source has datasets A and B.
class DataClonerTest : public ::testing::Test {
protected:
    // Finds the dataset or makes it on first use, so tests can name datasets in any order. The
    // document owns it; after the move it has to be looked up again to get at it.
    DexDataset& SourceDataset(const char16_t* name)
    {
        if (DexDataset* found = m_source.FindDataset(name))
            return *found;
        m_source.AddDataset(std::make_unique<DexDataset>(CJovStringW(name)));
        return *m_source.FindDataset(name);
    }
    DexDesignPoint* AddPoint(DexDataset& dataset, const char16_t* name, DexLayer* layer = nullptr)
    {
        auto point = std::make_unique<DexDesignPoint>();
        point->SetName(name);
        point->SetLayer(layer, false);
        // Taken before the move, which empties the unique_ptr. The dataset owns the point from
        // then on, and the pointer serves as the source key for the cloner.
        DexDesignPoint* raw = point.get();
        dataset.AddObject(std::move(point));
        return raw;
    }

    DexData m_source;
    DexData m_target;
    // Declared after the two documents it is constructed with: members are built in order and
    // destroyed in reverse, so the cloner goes first.
    DexDataCloner m_cloner{m_source, m_target};
};

// Answers are remembered per source pointer, and a null answer is remembered like a copy.
TEST_F(DataClonerTest, NullAndRepeatedSourcesGiveTheFirstAnswer)
{
    EXPECT_EQ(m_cloner.CloneLayer(nullptr), nullptr);
    EXPECT_EQ(m_cloner.CloneObject(nullptr), nullptr);

    // A dataset-bound copy before any dataset was named has nowhere to go;
    // the null is kept even once a dataset is known.
    DexAlignment alignment;
    EXPECT_EQ(m_cloner.CloneAlignment(&alignment, nullptr), nullptr);
    EXPECT_EQ(m_cloner.CloneAlignment(&alignment, &SourceDataset(u"A")), nullptr);
    // The remembered null returns before any dataset work: naming A in the second call did not
    // create it in the target.
    EXPECT_EQ(m_target.GetDatasetCount(), 0);

    DexLayer layer;
    DexLayer* first = m_cloner.CloneLayer(&layer);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_cloner.CloneLayer(&layer), first);
    // The second request returned the first copy, so the target has one layer and not two.
    EXPECT_EQ(m_target.GetLayers().GetLayerCount(), 1);
}

TEST_F(DataClonerTest, ObjectsGoToTheTargetDatasetOfTheSameName)
{
    DexDataset& a = SourceDataset(u"A");
    a.GetCoordinateSystem().SetTypeCS(cs_utils::DexCoordinateSystemInfo::csGrid);
    auto info = boost::make_shared<DexObservationInfo>();
    info->SetInstrumentId(u"TS-1");
    // The info is attached to the source dataset, not to the points, so it can reach the target
    // only when the dataset itself is made there.
    m_source.SetObservationInfo(&a, info);
    DexDesignPoint* p1 = AddPoint(a, u"P1");
    DexDesignPoint* p2 = AddPoint(a, u"P2");

    // The first call creates dataset A in the target; the second finds it and appends to it.
    DexObject* c1 = m_cloner.CloneObjectInDataset(p1, &a);
    DexObject* c2 = m_cloner.CloneObjectInDataset(p2, &a);
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    EXPECT_NE(c1, p1);
    EXPECT_EQ(c1->GetName(), CJovStringW(u"P1"));

    // One new dataset, made once, with the source's coordinate system and
    // observation info.
    ASSERT_EQ(m_target.GetDatasetCount(), 1);
    DexDataset* made = m_target.GetDataset(0);
    EXPECT_EQ(made->GetName(), CJovStringW(u"A"));
    EXPECT_EQ(made->GetCoordinateSystem().GetTypeCS(), cs_utils::DexCoordinateSystemInfo::csGrid);
    ASSERT_NE(m_target.FindObservationInfo(made), nullptr);
    // The info is duplicated, not shared: another object with the same instrument id.
    EXPECT_NE(m_target.FindObservationInfo(made), info.get());
    EXPECT_EQ(m_target.FindObservationInfo(made)->GetInstrumentId(), CJovStringW(u"TS-1"));
    ASSERT_EQ(made->GetOwnObjectCount(), 2);
    EXPECT_EQ(made->GetOwnObject(0), c1);
    EXPECT_EQ(made->GetOwnObject(1), c2);
    // The cloner keeps the last named source dataset as the current one, for calls that name none.
    EXPECT_EQ(m_cloner.GetSourceDataset(), &a);
}

TEST_F(DataClonerTest, AnExistingTargetDatasetOfTheNameTakesTheCopy)
{
    // A dataset in first place with another name shows that the match goes by name and not by
    // index.
    m_target.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"Other")));
    m_target.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"A")));
    DexDataset& a = SourceDataset(u"A");
    DexObject* copy = m_cloner.CloneObjectInDataset(AddPoint(a, u"P"), &a);
    // Still two datasets: the existing A took the copy and no second A was made.
    ASSERT_EQ(m_target.GetDatasetCount(), 2);
    EXPECT_EQ(m_target.GetDataset(0)->GetOwnObjectCount(), 0);
    ASSERT_EQ(m_target.GetDataset(1)->GetOwnObjectCount(), 1);
    EXPECT_EQ(m_target.GetDataset(1)->GetOwnObject(0), copy);
    EXPECT_EQ(m_cloner.MatchDataset(a), m_target.GetDataset(1));
}

TEST_F(DataClonerTest, RegionsFollowTheirSourceDatasetByName)
{
    DexDataset& a = SourceDataset(u"A");
    DexDataset& b = SourceDataset(u"B");
    DexRegion r1, r2, r3;
    r1.SetName(u"R1");
    r2.SetName(u"R2");
    r3.SetName(u"R3");
    ASSERT_NE(m_cloner.CloneRegion(&r1, &a), nullptr);
    ASSERT_NE(m_cloner.CloneRegion(&r2, &b), nullptr);
    // Going back to A after B shows that the current target dataset is switched per call. Had it
    // stuck after the second call, R3 would have landed in B.
    ASSERT_NE(m_cloner.CloneRegion(&r3, &a), nullptr);
    ASSERT_EQ(m_target.GetDatasetCount(), 2);
    DexDataset* targetA = m_target.FindDataset(u"A");
    DexDataset* targetB = m_target.FindDataset(u"B");
    ASSERT_EQ(targetA->GetRegionCount(), 2);
    EXPECT_EQ(targetA->GetRegion(0)->GetName(), CJovStringW(u"R1"));
    EXPECT_EQ(targetA->GetRegion(1)->GetName(), CJovStringW(u"R3"));
    ASSERT_EQ(targetB->GetRegionCount(), 1);
    EXPECT_EQ(targetB->GetRegion(0)->GetName(), CJovStringW(u"R2"));
}

TEST_F(DataClonerTest, ARegionsSurfaceAndAlignmentAreCopiedIntoItsDataset)
{
    DexDataset& a = SourceDataset(u"A");
    // Surface and alignment are in no source dataset here; their copies go where the region's copy
    // goes.
    DexSurface surface;
    surface.SetName(u"S");
    DexAlignment alignment;
    alignment.SetName(u"AL");
    DexRegion region;
    region.SetSurface(true, &surface);
    region.SetAlignment(&alignment);

    DexRegion* copy = m_cloner.CloneRegion(&region, &a);
    ASSERT_NE(copy, nullptr);
    DexDataset* target = m_target.FindDataset(u"A");
    ASSERT_EQ(target->GetSurfaceCount(), 1);
    ASSERT_EQ(target->GetAlignmentCount(), 1);
    // The copied region must point at the surface stored in the target. A pointer left to the
    // source would dangle once the source document is gone.
    EXPECT_EQ(copy->GetSurface(true), target->GetSurface(0));
    EXPECT_EQ(copy->GetAlignment(), target->GetAlignment(0));
    EXPECT_EQ(target->GetSurface(0)->GetName(), CJovStringW(u"S"));
}

TEST_F(DataClonerTest, LayersAreCopiedOnceEachAndKeepTheDefault)
{
    DexDrawDictionary& sourceLayers = m_source.GetLayers();
    auto shared = std::make_unique<DexLayer>();
    shared->SetName(u"L");
    DexLayer* layer = shared.get();
    sourceLayers.AddLayer(std::move(shared));
    sourceLayers.SetDefaultLayer(0);
    auto existing = std::make_unique<DexLayer>();
    // The target has a layer of the same name, to show that layers are not matched by name, unlike
    // datasets and codes.
    existing->SetName(u"L");
    m_target.GetLayers().AddLayer(std::move(existing));

    DexDataset& a = SourceDataset(u"A");
    DexObject* c1 = m_cloner.CloneObjectInDataset(AddPoint(a, u"P1", layer), &a);
    DexObject* c2 = m_cloner.CloneObjectInDataset(AddPoint(a, u"P2", layer), &a);

    // The target's own layer of that name is not taken: a second one is made.
    const DexDrawDictionary& targetLayers = m_target.GetLayers();
    ASSERT_EQ(targetLayers.GetLayerCount(), 2);
    // Both points get the layer at index 1, the one copy, and not the target's own at index 0.
    EXPECT_EQ(c1->GetLayer(), targetLayers.GetLayer(1));
    EXPECT_EQ(c2->GetLayer(), targetLayers.GetLayer(1));
    // The source layer was its document's default, so its copy becomes the default of the target.
    EXPECT_EQ(targetLayers.GetDefaultLayer(), targetLayers.GetLayer(1));
}

TEST_F(DataClonerTest, AKnownCodeGivesTheTargetsEntry)
{
    // A null from InsertEntry is taken as success here, and the entry is then looked up. Any other
    // answer leaves own null and stops the test at the assertion below.
    DexCodeDescription* own = m_target.GetCodeLibrary().InsertEntry(std::make_unique<DexCodeDescription>(u"TREE")) == nullptr
                                  ? m_target.GetCodeLibrary().FindEntry(u"TREE")
                                  : nullptr;
    ASSERT_NE(own, nullptr);
    own->SetDescription(u"target's");
    DexCodeDescription known(u"TREE");
    known.SetDescription(u"source's");
    DexCodeDescription fresh(u"ROCK");

    // The code alone decides the match. The descriptions differ so that the test can tell whose
    // entry came back and that it was not overwritten.
    EXPECT_EQ(m_cloner.CloneCodeDescription(&known), own);
    EXPECT_EQ(own->GetDescription(), CJovStringW(u"target's"));
    DexCodeDescription* copy = m_cloner.CloneCodeDescription(&fresh);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_target.GetCodeLibrary().FindEntry(u"ROCK"), copy);
    // TREE from the target plus the copied ROCK; the known code added nothing.
    EXPECT_EQ(m_target.GetCodeLibrary().GetEntryCount(), 2);
}

TEST_F(DataClonerTest, BlockDefinitionsAreAddedOnlyWhenTheSourceRegistersThem)
{
    auto registered = boost::make_shared<DexBlockDefinition>();
    registered->SetName(u"REG");
    auto circle = boost::make_shared<DexCircle>();
    registered->AddObject(circle);
    // Only this block is entered in the source document; the other stays outside it, and that
    // decides whether the copy is entered in the target.
    m_source.GetBlockDefinitions().AddBlockDefinition(registered, false);
    auto loose = boost::make_shared<DexBlockDefinition>();
    loose->SetName(u"LOOSE");

    DexBlockDefinition* copy = m_cloner.CloneBlockDefinition(registered.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_target.GetBlockDefinitions().FindBlockDefinition(u"REG", false).get(), copy);
    ASSERT_EQ(copy->GetObjectCount(), 1);
    // The circle inside the block is copied too. Sharing it would let a change in one document
    // reach the other.
    EXPECT_NE(copy->GetObject(0).get(), circle.get());
    // The block's objects went into no dataset.
    EXPECT_EQ(m_target.GetDatasetCount(), 0);

    DexBlockDefinition* looseCopy = m_cloner.CloneBlockDefinition(loose.get());
    // The copy is made even though the source document does not list the block; it is just not
    // entered in the target's list, whose count stays 1.
    ASSERT_NE(looseCopy, nullptr);
    EXPECT_EQ(looseCopy->GetName(), CJovStringW(u"LOOSE"));
    EXPECT_EQ(m_target.GetBlockDefinitions().GetBlockDefinitionCount(), 1);
    // Kept alive by the target for the inserts that point at it.
    EXPECT_NO_THROW(looseCopy->shared_from_this());
}

TEST_F(DataClonerTest, BlockObjectsNeedABlockAndAreAppendedOnce)
{
    DexDataset& a = SourceDataset(u"A");
    DexDesignPoint* point = AddPoint(a, u"P");
    // Copying Q first makes A the current dataset, so the test can check later that it is current
    // again and that P did not slip into it.
    m_cloner.CloneObjectInDataset(AddPoint(a, u"Q"), &a);
    DexBlockDefinition block;

    // Without a block nothing is recorded: a later call with one copies.
    EXPECT_EQ(m_cloner.CloneBlockObject(point, nullptr), nullptr);
    DexObject* copy = m_cloner.CloneBlockObject(point, &block);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_cloner.CloneBlockObject(point, &block), copy);
    // The repeated call returned the known copy and did not append it a second time.
    EXPECT_EQ(block.GetObjectCount(), 1);
    // The one object is the copy of Q. The copy of P belongs to the block alone.
    EXPECT_EQ(m_target.FindDataset(u"A")->GetOwnObjectCount(), 1);
    // The datasets current before come back.
    EXPECT_EQ(m_cloner.GetSourceDataset(), &a);
}

TEST_F(DataClonerTest, InsertsOfOneBlockCopyItsCircleIntoTheTarget)
{
    auto block = boost::make_shared<DexBlockDefinition>();
    block->SetName(u"B");
    auto circle = boost::make_shared<DexCircle>();
    circle->SetName(u"C");
    block->AddObject(circle);
    m_source.GetBlockDefinitions().AddBlockDefinition(block, false);
    DexDataset& a = SourceDataset(u"A");
    auto insert = std::make_unique<DexBlockInsert>();
    insert->SetBlockDefinition(block);
    insert->SetScale(0, 2);
    insert->SetScale(1, 2);
    // Kept before the move as the key for the cloner; the dataset owns the insert afterwards.
    DexObject* source = insert.get();
    a.AddObject(std::move(insert));

    // Copying the insert pulls in its block definition, and that in turn its circle, so one call
    // has to build three linked copies.
    auto* copy = dynamic_cast<DexBlockInsert*>(m_cloner.CloneObjectInDataset(source, &a));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetBlockDefinition(), nullptr);
    // The shared pointers differ, so the insert's copy refers to a new definition and not to the
    // source's.
    EXPECT_NE(copy->GetBlockDefinition(), block);
    EXPECT_EQ(copy->GetScale(0), 2);
    ASSERT_EQ(copy->GetBlockDefinition()->GetObjectCount(), 1);
    EXPECT_EQ(copy->GetBlockDefinition()->GetObject(0)->GetObjectType(), otCircle);
    EXPECT_NE(copy->GetBlockDefinition()->GetObject(0), circle);
}

TEST_F(DataClonerTest, ABlockThatInsertsItselfIsCopiedOnceWithoutEndlessRecursion)
{
    auto block = boost::make_shared<DexBlockDefinition>();
    block->SetName(u"SELF");
    auto inner = boost::make_shared<DexBlockInsert>();
    // The block holds the insert and the insert points back to the block, so a copy that simply
    // follows references would never end.
    inner->SetBlockDefinition(block);
    block->AddObject(inner);
    m_source.GetBlockDefinitions().AddBlockDefinition(block, false);

    // The log may hold older lines, so the test counts the difference: the blocked inner request
    // writes exactly one.
    const int before = CountLogLines("IEDataCloner:");
    DexBlockDefinition* copy = m_cloner.CloneBlockDefinition(block.get());
    EXPECT_EQ(CountLogLines("IEDataCloner:"), before + 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_target.GetBlockDefinitions().GetBlockDefinitionCount(), 1);
    ASSERT_EQ(copy->GetObjectCount(), 1);
    // The inner insert asked for its own block while that was being filled.
    auto* innerCopy = dynamic_cast<DexBlockInsert*>(copy->GetObject(0).get());
    ASSERT_NE(innerCopy, nullptr);
    // While the block is being filled its answer is not yet available, so the inner insert is left
    // without a definition.
    EXPECT_EQ(innerCopy->GetBlockDefinition(), nullptr);
    // Asked for afterwards, it is the one copy.
    EXPECT_EQ(m_cloner.CloneBlockDefinition(block.get()), copy);
    // Block and insert hold each other by shared pointers and would never be freed; clearing one
    // link breaks the ring.
    inner->SetBlockDefinition({}); // the test made a cycle of shares
}

TEST_F(DataClonerTest, TexturesOfOneImageShareOneImageCopy)
{
    // Both textures hold this one image object, and the copies must share an image in the same way
    // instead of doubling its data.
    auto image = boost::make_shared<DexTextureImage>();
    image->SetData(ifPng, {1, 2, 3});
    auto t1 = boost::make_shared<DexTexture>(image);
    t1->SetName(u"T1");
    auto t2 = boost::make_shared<DexTexture>(image);
    t2->SetName(u"T2");
    // A texture holding a null image, for the case at the end.
    auto bare = boost::make_shared<DexTexture>(boost::shared_ptr<DexTextureImage>());
    bare->SetName(u"T3");

    DexTexture* c1 = m_cloner.CloneTexture(t1.get());
    DexTexture* c2 = m_cloner.CloneTexture(t2.get());
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    ASSERT_NE(c1->GetImage(), nullptr);
    // The image is remembered by its source pointer as well, so the second texture gets the copy
    // made for the first.
    EXPECT_EQ(c1->GetImage(), c2->GetImage());
    EXPECT_NE(c1->GetImage(), image);
    EXPECT_EQ(c1->GetImage()->GetData(), image->GetData());
    const DexCustomStylesDictionary& styles = m_target.GetCustomStyles();
    // Two textures copied, but one image entered in the target.
    EXPECT_EQ(styles.GetTextureImageCount(), 1);
    EXPECT_EQ(styles.FindTexture(u"T2").get(), c2);

    // A texture without an image is copied without one.
    DexTexture* c3 = m_cloner.CloneTexture(bare.get());
    ASSERT_NE(c3, nullptr);
    EXPECT_EQ(c3->GetImage(), nullptr);
}

TEST_F(DataClonerTest, EquipmentKeepsItsKey)
{
    // The key 7 belongs to the source document's entry, not to the equipment, so the cloner has to
    // look it up there.
    DexRawDataEquipment* kept = m_source.AddRawDataEquipment(7, std::make_unique<DexOpticalRawDataEquipment>());
    kept->SetSerialNumber(u"S7");
    DexOpticalRawDataEquipment stray;

    DexRawDataEquipment* copy = m_cloner.CloneRawDataEquipment(kept);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, kept);
    EXPECT_EQ(m_target.FindRawDataEquipment(7), copy);
    EXPECT_EQ(copy->GetSerialNumber(), CJovStringW(u"S7"));
    // The stray equipment is in no source document and so has no key to be stored under: the
    // answer is null and not a copy under a made-up key.
    EXPECT_EQ(m_cloner.CloneRawDataEquipment(&stray), nullptr);
}

TEST_F(DataClonerTest, TasksAreFoundByUuidAndGetTheirParentBack)
{
    // The braces set the whole GUID to zero, so giving Data1 a different number is enough to keep
    // the ids apart.
    GUID shared{};
    shared.Data1 = 1;
    GUID parentId{};
    parentId.Data1 = 2;
    GUID childId{};
    childId.Data1 = 3;

    auto present = boost::make_shared<DexTask>();
    present->SetName(u"target's");
    present->SetGuid(shared);
    ASSERT_TRUE(m_target.GetManagement().AddTask(present));
    DexTask known;
    known.SetName(u"source's");
    known.SetGuid(shared);
    // The uuid decides: the target's task is returned and keeps its own name.
    EXPECT_EQ(m_cloner.CloneTask(&known), present.get());
    EXPECT_EQ(present->GetName(), CJovStringW(u"target's"));

    auto parent = boost::make_shared<DexTask>();
    parent->SetName(u"Parent");
    parent->SetGuid(parentId);
    auto child = boost::make_shared<DexTask>();
    child->SetName(u"Child");
    child->SetGuid(childId);
    // Parent and child are linked in two separate calls, one per direction; the child list alone
    // does not set the child's parent.
    parent->AddChildTask(child);
    child->SetParentTask(parent);

    DexTask* parentCopy = m_cloner.CloneTask(parent.get());
    ASSERT_NE(parentCopy, nullptr);
    EXPECT_EQ(m_cloner.CloneTask(parent.get()), parentCopy);
    DexTask* childCopy = m_cloner.CloneTask(child.get());
    ASSERT_NE(childCopy, nullptr);
    // The parent link is weak and must be locked before comparing. It leads to the parent's copy,
    // not to the source task.
    EXPECT_EQ(childCopy->GetParentTask().lock().get(), parentCopy);
    // The task that was there, the parent and the child: asking for the child by itself did not
    // add it twice.
    EXPECT_EQ(m_target.GetManagement().GetTaskCount(), 3);
}

// Every copy leaves the target's tasks as a full pass of LinkParents
// would: the target's own, those others add between two copies, and a
// child shared by two parents, which the parent listed last keeps.
TEST_F(DataClonerTest, CopiedTasksAreLinkedAsAFullPassWouldLinkThem)
{
    DexManagement& target = m_target.GetManagement();
    const auto makeTask = [](const char16_t* name, unsigned long id) {
        auto task = boost::make_shared<DexTask>();
        task->SetName(name);
        GUID guid{};
        guid.Data1 = id;
        task->SetGuid(guid);
        return task;
    };
    auto ownParent = makeTask(u"own parent", 900);
    auto ownChild = makeTask(u"own child", 901);
    ownParent->AddChildTask(ownChild);
    // The child is added before its parent, so it can be linked only once the parent is in the
    // list as well.
    ASSERT_TRUE(target.AddTask(ownChild));
    ASSERT_TRUE(target.AddTask(ownParent));

    auto root = makeTask(u"root", 1);
    auto first = makeTask(u"first", 2);
    auto second = makeTask(u"second", 3);
    auto shared = makeTask(u"shared", 4);
    auto nameless = makeTask(u"", 5);
    auto namelessChild = makeTask(u"nameless child", 6);
    root->AddChildTask(first);
    root->AddChildTask(second);
    // Shared becomes a child of both first and second, which makes the result depend on the order
    // in which the copies are listed.
    first->AddChildTask(shared);
    second->AddChildTask(shared);
    // The parent without a name is not accepted into the task list, but its child is.
    nameless->AddChildTask(namelessChild);

    DexTask* rootCopy = m_cloner.CloneTask(root.get());
    ASSERT_NE(rootCopy, nullptr);
    // Copying an unrelated tree also linked the tasks that the target already had.
    EXPECT_EQ(ownChild->GetParentTask().lock(), ownParent);

    auto outsider = makeTask(u"outsider", 700);
    auto outsiderChild = makeTask(u"outsider child", 701);
    outsider->AddChildTask(outsiderChild);
    // These tasks enter the target behind the cloner's back, between two copies, so links worked
    // out at the first copy would miss them.
    ASSERT_TRUE(target.AddTask(outsiderChild));
    ASSERT_TRUE(target.AddTask(outsider));
    DexTask* namelessCopy = m_cloner.CloneTask(nameless.get());
    ASSERT_NE(namelessCopy, nullptr);
    EXPECT_EQ(outsiderChild->GetParentTask().lock(), outsider);

    // The copies as listed: shared, first, second, root, nameless child.
    ASSERT_EQ(target.GetTaskCount(), 2 + 5 + 2);
    const auto copyOf = [&](const DexTask& source) { return target.FindTaskByGuid(source.GetGuid()); };
    // Both first and second claim it. Children are listed before their parents and second comes
    // after first, so second is the last to set the link.
    EXPECT_EQ(copyOf(*shared)->GetParentTask().lock(), copyOf(*second));
    EXPECT_EQ(copyOf(*first)->GetParentTask().lock().get(), rootCopy);
    EXPECT_EQ(copyOf(*namelessChild)->GetParentTask().lock(), nullptr); // its parent is no listed task

    // The links are recorded, a full pass is run, and nothing may change. The vector holds shared
    // pointers, so the parents compared cannot vanish in between.
    std::vector<boost::shared_ptr<DexTask>> parents;
    for (int i = 0; i < target.GetTaskCount(); ++i)
        parents.push_back(target.GetTask(i)->GetParentTask().lock());
    target.LinkParents();
    for (int i = 0; i < target.GetTaskCount(); ++i)
        EXPECT_EQ(target.GetTask(i)->GetParentTask().lock(), parents[std::size_t(i)]) << i;
}

// A part of a kind that no class stands for.
class StrayPart : public DexHorizontalAlignment {
public:
    // The class derives from the horizontal alignment but reports another kind. The cloner goes by
    // this number, so the base class does not help it.
    int GetPartKind() const override { return 4; }
};

TEST_F(DataClonerTest, APartOfUnknownKindIsNullAndNotTriedAgain)
{
    StrayPart stray;
    EXPECT_EQ(m_cloner.CloneAlignmentPart(&stray), nullptr);
    // The second call gets the same null from the memory, and neither call leaves a part in the
    // target.
    EXPECT_EQ(m_cloner.CloneAlignmentPart(&stray), nullptr);
    EXPECT_EQ(m_target.GetAlignmentParts().GetPartCount(IDexAlignmentPart::KindHorizontal), 0);

    DexHorizontalAlignment part;
    part.SetName(u"H");
    IDexAlignmentPart* copy = m_cloner.CloneAlignmentPart(&part);
    ASSERT_NE(copy, nullptr);
    // A part is stored in the target under its kind and name, and the copy returned is that stored
    // part.
    EXPECT_EQ(m_target.GetAlignmentParts().FindPart(IDexAlignmentPart::KindHorizontal, u"H"), copy);
}

TEST_F(DataClonerTest, ByReferencePolylinePointsAreCopiedIntoTheDataset)
{
    DexDataset& a = SourceDataset(u"A");
    DexDesignPoint* p1 = AddPoint(a, u"P1");
    DexDesignPoint* p2 = AddPoint(a, u"P2");
    // The line only refers to its points, which belong to the dataset. Copying it therefore has to
    // bring the points along, or the copy would point into the source.
    auto line = std::make_unique<DexPolyLine>(true);
    line->AddReference(p1, 0.0, false);
    line->AddReference(p2, 0.0, false);
    DexObject* source = line.get();
    a.AddObject(std::move(line));

    auto* copy = dynamic_cast<DexPolyLine*>(m_cloner.CloneObjectInDataset(source, &a));
    ASSERT_NE(copy, nullptr);
    DexDataset* target = m_target.FindDataset(u"A");
    // The line and its two points, although only the line was asked for.
    ASSERT_EQ(target->GetOwnObjectCount(), 3);
    EXPECT_NE(target->FindObject(u"P1"), nullptr);
    EXPECT_NE(target->FindObject(u"P1"), p1);
    // P1 was copied on behalf of the line; asking for it directly returns that copy and adds none.
    EXPECT_EQ(m_cloner.CloneObjectInDataset(p1, &a), target->FindObject(u"P1"));
}

TEST_F(DataClonerTest, RawDataRecordsAreCopiedByTheirClass)
{
    DexDataset& a = SourceDataset(u"A");
    // A position reported as total-station data is still a GNSS record.
    DexGpsPosition position;
    position.SetName(u"G");
    // The reported kind contradicts the class on purpose. Had the cloner chosen by kind, as it
    // does for alignment parts, the cast below would fail.
    position.SetTypeRawData(IDexRawDataInterface::KindTotalStation);
    DexRawNote note;

    IDexRawDataInterface* copy = m_cloner.CloneRawDataRecord(&position, &a);
    ASSERT_NE(copy, nullptr);
    auto* gnss = dynamic_cast<DexGpsPosition*>(copy);
    ASSERT_NE(gnss, nullptr);
    EXPECT_EQ(gnss->GetName(), CJovStringW(u"G"));
    // The reported kind is plain data and is copied unchanged.
    EXPECT_EQ(gnss->GetTypeRawData(), IDexRawDataInterface::KindTotalStation);
    IDexRawDataInterface* noteCopy = m_cloner.CloneRawDataRecord(&note, &a);
    ASSERT_NE(dynamic_cast<DexRawNote*>(noteCopy), nullptr);

    const DexRawData* rawData = m_target.FindDataset(u"A")->GetRawData();
    ASSERT_NE(rawData, nullptr);
    // The raw data store is made in the target dataset on demand, and the records keep the order
    // in which they were copied.
    ASSERT_EQ(rawData->GetRawDataCount(), 2);
    EXPECT_EQ(rawData->GetRawData(0), copy);
    EXPECT_EQ(rawData->GetRawData(1), noteCopy);
}

TEST_F(DataClonerTest, SourceDatasetsAreFoundByTheNamesTheyHold)
{
    DexDataset& a = SourceDataset(u"A");
    DexDataset& b = SourceDataset(u"B");
    AddPoint(b, u"P");
    auto alignment = std::make_unique<DexAlignment>();
    alignment->SetName(u"AL");
    a.AddAlignment(std::move(alignment));
    auto region = std::make_unique<DexRegion>();
    region->SetName(u"R");
    b.AddRegion(std::move(region));

    // The type -1 accepts an object of whatever type; with a given type both name and type have to
    // fit, so asking for an area named P finds nothing.
    EXPECT_EQ(m_cloner.FindSourceDatasetOfObject(u"P", -1), &b);
    EXPECT_EQ(m_cloner.FindSourceDatasetOfObject(u"P", otDesignPoint), &b);
    EXPECT_EQ(m_cloner.FindSourceDatasetOfObject(u"P", otArea), nullptr);
    EXPECT_EQ(m_cloner.FindSourceDatasetOfAlignment(u"AL"), &a);
    EXPECT_EQ(m_cloner.FindSourceDatasetOfRegion(u"R"), &b);
    // A name that no source dataset holds gives null, which callers have to expect.
    EXPECT_EQ(m_cloner.FindSourceDatasetOfRegion(u"none"), nullptr);
}

TEST_F(DataClonerTest, RecordsTheTargetHoldsAlreadyAreTakenAsTheyAre)
{
    // Runs by name, antenna settings by model and serial number, prisms by
    // content, station-equation sets by name.
    auto run = std::make_unique<DexDLRun>();
    run->SetName(u"R");
    // The notes mark the target's run, so the test can see that it was returned without being
    // changed.
    run->SetNotes(u"target's");
    m_target.AddDlRun(std::move(run));
    DexDLRun sourceRun;
    sourceRun.SetName(u"R");
    DexDLRun otherRun;
    otherRun.SetName(u"R2");
    EXPECT_EQ(m_cloner.CloneDlRun(&sourceRun), m_target.FindDlRun(u"R"));
    EXPECT_EQ(m_target.FindDlRun(u"R")->GetNotes(), CJovStringW(u"target's"));
    DexDLRun* runCopy = m_cloner.CloneDlRun(&otherRun);
    ASSERT_NE(runCopy, nullptr);
    EXPECT_EQ(m_target.FindDlRun(u"R2"), runCopy);

    DexGpsAntennaSettings antenna;
    antenna.SetModel(u"M");
    antenna.SetSerialNumber(u"1");
    // Same model, other serial number: half a match is no match, so this one is copied to index 1.
    DexGpsAntennaSettings otherSerial = antenna;
    otherSerial.SetSerialNumber(u"2");
    m_target.AddGpsAntennaSettings(antenna.Clone());
    EXPECT_EQ(m_cloner.CloneGpsAntennaSettings(&antenna), m_target.GetGpsAntennaSettings(0));
    DexGpsAntennaSettings* antennaCopy = m_cloner.CloneGpsAntennaSettings(&otherSerial);
    EXPECT_EQ(antennaCopy, m_target.GetGpsAntennaSettings(1));

    DexPrismInfo prism;
    prism.SetName(u"P");
    prism.SetConstant(-0.03);
    DexPrismInfo* prismCopy = m_cloner.ClonePrismInfo(&prism);
    ASSERT_NE(prismCopy, nullptr);
    EXPECT_NE(prismCopy, &prism);
    // Another object with equal content. The cloner does not know its address, so it is the
    // comparison with the target's prisms that finds the first copy.
    DexPrismInfo same = prism;
    EXPECT_EQ(m_cloner.ClonePrismInfo(&same), prismCopy);
    EXPECT_EQ(m_target.GetPrismInfoCount(), 1);

    DexStaEquationSet set;
    set.SetName(u"S");
    DexStaEquation equation;
    equation.SetValue(DexStaEquation::Internal, 100);
    equation.SetValue(DexStaEquation::Ahead, 150);
    ASSERT_TRUE(set.AddEquation(&equation));
    DexStaEquationSet* setCopy = m_cloner.CloneStaEquationSet(&set);
    ASSERT_NE(setCopy, nullptr);
    DexStaEquationSet sameName;
    sameName.SetName(u"S");
    // The second set has no equations, yet the first copy is returned: the name decides and the
    // content is not compared.
    EXPECT_EQ(m_cloner.CloneStaEquationSet(&sameName), setCopy);
    EXPECT_EQ(m_target.GetStaEquationSets().GetCount(), 1);
}

TEST_F(DataClonerTest, RoadTemplatesAreFoundUnderTheSourcesName)
{
    // The target has no template dictionary yet. The copy has to create one and take over this
    // option flag from the source's dictionary.
    m_source.SetRoadTemplates(std::make_unique<DexRoadTemplatesDictionary>(true));
    DexRoadTemplate source;
    source.SetName(u"T");
    source.SetId(u"id-of-source");

    DexRoadTemplate* copy = m_cloner.CloneRoadTemplate(&source);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(m_target.GetRoadTemplates(), nullptr);
    EXPECT_TRUE(m_target.GetRoadTemplates()->GetOptionFlag());
    EXPECT_EQ(copy->GetName(), CJovStringW(u"T"));
    // The copy is filed under the source's id while the template keeps its name T, so a search by
    // key needs the id.
    EXPECT_EQ(m_target.GetRoadTemplates()->FindEntry(u"id-of-source"), copy);

    // A template named like the target's key is found; the key is its id.
    DexRoadTemplate keyed;
    keyed.SetName(u"id-of-source");
    EXPECT_EQ(m_cloner.CloneRoadTemplate(&keyed), copy);
}

TEST_F(DataClonerTest, SessionsAreFoundByKindAndSessionText)
{
    DexTSSurveyorInfo surveyor;
    surveyor.Session = u"S1";
    DexTsObsSession present;
    present.SetSurveyorInfo(surveyor);
    m_target.SetObsSessionData(std::make_unique<DexObsSessionData>());
    // The pointer returned by AddSession is the stored session, and the one the cloner should find
    // again.
    IDexObsSessionInterface* kept = m_target.GetObsSessionData()->AddSession(present.Clone());

    DexTsObsSession sameText;
    sameText.SetSurveyorInfo(surveyor);
    DexGnssObsSession otherKind;
    otherKind.SetSurveyorInfo(surveyor);
    DexTsObsSession plain;

    EXPECT_EQ(m_cloner.CloneObsSession(&sameText), kept);
    // The session text is the same, but the kind differs, so a new session is made instead of
    // handing out one of the wrong class.
    IDexObsSessionInterface* gnss = m_cloner.CloneObsSession(&otherKind);
    ASSERT_NE(gnss, nullptr);
    EXPECT_NE(gnss, kept);
    EXPECT_EQ(gnss->GetSessionKind(), IDexObsSessionInterface::KindGnss);
    IDexObsSessionInterface* plainCopy = m_cloner.CloneObsSession(&plain);
    ASSERT_NE(plainCopy, nullptr);
    // The present one, the GNSS copy and the copy of the plain session, which did not match the
    // stored S1.
    EXPECT_EQ(m_target.GetObsSessionData()->GetSessionCount(), 3);
}

TEST_F(DataClonerTest, ALocationFindsTheDatasetsOfItsRecordsByName)
{
    DexDataset& b = SourceDataset(u"B");
    auto area = std::make_unique<DexArea>(false);
    area->SetName(u"Cut");
    area->SetId(u"area-id");
    // Kept before the move, since the location refers to the area that the dataset owns.
    auto* sourceArea = area.get();
    b.AddObject(std::move(area));
    DexArea stray(false);
    stray.SetName(u"Nowhere");

    DexTaskLocation location;
    location.SetName(u"L");
    location.AddArea(sourceArea);
    location.AddArea(&stray);
    // The call names no dataset. The cloner has to find out by name which source dataset an area
    // belongs to, here B, and copy it there.
    DexTaskLocation* copy = m_cloner.CloneLocation(&location);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_target.GetManagement().GetLocationCount(), 1);
    // The area of no source dataset is left out.
    ASSERT_EQ(copy->GetAreaCount(), 1);
    DexDataset* targetB = m_target.FindDataset(u"B");
    ASSERT_NE(targetB, nullptr);
    EXPECT_EQ(copy->GetArea(0), targetB->FindObject(u"Cut"));
    EXPECT_NE(copy->GetArea(0), sourceArea);
}

TEST_F(DataClonerTest, CopiesNoStoreTakesLiveWithTheTarget)
{
    // No dataset is current: the copy goes to no dataset but stays alive.
    DexDesignPoint point;
    point.SetName(u"P");
    // Orphans are copies that no store accepted and the target keeps alive. The count is taken
    // first so that the test measures what is added.
    const int before = m_target.GetOrphanCount();
    // The copy succeeds in spite of the missing dataset, unlike the alignment earlier, which gave
    // null: plain objects may stand alone.
    DexObject* copy = m_cloner.CloneObject(&point);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), CJovStringW(u"P"));
    EXPECT_EQ(m_target.GetOrphanCount(), before + 1);

    // A task without a name is refused by the management and kept aside.
    DexTask nameless;
    DexTask* task = m_cloner.CloneTask(&nameless);
    // The caller still gets a usable task, although the management's list remains empty.
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(m_target.GetManagement().GetTaskCount(), 0);
    EXPECT_EQ(m_target.GetOrphanCount(), before + 2);
}

TEST_F(DataClonerTest, AForesightTakesADeepMeasurementAndTheTargetsSetupAndSession)
{
    DexDataset& a = SourceDataset(u"A");
    DexTSRawStn setup(12);
    setup.SetName(u"STN");
    DexTsObsSession session;
    DexTSRawFS foresight(0, 11);
    foresight.SetName(u"FS");
    DexTSRawData measurement(0);
    // The value is there to be found again in the copied measurement, which has to be a separate
    // object with the same content.
    measurement.SetValue(0, 123.25);
    foresight.SetTSData(measurement);
    // Station and session are local objects held by reference, so the cloner must replace both
    // pointers by copies that live in the target.
    ASSERT_TRUE(foresight.SetStation(&setup));
    foresight.SetSession(&session);

    auto* copy = dynamic_cast<DexTSRawFS*>(m_cloner.CloneRawDataRecord(&foresight, &a));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetTSData(), nullptr);
    EXPECT_NE(copy->GetTSData(), foresight.GetTSData());
    EXPECT_EQ(copy->GetTSData()->GetValue(0), 123.25);

    // The setup is a raw-data record of the same target dataset, the
    // session one of the target's store.
    const DexRawData* rawData = m_target.FindDataset(u"A")->GetRawData();
    ASSERT_NE(rawData, nullptr);
    // Two records from one call: the setup comes first because the foresight's copy needs it to
    // point at, then the foresight itself.
    ASSERT_EQ(rawData->GetRawDataCount(), 2);
    ASSERT_NE(copy->GetStation(), nullptr);
    EXPECT_NE(copy->GetStation(), &setup);
    EXPECT_EQ(copy->GetStation()->GetName(), CJovStringW(u"STN"));
    EXPECT_EQ(rawData->GetRawData(0), copy->GetStation());
    EXPECT_EQ(rawData->GetRawData(1), copy);
    ASSERT_NE(m_target.GetObsSessionData(), nullptr);
    ASSERT_EQ(m_target.GetObsSessionData()->GetSessionCount(), 1);
    EXPECT_EQ(copy->GetSession(), m_target.GetObsSessionData()->GetSession(0));
}

// CreateEmptyObject picks the class from the model's type and returns a new object that the caller
// owns. Alignments and regions give null, so callers must check the result.
TEST(CreateEmptyObjectTest, AlignmentsAndRegionsHaveNoEmptyObject)
{
    DexAlignment alignment;
    DexRegion region;
    EXPECT_EQ(CreateEmptyObject(alignment), nullptr);
    EXPECT_EQ(CreateEmptyObject(region), nullptr);

    DexCircle circle;
    DexTextLabel label;
    // The models are passed through the base interface, so the choice has to be made at run time
    // and not from the static type.
    const IDexObjInterface* models[] = {&circle, &label};
    for (const IDexObjInterface* model : models) {
        std::unique_ptr<DexObject> made = CreateEmptyObject(*model);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObjectType(), model->GetObjectType());
    }
}

} // namespace
