/*
 * Drives the measurement record through its setters and compares what the getters hand back, then
 * does the same for the prism description it can point to. The tests share no objects, but a
 * refused or doubtful call is counted by Checks(), so the one test that expects a report compares
 * the count before and after. Much of the code deals with values that influence each other: a
 * prism changes the target type, a recorded face overrides the angle, and the ways of copying
 * differ in what they take along.
 */
#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IETSRawData.h"

#include "TestCloner.h"
#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(TSMeasurementTest, NewRecordHoldsZerosAndUnknownTarget)
{
    DexTSRawData data(DexTSRawData::ContentSlopeDistance);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data.GetValue(i), 0.0) << i;
    // Plain numbers pin the enumerators' values: the record was built with ContentSlopeDistance,
    // so that constant has to stay 0.
    EXPECT_EQ(data.GetContentType(), 0);
    EXPECT_EQ(data.GetTargetType(), DexTSRawData::TargetUnknown);
    EXPECT_EQ(data.GetMethod(), 0);
    EXPECT_EQ(data.GetOffsetMode(), 0);
    EXPECT_EQ(data.GetSetNum(), 0);
    EXPECT_EQ(data.GetPrism(), nullptr);
    EXPECT_EQ(data.GetFace(), DexTSRawData::FaceNotRecorded);
    EXPECT_FALSE(data.IsRemeasured() || data.GetSecondFlag() || data.GetThirdFlag());
}

TEST(TSMeasurementTest, ValuesOutsideTheGroupAreIgnored)
{
    DexTSRawData data(DexTSRawData::ContentUndefined);
    for (int i = 0; i < 4; ++i)
        data.SetValue(i, i + 0.5);
    // The group has the indexes 0 to 3, so 4 and -1 are the nearest ones outside. Writing there is
    // dropped and reading there gives -1.0, which a valid slot could hold as well, so the result
    // alone does not prove a bad index.
    data.SetValue(4, 9.0);
    data.SetValue(-1, 9.0);
    EXPECT_EQ(data.GetValue(4), -1.0);
    EXPECT_EQ(data.GetValue(-1), -1.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data.GetValue(i), i + 0.5);
}

TEST(TSMeasurementTest, FlagsAreIndependent)
{
    DexTSRawData data(0);
    // Each flag is seen once set while others are clear or clear while others are set, which would
    // expose two flags sharing storage.
    data.SetSecondFlag(true);
    EXPECT_TRUE(data.GetSecondFlag());
    EXPECT_FALSE(data.IsRemeasured());
    EXPECT_FALSE(data.GetThirdFlag());
    data.SetRemeasured(true);
    data.SetThirdFlag(true);
    data.SetSecondFlag(false);
    EXPECT_TRUE(data.IsRemeasured());
    EXPECT_FALSE(data.GetSecondFlag());
    EXPECT_TRUE(data.GetThirdFlag());
}

TEST(TSMeasurementTest, PrismMakesThePrismTargetAndNoneLeavesIt)
{
    DexPrismInfo prism;
    DexTSRawData data(0);
    data.SetTargetType(DexTSRawData::TargetSheeting);
    // A null prism changes no target type, while a real one forces TargetPrism. The order of calls
    // therefore matters: a target type set after the prism stays, as the reflectorless case below
    // shows.
    data.SetPrism(nullptr);
    EXPECT_EQ(data.GetTargetType(), DexTSRawData::TargetSheeting);
    data.SetPrism(&prism);
    EXPECT_EQ(data.GetTargetType(), DexTSRawData::TargetPrism);
    EXPECT_EQ(data.GetPrism(), &prism);
    data.SetTargetType(DexTSRawData::TargetReflectorless);
    data.SetPrism(nullptr);
    EXPECT_EQ(data.GetPrism(), nullptr);
    EXPECT_EQ(data.GetTargetType(), DexTSRawData::TargetReflectorless);
}

TEST(TSMeasurementTest, VerticalAnglesConvertBothWays)
{
    struct Case {
        double zenith;
        double exchange;
    };
    // Both directions compute 90 minus the angle and add 360 when that is negative. Zenith 100
    // gives -10, hence 350, and 350 gives -260, hence 100 again. Zenith 359 gives -269, hence 91.
    const Case cases[] = {{80, 10}, {100, 350}, {270, 180}, {90, 0}, {0, 90}, {180, 270}, {359, 91}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(VerticalAngleToExchange(c.zenith, false), c.exchange) << c.zenith;
        EXPECT_DOUBLE_EQ(VerticalAngleFromExchange(c.exchange, false), c.zenith) << c.exchange;
    }
    // With the second argument true the value is a difference of angles: only its sign turns,
    // without the 90 degree offset and without wrapping into 0 to 360.
    EXPECT_DOUBLE_EQ(VerticalAngleToExchange(0.002, true), -0.002);
    EXPECT_DOUBLE_EQ(VerticalAngleFromExchange(-0.002, true), 0.002);
}

