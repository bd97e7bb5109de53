// A dataset with one plan object of every kind, its layer, code, block
// definition and field report, written as a whole document in US feet.

#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

// The text is compared byte for byte, so the byte order mark, the tab indents, the CRLF line ends
// and the number of decimals all count. Ids run per prefix in the order they are first handed out:
// stations go from STA1 to STA13 across all kinds, and the circle inside the block becomes CIR2
// because the plan circle took CIR1. Adding, removing or moving an object in the dataset therefore
// renumbers what follows it. The split after the byte order mark needs no extra care, since the
// character after the last hex escape is not a hex digit.
const char* const kPlanDatasetGolden =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<jov:OLXML xmlns:vc=\"http://www.w3.org/2007/XMLSchema-versioning\" xmlns:jov=\"jov\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"jov https://schemas.jov-sdk.invalid/schema/olxml-1.6.xsd\">\r\n"
    "\t<jov:Units>\r\n"
    "\t\t<jov:DistanceUnits>us_feet</jov:DistanceUnits>\r\n"
    "\t\t<jov:AngleUnits>dec_deg</jov:AngleUnits>\r\n"
    "\t\t<jov:PressureUnits>hpa</jov:PressureUnits>\r\n"
    "\t\t<jov:TemperatureUnits>celsius</jov:TemperatureUnits>\r\n"
    "\t\t<jov:VolumeUnits>cubic_meters</jov:VolumeUnits>\r\n"
    "\t</jov:Units>\r\n"
    "\t<jov:Layers>\r\n"
    "\t\t<jov:Layer id=\"LAY1\">\r\n"
    "\t\t\t<jov:Name>Topo</jov:Name>\r\n"
    "\t\t</jov:Layer>\r\n"
    "\t</jov:Layers>\r\n"
    "\t<jov:CodeLibrary>\r\n"
    "\t\t<jov:CodeDescription id=\"COD1\">\r\n"
    "\t\t\t<jov:Name>TREE</jov:Name>\r\n"
    "\t\t</jov:CodeDescription>\r\n"
    "\t</jov:CodeLibrary>\r\n"
    "\t<jov:PlanEntities>\r\n"
    "\t\t<jov:DesignPoint id=\"DPT1\">\r\n"
    "\t\t\t<jov:Layer idRef=\"LAY1\"/>\r\n"
    "\t\t\t<jov:PhotoNote>\r\n"
    "\t\t\t\t<jov:FileName>job.oxl.extdata\\p.jpg</jov:FileName>\r\n"
    "\t\t\t\t<jov:Azimuth>90.000000</jov:Azimuth>\r\n"
    "\t\t\t\t<jov:TiltX>0.000000</jov:TiltX>\r\n"
    "\t\t\t\t<jov:TiltY>0.000000</jov:TiltY>\r\n"
    "\t\t\t</jov:PhotoNote>\r\n"
    "\t\t\t<jov:Code>\r\n"
    "\t\t\t\t<jov:CodeDescription idRef=\"COD1\"/>\r\n"
    "\t\t\t\t<jov:AttribValue>1.25</jov:AttribValue>\r\n"
    "\t\t\t\t<jov:CodeString>oak</jov:CodeString>\r\n"
    "\t\t\t\t<jov:ControlCode>B</jov:ControlCode>\r\n"
    "\t\t\t</jov:Code>\r\n"
    "\t\t\t<jov:Station id=\"STA1\">\r\n"
    "\t\t\t\t<jov:Name>P1</jov:Name>\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>100.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>200.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t</jov:DesignPoint>\r\n"
    "\t\t<jov:DesignPoint id=\"DPT2\">\r\n"
    "\t\t\t<jov:Station id=\"STA2\">\r\n"
    "\t\t\t\t<jov:Name>P2</jov:Name>\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>110.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>200.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:UsedInSurface>false</jov:UsedInSurface>\r\n"
    "\t\t\t<jov:PtlData>\r\n"
    "\t\t\t\t<jov:FirstPointIdRefs>DPT1</jov:FirstPointIdRefs>\r\n"
    "\t\t\t\t<jov:SecondPointIdRefs>DPT1</jov:SecondPointIdRefs>\r\n"
    "\t\t\t</jov:PtlData>\r\n"
    "\t\t</jov:DesignPoint>\r\n"
    "\t\t<jov:SheetPoint id=\"SPT1\">\r\n"
    "\t\t\t<jov:Name>S1</jov:Name>\r\n"
    "\t\t\t<jov:OffsetStation id=\"STA3\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>120.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>200.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t\t<jov:HI>0.000000</jov:HI>\r\n"
    "\t\t\t\t<jov:HR>0.000000</jov:HR>\r\n"
    "\t\t\t\t<jov:BacksightPoint></jov:BacksightPoint>\r\n"
    "\t\t\t\t<jov:BacksightAzimut>0.000000</jov:BacksightAzimut>\r\n"
    "\t\t\t\t<jov:OccupationPoint></jov:OccupationPoint>\r\n"
    "\t\t\t\t<jov:Delta>0.000000</jov:Delta>\r\n"
    "\t\t\t\t<jov:Delta>0.000000</jov:Delta>\r\n"
    "\t\t\t\t<jov:Delta>0.000000</jov:Delta>\r\n"
    "\t\t\t\t<jov:OffsetDirection>0.000000</jov:OffsetDirection>\r\n"
    "\t\t\t\t<jov:OffsetDistance>5.000000</jov:OffsetDistance>\r\n"
    "\t\t\t\t<jov:AlignChainage>0.000000</jov:AlignChainage>\r\n"
    "\t\t\t\t<jov:AlignEquationChainage>0.000000</jov:AlignEquationChainage>\r\n"
    "\t\t\t\t<jov:AlignOffset>0.000000</jov:AlignOffset>\r\n"
    "\t\t\t\t<jov:AlignDelta>0.000000</jov:AlignDelta>\r\n"
    "\t\t\t</jov:OffsetStation>\r\n"
    "\t\t</jov:SheetPoint>\r\n"
    "\t\t<jov:Polyline id=\"POL1\">\r\n"
    "\t\t\t<jov:Name>Fence</jov:Name>\r\n"
    "\t\t\t<jov:PointRef idRef=\"DPT1\"/>\r\n"
    "\t\t\t<jov:PointRef idRef=\"DPT2\" bulge=\"0.500000000000\"/>\r\n"
    "\t\t</jov:Polyline>\r\n"
    "\t\t<jov:Area id=\"ARE1\">\r\n"
    "\t\t\t<jov:Layer idRef=\"LAY1\" byCode=\"true\"/>\r\n"
    "\t\t\t<jov:Name>Cut 1</jov:Name>\r\n"
    "\t\t\t<jov:Station id=\"STA4\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>0.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>0.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Station id=\"STA5\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>0.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>50.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Station id=\"STA6\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>50.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>50.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Closed>true</jov:Closed>\r\n"
    "\t\t\t<jov:Gaps count=\"1\">1</jov:Gaps>\r\n"
    "\t\t\t<jov:AreaDrawProperties>\r\n"
    "\t\t\t\t<jov:FloodColorUndefined>true</jov:FloodColorUndefined>\r\n"
    "\t\t\t\t<jov:FillStyleUndefined>true</jov:FillStyleUndefined>\r\n"
    "\t\t\t\t<jov:FillTransparencyUndefined>true</jov:FillTransparencyUndefined>\r\n"
    "\t\t\t</jov:AreaDrawProperties>\r\n"
    "\t\t</jov:Area>\r\n"
    "\t\t<jov:Breakline id=\"BRL1\">\r\n"
    "\t\t\t<jov:Name>Ridge</jov:Name>\r\n"
    "\t\t\t<jov:Station id=\"STA7\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>10.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>10.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Station id=\"STA8\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>20.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>10.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:SurfaceName></jov:SurfaceName>\r\n"
    "\t\t\t<jov:TypeBreakline>contour</jov:TypeBreakline>\r\n"
    "\t\t</jov:Breakline>\r\n"
    "\t\t<jov:Arc id=\"ARC1\">\r\n"
    "\t\t\t<jov:Station id=\"STA9\">\r\n"
    "\t\t\t\t<jov:Name>C1</jov:Name>\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>30.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>30.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Radius>25.000000</jov:Radius>\r\n"
    "\t\t\t<jov:StartAngle>0.000000</jov:StartAngle>\r\n"
    "\t\t\t<jov:EndAngle>90.000000</jov:EndAngle>\r\n"
    "\t\t\t<jov:EndHeight>12.000000</jov:EndHeight>\r\n"
    "\t\t\t<jov:ClockWise>ccw</jov:ClockWise>\r\n"
    "\t\t</jov:Arc>\r\n"
    "\t\t<jov:TextLabel id=\"TXT1\">\r\n"
    "\t\t\t<jov:Station id=\"STA10\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>40.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>40.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Rotation>0.000000</jov:Rotation>\r\n"
    "\t\t\t<jov:Height>2.500000</jov:Height>\r\n"
    "\t\t\t<jov:Text>Site &amp; office</jov:Text>\r\n"
    "\t\t\t<jov:FontName>Arial</jov:FontName>\r\n"
    "\t\t\t<jov:InsertionMode>\r\n"
    "\t\t\t\t<jov:Horizontal>center</jov:Horizontal>\r\n"
    "\t\t\t\t<jov:Vertical>center</jov:Vertical>\r\n"
    "\t\t\t</jov:InsertionMode>\r\n"
    "\t\t\t<jov:BoundingBox>\r\n"
    "\t\t\t\t<jov:Width>20.000000</jov:Width>\r\n"
    "\t\t\t\t<jov:Height>5.000000</jov:Height>\r\n"
    "\t\t\t</jov:BoundingBox>\r\n"
    "\t\t</jov:TextLabel>\r\n"
    "\t\t<jov:Circle id=\"CIR1\">\r\n"
    "\t\t\t<jov:State>undefined</jov:State>\r\n"
    "\t\t\t<jov:Station id=\"STA11\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>50.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>50.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:Radius>3.000000</jov:Radius>\r\n"
    "\t\t</jov:Circle>\r\n"
    "\t\t<jov:BlockInsert id=\"INS1\">\r\n"
    "\t\t\t<jov:LayerRef idRef=\"LAY1\"/>\r\n"
    "\t\t\t<jov:Block idRef=\"BLK1\"/>\r\n"
    "\t\t\t<jov:Station id=\"STA12\">\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>60.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>60.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:ScaleFactor>2.000000</jov:ScaleFactor>\r\n"
    "\t\t\t<jov:RotationAngle>45.000000</jov:RotationAngle>\r\n"
    "\t\t</jov:BlockInsert>\r\n"
    "\t</jov:PlanEntities>\r\n"
    "\t<jov:BlockDefinitions>\r\n"
    "\t\t<jov:BlockDefinition id=\"BLK1\">\r\n"
    "\t\t\t<jov:Name>Tree symbol</jov:Name>\r\n"
    "\t\t\t<jov:RefPoint>\r\n"
    "\t\t\t\t<jov:X>0.000000000</jov:X>\r\n"
    "\t\t\t\t<jov:Y>0.000000000</jov:Y>\r\n"
    "\t\t\t\t<jov:Z>0.000000000</jov:Z>\r\n"
    "\t\t\t</jov:RefPoint>\r\n"
    "\t\t\t<jov:Objects>\r\n"
    "\t\t\t\t<jov:BlockCircle id=\"CIR2\">\r\n"
    "\t\t\t\t\t<jov:Station id=\"STA13\">\r\n"
    "\t\t\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t\t\t</jov:Station>\r\n"
    "\t\t\t\t\t<jov:Radius>1.000000</jov:Radius>\r\n"
    "\t\t\t\t</jov:BlockCircle>\r\n"
    "\t\t\t</jov:Objects>\r\n"
    "\t\t</jov:BlockDefinition>\r\n"
    "\t</jov:BlockDefinitions>\r\n"
    "\t<jov:FieldReports>\r\n"
    "\t\t<jov:FieldReport id=\"FRE1\">\r\n"
    "\t\t\t<jov:Name>Daily</jov:Name>\r\n"
    "\t\t\t<jov:JobName>Road 7</jov:JobName>\r\n"
    "\t\t\t<jov:CreationDate>2024-03-01T07:30:00Z</jov:CreationDate>\r\n"
    "\t\t\t<jov:Image>anBn</jov:Image>\r\n"
    "\t\t\t<jov:Station>\r\n"
    "\t\t\t\t<jov:Name>F1</jov:Name>\r\n"
    "\t\t\t\t<jov:Position>\r\n"
    "\t\t\t\t\t<jov:NEH>\r\n"
    "\t\t\t\t\t\t<jov:North>70.000000000</jov:North>\r\n"
    "\t\t\t\t\t\t<jov:East>70.000000000</jov:East>\r\n"
    "\t\t\t\t\t\t<jov:Height>10.000000000</jov:Height>\r\n"
    "\t\t\t\t\t</jov:NEH>\r\n"
    "\t\t\t\t</jov:Position>\r\n"
    "\t\t\t\t<jov:PointFlags>unknown</jov:PointFlags>\r\n"
    "\t\t\t</jov:Station>\r\n"
    "\t\t\t<jov:NEZ>true</jov:NEZ>\r\n"
    "\t\t\t<jov:DistUnit>us_feet</jov:DistUnit>\r\n"
    "\t\t</jov:FieldReport>\r\n"
    "\t</jov:FieldReports>\r\n"
    "</jov:OLXML>\r\n";

