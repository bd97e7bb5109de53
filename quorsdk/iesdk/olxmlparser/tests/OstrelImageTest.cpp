// Background and inserted images: file, raster, world placement and display.

#include "OstrelChildrenText.h"

#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IELayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelChildren;

constexpr int kImageTestFeet = 2;   // international feet
// Chosen so that a missing conversion shows in the text: 90 degrees are 100 gons and 45 degrees
// are 50.
constexpr int kImageTestGons = 1;

TEST(OstrelImageTest, RasterAndWorldAreWrittenOnlyWhenGiven)
{
    // Declared outside the table because the last row takes its address when it runs in the loop.
    DexLayer layer;
    // The source path comes first and is written even when the image has no file.
    const std::string kPath = "<jov:SourcePath></jov:SourcePath>";
    // Raster needs a format or both sizes; a single size is dropped. World is opened by a
    // rotation, a shear or both scales, while one scale alone does not open it. Once something
    // else does, that single scale is written too.
    const struct {
        const char* what;
        std::function<void(DexBackgroundImage&)> change;
        std::string expected;
    } cases[] = {
        {"as created", [](DexBackgroundImage&) {}, kPath},
        {"no format, both sizes", [](DexBackgroundImage& i) { i.SetRaster(0, 640, 480); },
         kPath + "<jov:Raster><jov:Width>640</jov:Width><jov:Height>480</jov:Height></jov:Raster>"},
        {"no format, only a width", [](DexBackgroundImage& i) { i.SetRaster(0, 640, 0); }, kPath},
        {"a format without sizes", [](DexBackgroundImage& i) { i.SetRaster(DexBackgroundImage::FormatPng, 0, 0); },
         kPath + "<jov:Raster><jov:Format>png</jov:Format></jov:Raster>"},
        {"rotation alone", [](DexBackgroundImage& i) { i.SetWorldPlacement(0, 0, 90, 0); },
         kPath + "<jov:World><jov:Rotation>100.000000</jov:Rotation></jov:World>"},
        {"rotation with world units",
         [](DexBackgroundImage& i) {
             i.SetWorldPlacement(0, 0, 90, 0);
             // Names the units of the world file in the text. The document itself stays in feet.
             i.SetWorldUnits(0);
         },
         kPath + "<jov:World><jov:WorldUnits>meters</jov:WorldUnits><jov:Rotation>100.000000</jov:Rotation>"
                 "</jov:World>"},
        {"one scale alone", [](DexBackgroundImage& i) { i.SetWorldPlacement(2, 0, 0, 0); }, kPath},
        {"one scale with a shear",
         [](DexBackgroundImage& i) { i.SetWorldPlacement(2, 0, 0, 45); },
         kPath + "<jov:World><jov:ScaleX>6.561680</jov:ScaleX><jov:ShearFactor>50.000000</jov:ShearFactor>"
                 "</jov:World>"},
        {"both scales and an insert point",
         [](DexBackgroundImage& i) {
             // Scales are converted like lengths, so 1 becomes 3.280840 and 2 becomes 6.561680.
             // The insert point is converted too, but written with nine decimals.
             i.SetWorldPlacement(1, 2, 0, 0);
             i.SetInsertPoint(DexPosition2D(10, 20));
         },
         kPath + "<jov:World><jov:InsertPoint><jov:XY><jov:X>32.808398950</jov:X><jov:Y>65.616797900</jov:Y>"
                 "</jov:XY></jov:InsertPoint><jov:ScaleX>3.280840</jov:ScaleX><jov:ScaleY>6.561680</jov:ScaleY>"
                 "</jov:World>"},
        {"display values",
         [&](DexBackgroundImage& i) {
             i.SetName(Wide("Aerial <2024>"));
             i.SetVisible(false);
             // The negative value is written as it is, neither clamped nor made positive.
             i.SetTransparency(-30);
             i.SetLayer(&layer);
         },
         kPath + "<jov:Name>Aerial &lt;2024&gt;</jov:Name><jov:Visible>false</jov:Visible>"
                 "<jov:Transparency>-30</jov:Transparency><jov:LayerRef idRef=\"LAY1\"/>"},
    };
    for (const auto& c : cases) {
        DexBackgroundImage image;
        c.change(image);
        OstrelTestLogger logger;
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteImage(image); }, kImageTestFeet,
                                      kImageTestGons),
                  c.expected)
            << c.what;
        EXPECT_TRUE(logger.Texts().empty()) << c.what;
    }
}