TEST(TSMeasurementTest, FaceIsTheRecordedOneOrTheZenithsSide)
{
    struct Case {
        int contentType;
        double v0, v1, v2;
        bool second;
    };
    // A zenith above 180 means second face. It is read from value 1 for a slope distance and from
    // value 0 for a vertical angle alone. For ContentHorizDistance value 1 is the horizontal and
    // value 2 the vertical part, and the zenith is 90 minus their elevation, plus 360 if negative.
    const Case cases[] = {
        {DexTSRawData::ContentSlopeDistance, 0, 250, 10, true},
        {DexTSRawData::ContentSlopeDistance, 0, 80, 10, false},
        {DexTSRawData::ContentSlopeDistance, 0, 180, 10, false}, // on the border: first face
        {DexTSRawData::ContentVertAngleOnly, 200, 0, 0, true},
        {DexTSRawData::ContentVertAngleOnly, 95, 0, 0, false},
        // Horizontal and vertical distance: the elevation gives the zenith.
        {DexTSRawData::ContentHorizDistance, 0, 10, 10, false},  // zenith 45
        {DexTSRawData::ContentHorizDistance, 0, -10, 0, true},   // elevation 180 (above 90): zenith 270
        {DexTSRawData::ContentHorizDistance, 0, -10, -10, true}, // elevation -135: zenith 225
        // Other kinds never derive it.
        {DexTSRawData::ContentAngles, 0, 250, 0, false},
        {DexTSRawData::ContentHorizVertDistance, -10, -10, 0, false},
    };
    for (const auto& c : cases) {
        DexTSRawData data(c.contentType);
        data.SetValue(0, c.v0);
        data.SetValue(1, c.v1);
        data.SetValue(2, c.v2);
        EXPECT_EQ(data.IsSecondFace(), c.second) << c.contentType << " " << c.v0 << " " << c.v1 << " " << c.v2;
    }

    // A recorded face beats the angle. Zenith 250 alone would mean second face, yet the recorded 0
    // gives the first, and 80 with a recorded 1 gives the second.
    DexTSRawData recorded(DexTSRawData::ContentSlopeDistance);
    recorded.SetValue(1, 250);
    recorded.SetFace(0);
    EXPECT_EQ(recorded.GetFace(), DexTSRawData::FaceFirst);
    EXPECT_FALSE(recorded.IsSecondFace());
    recorded.SetValue(1, 80);
    recorded.SetFace(1);
    EXPECT_EQ(recorded.GetFace(), DexTSRawData::FaceSecond);
    EXPECT_TRUE(recorded.IsSecondFace());
}

TEST(TSMeasurementTest, UnsetZenithIsReportedAndGivesFirstFace)
{
    for (int type : {DexTSRawData::ContentSlopeDistance, DexTSRawData::ContentVertAngleOnly}) {
        DexTSRawData data(type);
        // DBL_MAX marks a value that was not set. It is greater than 180, so a bare comparison
        // would answer second face; the record has to recognise it first, report once and answer
        // first face.
        data.SetValue(type == DexTSRawData::ContentVertAngleOnly ? 0 : 1, DBL_MAX);
        const int before = Checks();
        EXPECT_FALSE(data.IsSecondFace());
        EXPECT_EQ(Checks(), before + 1) << type;
    }
}