// One US survey foot in metres.
constexpr double kUsFoot = 1200.0 / 3937.0;

DexStation DatasetStation(double northFeet, double eastFeet, const char* name)
{
    DexStation station(DexStation::DefaultPointFlags, 2);
    // The argument order is north, east, height. Swapping the first two would show in the golden
    // text for P1, whose north is 100 and east 200, but not for stations on the diagonal such as
    // 30, 30.
    station.Set(northFeet * kUsFoot, eastFeet * kUsFoot, 10.0 * kUsFoot);
    station.SetName(Wide(name));
    return station;
}

// The dataset's objects, in the order they are written.
struct PlanDataset {
    // The plan objects receive this layer by address, and the id generator is asked with the same
    // address, so a filled dataset must stay where it is: a copy or move would leave the pointers
    // aimed at the old object. Being declared before the objects, the layer and the code
    // description are also destroyed after them.
    DexLayer layer;
    DexCodeDescription tree{Wide("TREE")};
    // Created together with the dataset, so the block insert can be given the definition before
    // its name and contents are filled in. Both share one object, and later changes are seen
    // through either pointer.
    boost::shared_ptr<DexBlockDefinition> block = boost::make_shared<DexBlockDefinition>();
    // The order here is the order of the elements inside PlanEntities, and with it the order in
    // which the DPT, STA and other ids are handed out.
    std::vector<boost::shared_ptr<DexObject>> objects;
    DexFieldReport report{true};
};

