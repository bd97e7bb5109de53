/*
 * Pins down three behaviours of the geoid record: its defaults, a kind number that follows
 * whichever definition was set last, and what CopyFrom takes from the source. The kind goes from 2
 * on a new record to 0 with a regional geoid and 1 with a correction table.
 */
#include "ieObjects/IEGeoid.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

using namespace jov::ie::cs_utils;
using jov_text::CJovStringW;

TEST(GeoidTest, Defaults)
{
    const DexGeoid geoid;
    EXPECT_EQ(geoid.GetGeoidKind(), 2);
    EXPECT_EQ(geoid.GetSource(), 3);
    EXPECT_EQ(geoid.GetDatumName(), CJovStringW(u"WGS84"));
    EXPECT_FALSE(geoid.GetDatum());
    EXPECT_EQ(geoid.GetCorrectionTableCount(), 0);
    EXPECT_EQ(geoid.GetRegionalGeoid().Type, CJovStringW(u"gff"));
    EXPECT_TRUE(geoid.GetRegionalGeoid().GetFileName().IsEmpty());
    EXPECT_EQ(geoid.GetRegionalGeoid().GetDataFolderSuffix(), CJovStringW(u".extdata\\CSRefID\\RegionalGeoid"));
    EXPECT_EQ(geoid.GetDistanceUnits(), 0);
    EXPECT_EQ(geoid.GetLatLonUnits(), 3);
}

TEST(GeoidTest, KindFollowsTheLastDefinition)
{
    DexGeoid geoid;
    DexRegionalGeoid file;
    file.SetFileName(u"C:/geoids/egm.gff");
    geoid.SetRegionalGeoid(file, u"ggf");
    EXPECT_EQ(geoid.GetGeoidKind(), 0);
    // Adding a table only switches the kind. The regional geoid set before needs no clearing
    // first.
    geoid.AddCorrectionTable(CorrectionTable());
    EXPECT_EQ(geoid.GetGeoidKind(), 1);
    geoid.SetRegionalGeoid(file, u"gff");
    EXPECT_EQ(geoid.GetGeoidKind(), 0);
    EXPECT_EQ(geoid.GetCorrectionTableCount(), 1);
    // Index 1 is one past the single table; an index outside the range gives null on either side.
    EXPECT_EQ(geoid.GetCorrectionTable(1), nullptr);
    EXPECT_EQ(geoid.GetCorrectionTable(-1), nullptr);
}

TEST(GeoidTest, CopyFromSharesDatumAndKeepsCatalogueCode)
{
    DexGeoid source;
    source.SetName(u"EGM2008");
    source.SetCTCode(u"SRC");
    source.SetDatum(boost::make_shared<DexDatum>());
    source.AddCorrectionTable(CorrectionTable());
    DexGeoid target;
    target.SetCTCode(u"DST");
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetName(), CJovStringW(u"EGM2008"));
    EXPECT_EQ(target.GetCTCode(), CJovStringW(u"DST"));
    EXPECT_EQ(target.GetDatum(), source.GetDatum());
    EXPECT_EQ(target.GetGeoidKind(), 1);
    EXPECT_EQ(target.GetCorrectionTableCount(), 1);

    const auto kept = target.GetDatum();
    // The source here is a fresh geoid without a datum, so the shared pointer already in the
    // target has to survive.
    target.CopyFrom(DexGeoid(), nullptr);
    EXPECT_EQ(target.GetDatum(), kept) << "no datum in the source keeps the target's";

    // Copying onto itself must neither empty the table list nor append it again, hence still 1.
    target.CopyFrom(target, nullptr);
    EXPECT_EQ(target.GetCorrectionTableCount(), 1);
}

} // namespace
