/*
 * Feeds image sections of the exchange XML to an OstrelKeepingReader and checks the
 * DexBackgroundImage objects its listener has kept, along with the logged messages. The content
 * and refusal tests parse body text from memory, where file paths stay as written. The folder test
 * needs a document on disk, because there the source and world files are resolved against the
 * folder the document lies in. In each test the listener must be set up before the read, and the
 * images are looked at afterwards.
 */
#include "OstrelKeepingReader.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelKeepingReader;
using test::Utf8;
using test::Wide;

// The section element follows from the tag: the default goes into jov:BackgroundImages, while
// another tag such as jov:InsertedImage goes into jov:InsertedImages. The id is fixed to BKI1,
// which the refusal test relies on for its message and its lookup.
std::string OstrelImageText(const std::string& content, const std::string& tag = "jov:BkgImage")
{
    const std::string section = tag == "jov:BkgImage" ? "jov:BackgroundImages" : "jov:InsertedImages";
    return "<" + section + "><" + tag + " id=\"BKI1\">" + content + "</" + tag + "></" + section + ">";
}

TEST(OstrelImagesReadTest, ImageContent)
{
    const struct {
        const char* what;
        std::string document;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*check)(const DexBackgroundImage&);
    } cases[] = {
        {"only a source path", OstrelImageText("<jov:SourcePath>maps/north.png</jov:SourcePath>"),
         [](const DexBackgroundImage& image) {
             EXPECT_EQ(image.GetRasterFormat(), 0);
             EXPECT_EQ(image.GetWidth(), 0u);
             EXPECT_EQ(image.GetHeight(), 0u);
             // World units hold 27 when the document names none; the last case shows that "meters"
             // gives 0 instead.
             EXPECT_EQ(image.GetWorldUnits(), 27);
             EXPECT_FALSE(image.GetInsertPoint().IsValid());
             EXPECT_DOUBLE_EQ(image.GetScaleX(), 0.0);
             EXPECT_TRUE(image.IsVisible());
             EXPECT_FALSE(image.IsInserted());
             EXPECT_EQ(image.GetTransparency(), 0);
             // Without a jov:Name the image is named after the last part of its path, so
             // maps/north.png gives north.png.
             EXPECT_EQ(Utf8(image.GetName()), "north.png");
             // Read from a text: the path as written.
             EXPECT_EQ(Utf8(image.GetImageFile().GetFileName()), "maps\\north.png");
         }},
        {"a back-slashed path names the file", OstrelImageText("<jov:SourcePath>maps\\south.jpg</jov:SourcePath>"),
         [](const DexBackgroundImage& image) { EXPECT_EQ(Utf8(image.GetName()), "south.jpg"); }},
        {"a world file beside scales",
         OstrelImageText("<jov:SourcePath>a.png</jov:SourcePath><jov:Raster><jov:Format>png</jov:Format>"
                         "<jov:Width>640</jov:Width><jov:Height>480</jov:Height></jov:Raster><jov:World>"
                         "<jov:WorldFile>a.pgw</jov:WorldFile><jov:ScaleX>2</jov:ScaleX></jov:World>"
                         "<jov:Name>Plan</jov:Name><jov:Visible>false</jov:Visible>"),
         [](const DexBackgroundImage& image) {
             EXPECT_EQ(Utf8(image.GetWorldFile().GetFileName()), "a.pgw");
             // The document does give a ScaleX of 2, but a world file takes precedence and the
             // scale stays 0. The last case has no world file and keeps its 2.
             EXPECT_DOUBLE_EQ(image.GetScaleX(), 0.0);
             EXPECT_EQ(image.GetRasterFormat(), 2);
             EXPECT_EQ(image.GetWidth(), 640u);
             EXPECT_EQ(Utf8(image.GetName()), "Plan");
             EXPECT_FALSE(image.IsVisible());
         }},
        {"an empty visible flag is visible, an inserted image is marked",
         OstrelImageText("<jov:SourcePath>a.png</jov:SourcePath><jov:Visible/><jov:World><jov:WorldUnits>meters"
                         "</jov:WorldUnits><jov:ScaleX>2</jov:ScaleX></jov:World>",
                         "jov:InsertedImage"),
         [](const DexBackgroundImage& image) {
             EXPECT_TRUE(image.IsVisible());
             EXPECT_TRUE(image.IsInserted());
             EXPECT_EQ(image.GetWorldUnits(), 0);
             EXPECT_DOUBLE_EQ(image.GetScaleX(), 2.0);
         }},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        EXPECT_EQ(read.Read(entry.document), 42) << entry.what;
        // The fatal check guards the access to images[0] below. It leaves the whole test, so later
        // cases do not run after it fails.
        ASSERT_EQ(read.listener.images.size(), 1u) << entry.what;
        entry.check(*read.listener.images[0]);
        EXPECT_TRUE(read.Messages().empty()) << entry.what;
    }
}