TEST(TSMeasurementTest, CopyConstructionLeavesTheTextsAssignmentTakesThem)
{
    DexPrismInfo prism;
    DexTSRawData source(DexTSRawData::ContentOffset);
    source.SetValue(2, 7.5);
    source.SetMethod(1);
    source.SetOffsetMode(-8);
    source.SetSetNum(4);
    source.SetPrism(&prism);
    source.SetFace(1);
    source.SetRemeasured(true);
    source.SetThirdFlag(true);
    source.GetTexts1().push_back(CJovStringW(u"a"));
    source.GetTexts2().push_back(CJovStringW(u"b"));

    // Holds what the three ways of copying have in common. The texts are checked apart because
    // copy construction treats them differently, and the second flag stays false in the source to
    // reveal a mix-up with its set neighbours.
    const auto same = [&](const DexTSRawData& copy) {
        EXPECT_EQ(copy.GetContentType(), 3);
        EXPECT_EQ(copy.GetValue(2), 7.5);
        EXPECT_EQ(copy.GetMethod(), 1);
        EXPECT_EQ(copy.GetOffsetMode(), -8);
        EXPECT_EQ(copy.GetSetNum(), 4);
        EXPECT_EQ(copy.GetPrism(), &prism);
        EXPECT_EQ(copy.GetTargetType(), DexTSRawData::TargetPrism);
        EXPECT_EQ(copy.GetFace(), DexTSRawData::FaceSecond);
        EXPECT_TRUE(copy.IsRemeasured());
        EXPECT_TRUE(copy.GetThirdFlag());
        EXPECT_FALSE(copy.GetSecondFlag());
    };

    // Copy construction takes the values but starts with empty text lists, so code that needs the
    // texts has to assign or use CopyFrom.
    const DexTSRawData constructed(source);
    same(constructed);
    EXPECT_TRUE(constructed.GetTexts1().empty());
    EXPECT_TRUE(constructed.GetTexts2().empty());

    DexTSRawData assigned(0);
    assigned = source;
    same(assigned);
    ASSERT_EQ(assigned.GetTexts1().size(), 1u);
    EXPECT_EQ(assigned.GetTexts2()[0], CJovStringW(u"b"));

    // Assigning a record to itself must neither empty the text lists nor double them.
    assigned = assigned;
    EXPECT_EQ(assigned.GetTexts1().size(), 1u);

    DexTSRawData copied(0);
    copied.CopyFrom(source, nullptr);
    same(copied);
    EXPECT_EQ(copied.GetTexts1().size(), 1u);
}

TEST(TSMeasurementTest, CopyFromSetsPrismTargetOnlyWhenAPrismComes)
{
    DexPrismInfo kept;
    DexPrismInfo shared;
    DexTSRawData target(0);
    target.SetPrism(&kept);

    DexTSRawData noPrism(0);
    noPrism.SetTargetType(DexTSRawData::TargetSheeting);
    // The target type is taken from the source although its null prism is not, so afterwards the
    // record still points to a prism while its type says sheeting.
    target.CopyFrom(noPrism, nullptr);
    EXPECT_EQ(target.GetPrism(), &kept); // a source without prism leaves it
    EXPECT_EQ(target.GetTargetType(), DexTSRawData::TargetSheeting);

    DexTSRawData withPrism(0);
    withPrism.SetPrism(&shared);
    // Set after the prism, so the source itself is reflectorless. The copy still ends as
    // TargetPrism, because taking over a prism sets the type again.
    withPrism.SetTargetType(DexTSRawData::TargetReflectorless);
    target.CopyFrom(withPrism, nullptr);
    EXPECT_EQ(target.GetPrism(), &shared);
    EXPECT_EQ(target.GetTargetType(), DexTSRawData::TargetPrism);
}

TEST(TSMeasurementTest, ClonerMakesAnOwnedDeepCopy)
{
    DexTSRawData source(DexTSRawData::ContentAngles);
    source.SetValue(1, 91.5);
    source.GetTexts1().push_back(CJovStringW(u"t"));

    jov::ie::test::TestCloner cloner;
    // The caller owns the clone, hence the unique_ptr. Unlike copy construction, cloning brings
    // the texts along.
    std::unique_ptr<DexTSRawData> copy(cloner.Get().CloneTSRawData(&source));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &source);
    EXPECT_EQ(copy->GetContentType(), DexTSRawData::ContentAngles);
    EXPECT_EQ(copy->GetValue(1), 91.5);
    EXPECT_EQ(copy->GetTexts1().size(), 1u);
    EXPECT_EQ(cloner.Get().CloneTSRawData(nullptr), nullptr);
}

TEST(PrismInfoTest, EqualByNameAndConstant)
{
    DexPrismInfo a;
    a.SetName(CJovStringW(u"A"));
    a.SetConstant(-30);
    DexPrismInfo b;
    b.SetName(CJovStringW(u"A"));
    b.SetConstant(-30);
    EXPECT_TRUE(a == b);

    DexPrismInfo lower;
    lower.SetName(CJovStringW(u"a"));
    lower.SetConstant(-30);
    EXPECT_FALSE(a == lower);

    // The constant is compared without tolerance, so a difference of 0.0001 already makes another
    // prism, just as the case of a letter in the name does.
    b.SetConstant(-30.0001);
    EXPECT_FALSE(a == b);

    const auto clone = a.Clone();
    EXPECT_TRUE(*clone == a);
    EXPECT_NE(clone.get(), &a);

    const DexPrismInfo fresh;
    EXPECT_TRUE(fresh.GetName().IsEmpty());
    EXPECT_EQ(fresh.GetConstant(), 0.0);
}

} // namespace