// Expects a fresh dataset: the objects are appended, so a second call would write them twice.
// Lengths are multiplied by the foot factor before they are stored, while angles and scales go in
// as they are. The folder has to be the one in which the test has put the photo, since the note
// takes its full path.
void FillPlanDataset(PlanDataset& data, const jov::test::TempFolder& sources)
{
    data.layer.SetName(Wide("Topo"));
    // The attribute has to be known to the code description under the same name that is used below
    // when the value is set.
    data.tree.AddAttribute(std::make_unique<DexAttributeDescription>(Wide("girth"), DexAttributeDescription::TypeReal));

    auto point = boost::make_shared<DexDesignPoint>();
    point->SetStation(DatasetStation(100, 200, "P1"));
    // The flag tells whether the layer came from the code. With false the golden text has a plain
    // layer reference, while the area passes true and gets byCode="true".
    point->SetLayer(&data.layer, false);
    auto code = std::make_unique<DexCodeValues>(&data.tree);
    DexAttribValue girth;
    girth.Kind = DexAttribValue::KindReal;
    girth.Number = 1.25;
    // Attribute values are written without padding, so 1.25 stays "1.25" and does not become
    // "1.250000" like the other numbers of the document.
    code->SetValue(Wide("girth"), girth);
    code->AddCodeString(Wide("oak"));
    code->SetControlCode(0, Wide("B"));
    // Ownership passes to the point here, so the value, the code string and the control code have
    // to be set before this line; afterwards the local pointer is null.
    point->AddCodeValues(std::move(code));
    auto notes = std::make_unique<DexPhotoNotes>();
    auto note = std::make_unique<DexPhotoNote>();
    // The full source path does not reach the document. The golden text has
    // "job.oxl.extdata\p.jpg": the output file's name with a suffix as the folder, a backslash,
    // and the photo's bare name without its "a" folder.
    note->SetFileName(sources.Wide("a/p.jpg"));
    // The two tilts are left unset and still appear in the golden text, as 0.000000.
    note->SetValue(DexPhotoNote::Azimuth, 90);
    notes->AddPhotoNote(std::move(note));
    point->SetPhotoNotes(std::move(notes));
    data.objects.push_back(point);

    auto ptl = boost::make_shared<DexPtlPoint>();
    ptl->SetStation(DatasetStation(110, 200, "P2"));
    // These are plain texts, not links to the point above. They match because that point is the
    // first to ask for a DPT id and so becomes DPT1; if another design point were put in front,
    // the texts would silently name that one.
    ptl->SetPtlData(Wide("DPT1"), Wide("DPT1"), 1);
    // The element is written for the value false. The first point keeps its default and has no
    // UsedInSurface element in the golden text.
    ptl->SetUsedInSurface(false);
    data.objects.push_back(ptl);

    auto sheet = boost::make_shared<DexSheetPoint>();
    sheet->SetName(Wide("S1"));
    auto offset = std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags, 2);
    // The offset station is a type of its own, so the shared station helper can't build it and the
    // feet are converted by hand. Of its extra values just the offset distance is set; the
    // heights, the three deltas and the alignment values are expected as zeros, and the two point
    // names as empty elements.
    offset->Set(120 * kUsFoot, 200 * kUsFoot, 10 * kUsFoot);
    offset->OffsetDistance = 5 * kUsFoot;
    sheet->AddOffsetStation(std::move(offset));
    data.objects.push_back(sheet);

    // With true the line refers to existing points instead of owning vertices, which is why it is
    // filled with AddReference and written as PointRef elements. The area below passes false and
    // writes its vertices as stations.
    auto line = boost::make_shared<DexPolyLine>(true);
    line->SetName(Wide("Fence"));
    line->AddReference(point, 0.0, false);
    // The middle argument is the bulge. The value 0.5 is written with twelve decimals, and the 0.0
    // of the first reference gives no bulge attribute at all.
    line->AddReference(ptl, 0.5, false);
    data.objects.push_back(line);

    auto area = boost::make_shared<DexArea>(false);
    area->SetName(Wide("Cut 1"));
    area->AddVertex(DatasetStation(0, 0, ""), false);
    // The flag marks a gap at this vertex. Counting from zero it is vertex 1, hence the expected
    // Gaps element with count 1 and text "1".
    area->AddVertex(DatasetStation(0, 50, ""), true);
    area->AddVertex(DatasetStation(50, 50, ""), false);
    area->SetLayer(&data.layer, true);
    data.objects.push_back(area);

    // Nothing sets a surface name, yet the golden text has an empty SurfaceName element for the
    // breakline. The reader's tests treat a missing SurfaceName as an error, so the empty element
    // matters.
    auto breakline = boost::make_shared<DexBreakline>(DexBreakline::KindContour, false);
    breakline->SetName(Wide("Ridge"));
    breakline->AddVertex(DatasetStation(10, 10, ""), false);
    breakline->AddVertex(DatasetStation(20, 10, ""), false);
    data.objects.push_back(breakline);

    auto arc = boost::make_shared<DexArc>();
    arc->SetStation(DatasetStation(30, 30, "C1"));
    // Radius and end height are lengths and are converted, while the two angles are degrees and
    // pass unchanged. No direction is set, and the default is written as "ccw".
    arc->SetValue(DexArc::Radius, 25 * kUsFoot);
    arc->SetValue(DexArc::StartAngle, 0);
    arc->SetValue(DexArc::EndAngle, 90);
    arc->SetValue(DexArc::EndHeight, 12 * kUsFoot);
    data.objects.push_back(arc);

    auto label = boost::make_shared<DexTextLabel>();
    label->SetStation(DatasetStation(40, 40, ""));
    // The ampersand is there to prove the escaping: it has to come out as &amp;.
    label->SetText(Wide("Site & office"));
    label->SetFontName(Wide("Arial"));
    // Unlike the bounding box below, the text height is not multiplied by the foot factor, and 2.5
    // is also what the document shows. The writer does not convert this value, so adding the
    // factor here would change the output.
    label->SetHeight(2.5);
    label->SetBoundingBox(20 * kUsFoot, 5 * kUsFoot);
    data.objects.push_back(label);

    auto circle = boost::make_shared<DexCircle>();
    circle->SetStation(DatasetStation(50, 50, ""));
    // Index 0 is the radius of a circle, as the expected Radius of 3.000000 shows.
    circle->SetValue(0, 3 * kUsFoot);
    // This state is written as the word "undefined". The circle is the one plan object here that
    // sets a state, and the one with a State element.
    circle->SetState(2);
    data.objects.push_back(circle);

    auto insert = boost::make_shared<DexBlockInsert>();
    insert->SetStation(DatasetStation(60, 60, ""));
    // Both scales get the same value because the document has a single ScaleFactor element for
    // them.
    insert->SetScale(0, 2);
    insert->SetScale(1, 2);
    insert->SetRotation(45);
    // The definition is still unnamed and empty here, which is fine because the insert writes
    // nothing but its id.
    insert->SetBlockDefinition(data.block);
    insert->SetLayer(&data.layer, false);
    data.objects.push_back(insert);

    data.block->SetName(Wide("Tree symbol"));
    DexPosition3D reference;
    reference.X = 0;
    reference.Y = 0;
    reference.Z = 0;
    data.block->SetRefPoint(reference);
    // The member gets a radius but no station. The golden text therefore has a Position without
    // any coordinates, though the station still uses up an id, STA13.
    auto member = boost::make_shared<DexCircle>();
    member->SetValue(0, 1 * kUsFoot);
    data.block->AddObject(member);

    data.report.SetName(Wide("Daily"));
    data.report.SetJobName(Wide("Road 7"));
    // The value is a count of seconds in UTC. It lies 27000 seconds after midnight, which gives
    // the expected 07:30:00Z.
    data.report.SetCreationDate(CTime(1709278200));
    std::vector<std::uint8_t> bytes{'j', 'p', 'g'};
    DexImageInfo image;
    // The three bytes are written as Base64: the 24 bits of "jpg" split into four groups of six
    // and give "anBn".
    image.TakeData(bytes);
    data.report.AddImage(image);
    // Inside a field report the station is written without an id, so it takes no STA number.
    data.report.SetStation(DatasetStation(70, 70, "F1"));
    // The code 1 stands for US feet here too, and is written as "us_feet" like the document's own
    // distance unit.
    data.report.SetDistUnit(1);
}