// Writes into real folders, because placing an image means copying its file next to the document.
class OstrelImageFilesTest : public ::testing::Test {
protected:
    // A small file under the source folder.
    std::string MakeSource(const std::string& name, const std::string& bytes)
    {
        // The name may contain a folder, as in "a/p.png", so the parent folder is created first.
        const auto path = m_source.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before its path is returned. Binary mode keeps them unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // The children of the images, written into "<out>/job.oxl".
    std::string WriteImages(const std::vector<DexBackgroundImage*>& images)
    {
        // Declared outside the inner block so that it outlives the writer, which holds its
        // address.
        IdGenerator_Exporter ids;
        {
            // The inner block ends the writer's life before the file is read back. The tests write
            // no root start tag, so just the root's end tag shows up at the end of the expected
            // texts.
            OstrelXmlElemWriter writer(m_output.Wide("job.oxl"), 0, &ids, nullptr);
            EXPECT_TRUE(writer.Open());
            // One writer handles the whole list, which lets it notice a file name or a source file
            // it has already used.
            for (DexBackgroundImage* image : images) {
                writer.WriteStartTag(Wide("jov:BkgImage"));
                writer.WriteImage(*image);
                writer.WriteEndTag(Wide("jov:BkgImage"));
            }
        }
        std::string text = jov::test::ReadAll(m_output.Path() / "job.oxl");
        std::string compact;
        // Skips the XML declaration, then drops line breaks and tabs. Spaces stay, since they can
        // belong to a name or separate attributes.
        for (char c : text.substr(text.find("?>") + 2)) {
            if (c != '\r' && c != '\n' && c != '\t')
                compact += c;
        }
        return compact;
    }

    // Source and output are separate folders, so a file found beside the document can only be a
    // copy.
    jov::test::TempFolder m_source;
    jov::test::TempFolder m_output;
};

TEST_F(OstrelImageFilesTest, TheImageIsCopiedBesideTheDocumentAndNamedFromThere)
{
    DexBackgroundImage image;
    image.GetImageFile().SetFileName(Wide(MakeSource("p.png", "PNG bytes").c_str()));
    // The path is relative to the document's folder: the document name plus ".extdata", then
    // BkgImages, joined with backslashes.
    EXPECT_EQ(WriteImages({&image}),
              "<jov:BkgImage><jov:SourcePath>job.oxl.extdata\\BkgImages\\p.png</jov:SourcePath></jov:BkgImage>"
              "</jov:OLXML>");
    EXPECT_EQ(jov::test::ReadAll(m_output.Path() / "job.oxl.extdata" / "BkgImages" / "p.png"), "PNG bytes");
}

TEST_F(OstrelImageFilesTest, TwoImagesOfOneNameFromTwoFoldersKeepBothFiles)
{
    DexBackgroundImage first;
    DexBackgroundImage second;
    DexBackgroundImage again;
    first.GetImageFile().SetFileName(Wide(MakeSource("a/p.png", "first").c_str()));
    second.GetImageFile().SetFileName(Wide(MakeSource("b/p.png", "second").c_str()));
    // Points at the first file again without rewriting it. The same source must get the name p.png
    // a second time, while the other p.png becomes p_2.png.
    again.GetImageFile().SetFileName(Wide((m_source.Path() / "a" / "p.png").string().c_str()));
    EXPECT_EQ(WriteImages({&first, &second, &again}),
              "<jov:BkgImage><jov:SourcePath>job.oxl.extdata\\BkgImages\\p.png</jov:SourcePath></jov:BkgImage>"
              "<jov:BkgImage><jov:SourcePath>job.oxl.extdata\\BkgImages\\p_2.png</jov:SourcePath></jov:BkgImage>"
              "<jov:BkgImage><jov:SourcePath>job.oxl.extdata\\BkgImages\\p.png</jov:SourcePath></jov:BkgImage>"
              "</jov:OLXML>");
    const auto folder = m_output.Path() / "job.oxl.extdata" / "BkgImages";
    // Reading both copies back proves that the second image did not overwrite the first.
    EXPECT_EQ(jov::test::ReadAll(folder / "p.png"), "first");
    EXPECT_EQ(jov::test::ReadAll(folder / "p_2.png"), "second");
}

// A missing source file is no failure: the element is kept with an empty path and writing goes on
// to the end of the document.
TEST_F(OstrelImageFilesTest, AnImageThatIsNotThereWritesAnEmptyPath)
{
    DexBackgroundImage image;
    image.GetImageFile().SetFileName(Wide((m_source.Path() / "gone.png").string().c_str()));
    EXPECT_EQ(WriteImages({&image}), "<jov:BkgImage><jov:SourcePath></jov:SourcePath></jov:BkgImage></jov:OLXML>");
}

TEST_F(OstrelImageFilesTest, TheWorldFileIsPlacedLikeTheImage)
{
    DexBackgroundImage image;
    image.GetImageFile().SetFileName(Wide(MakeSource("p.png", "PNG").c_str()));
    // The numbers in the file are not turned into scales or an insert point. World holds just the
    // path of the copy, which is enough to open it.
    image.GetWorldFile().SetFileName(Wide(MakeSource("p.pgw", "1\n0\n0\n-1\n0\n0\n").c_str()));
    EXPECT_EQ(WriteImages({&image}),
              "<jov:BkgImage><jov:SourcePath>job.oxl.extdata\\BkgImages\\p.png</jov:SourcePath>"
              "<jov:World><jov:WorldFile>job.oxl.extdata\\BkgImages\\p.pgw</jov:WorldFile></jov:World>"
              "</jov:BkgImage></jov:OLXML>");
    EXPECT_TRUE(std::filesystem::exists(m_output.Path() / "job.oxl.extdata" / "BkgImages" / "p.pgw"));
}

} // namespace
} // namespace jov::ie