TEST(OstrelImagesReadTest, ARefusedImageIsSkippedAndNotLinked)
{
    OstrelKeepingReader read;
    // The word must match the kind that OnImage passes to Share, and it must be set before the
    // read, when the listener is asked.
    read.listener.refused.insert("image");
    // The image refers to LAY1 before that layer is defined. The single expected message shows
    // that the skipped image leaves no complaint about an unresolved layer link.
    read.Read(OstrelImageText("<jov:SourcePath>a.png</jov:SourcePath><jov:LayerRef idRef=\"LAY1\"/>") +
              "<jov:Layers><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name></jov:Layer></jov:Layers>");
    EXPECT_EQ(read.Messages(), std::vector<std::string>{"Image BKI1 skipped"});
    EXPECT_EQ(read.reader.FindLinkedObject(Wide("BKI1")), nullptr);
}

TEST(OstrelImagesReadTest, FilesAreTakenOnlyFromTheDocumentsFolder)
{
    const struct {
        const char* what;
        const char* source;
        const char* world;
        // Only the end of the path can be given here, as the temporary folder comes before it.
        // Empty means that the file name itself must be empty.
        const char* expectedSource;
        std::vector<std::string> messages;
    } cases[] = {
        {"beside the document", "maps/a.png", "maps/a.pgw", "maps\\a.png", {}},
        {"up and out", "../../etc/passwd", "a.pgw", "",
         {"Image file ../../etc/passwd is outside the document's folder and is not used"}},
        {"an absolute world file", "a.png", "/etc/shadow", "a.png",
         {"Image file /etc/shadow is outside the document's folder and is not used"}},
    };
    for (const auto& entry : cases) {
        jov::test::TempFolder folder;
        jov::test::WriteAll(folder.Path() / "plan.oxl",
                            "<jov:OLXML>" +
                                OstrelImageText(std::string("<jov:SourcePath>") + entry.source +
                                                "</jov:SourcePath><jov:World><jov:WorldFile>" + entry.world +
                                                "</jov:WorldFile></jov:World>") +
                                "</jov:OLXML>");
        // The units repeat the defaults only because fromString is the last parameter; false makes
        // the reader take a path.
        OstrelKeepingReader read(0, 3, false);
        read.ReadFile(folder.Wide("plan.oxl"));
        ASSERT_EQ(read.listener.images.size(), 1u) << entry.what;
        const DexBackgroundImage& image = *read.listener.images[0];
        const std::string folderText = Utf8(folder.Wide()) + "/";
        const std::string source = Utf8(image.GetImageFile().GetFileName());
        // The empty case needs its own check, since searching for an empty string finds it at
        // position 0 in whatever text is there.
        if (entry.expectedSource[0] == '\0') {
            EXPECT_EQ(source, "") << entry.what;
        } else {
            EXPECT_NE(source.find(entry.expectedSource), std::string::npos) << entry.what << ": " << source;
            EXPECT_EQ(source.find(".."), std::string::npos) << entry.what;
        }
        EXPECT_EQ(Utf8(image.GetWorldFile().GetFileName()).find("etc"), std::string::npos) << entry.what;
        // A refused path costs only that file: the image is still delivered, with one message for
        // the path that was not used.
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

} // namespace
} // namespace jov::ie