// Writes the sections in document order: layers, codes, plan entities, block definitions, field
// reports. The outer tags are opened and closed by hand around the writer's own methods, so each
// start tag needs its matching end tag before the next section begins.
std::string WritePlanDataset(PlanDataset& data)
{
    // The output name is more than a label: its last part returns in the photo's folder name,
    // "job.oxl.extdata".
    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, nullptr, "out/job.oxl");
    // The units have to be set before any object is written, since each length is converted on its
    // way out. The code 1 selects US feet.
    document.OpenWithUnits(1);
    OstrelXmlElemWriter& writer = document.Writer();
    // One generator serves both the tags opened here and the references the writer makes on its
    // own. That is what lets idRef="LAY1" match the layer's id.
    IdGenerator& ids = writer.GetIdGenerator();
    writer.WriteStartTag(Wide("jov:Layers"));
    // The id belongs to the object's address: the first request creates LAY1 and later ones for
    // the same layer return it again. The number picks the kind and thereby the prefix: 22 gives
    // LAY, 1 COD, 38 BLK and 31 FRE.
    writer.WriteStartTag(Wide("jov:Layer"), Wide("id"), ids.GetId(22, &data.layer, false), false, false);
    writer.WriteLayer(data.layer);
    writer.WriteEndTag(Wide("jov:Layer"));
    writer.WriteEndTag(Wide("jov:Layers"));
    // The code library stands in with the entry's name.
    writer.WriteStartTag(Wide("jov:CodeLibrary"));
    writer.WriteStartTag(Wide("jov:CodeDescription"), Wide("id"), ids.GetId(1, &data.tree, false), false, false);
    writer.WriteElement(Wide("jov:Name"), data.tree.GetName());
    writer.WriteEndTag(Wide("jov:CodeDescription"));
    writer.WriteEndTag(Wide("jov:CodeLibrary"));

    writer.WriteStartTag(Wide("jov:PlanEntities"));
    // The objects are passed as their base type, and the writer picks the element for each one.
    for (const auto& object : data.objects)
        writer.WritePlanEntity(*object, false, false, nullptr);
    writer.WriteEndTag(Wide("jov:PlanEntities"));

    writer.WriteStartTag(Wide("jov:BlockDefinitions"));
    // The block insert has already been written and has claimed BLK1 for this object. Asking with
    // the same address returns that id, so the earlier reference finds its definition further
    // down.
    writer.WriteStartTag(Wide("jov:BlockDefinition"), Wide("id"), ids.GetId(38, data.block.get(), false), false,
                         false);
    writer.WriteBlockDefinition(*data.block);
    writer.WriteEndTag(Wide("jov:BlockDefinition"));
    writer.WriteEndTag(Wide("jov:BlockDefinitions"));

    writer.WriteStartTag(Wide("jov:FieldReports"));
    // This variant looks up the id itself, so no call to the generator is needed.
    writer.WriteStartTagWithId(Wide("jov:FieldReport"), &data.report, 31, false, nullptr);
    writer.WriteFieldReport(data.report);
    writer.WriteEndTag(Wide("jov:FieldReport"));
    writer.WriteEndTag(Wide("jov:FieldReports"));
    // The closing root tag is not written above, so the text is complete only after this call,
    // which has to come last.
    return document.Finish();
}

// Checks the same output in two ways: against the golden text, and by parsing it again and
// following its references. The second check still helps when the golden text is changed on
// purpose, because it does not depend on the exact bytes.
TEST(OstrelPlanDatasetTest, OneObjectOfEveryKindInUsFeet)
{
    // The pinned zone is far from UTC, so a creation time written in local time would differ from
    // the golden text on every machine. The pin is a named local so that it lasts until the end of
    // the test.
    test::OstrelZonePin zone("America/Adak");
    jov::test::TempFolder sources;
    std::filesystem::create_directories(sources.Path() / "a");
    // The photo is created before the dataset is filled and written, because the note refers to a
    // real file.
    jov::test::WriteAll(sources.Path() / "a" / "p.jpg", "photo");
    PlanDataset data;
    FillPlanDataset(data, sources);

    // Stands before the write so that messages logged during it can be caught; the test expects
    // none.
    OstrelTestLogger logger;
    const std::string text = WritePlanDataset(data);
    // A mismatch here does not end the test, so the checks on messages and references below still
    // run and help to narrow down the cause.
    EXPECT_EQ(text, kPlanDatasetGolden);
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
    test::OstrelIdCensus census;
    // An empty result means that the text was parsed without an error. The call also fills the
    // census, so it has to precede the reference check.
    EXPECT_EQ(test::ParseOstrelDocument(text, census), "");
    test::ExpectOstrelReferencesResolve(census);
}

} // namespace
} // namespace jov::ie
