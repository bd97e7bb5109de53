// One document in memory exported more than once, into other folders or
// first as a package: every export writes the external files it refers to.

#include "OstrelWriterTestSupport.h"

#include "exporter/OstrelXmlZipExporter.h"

#include "TempFolder.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/UnzipArchive.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace jov::ie {
namespace {

using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::WriteAll;
using test::Wide;

// Throws when the extension has no format, so the test fails with the extension in its message
// instead of dereferencing null. The result refers to the entry the lookup found, not to a copy.
const DexFormat& RepeatedExportFormat(const char* extension)
{
    const DexFormat* format = DexFormatsData::Instance()->FindFormatByExtension(Wide(extension), true);
    if (!format)
        throw std::runtime_error(std::string("no format row for ") + extension);
    return *format;
}

// The three exports share one document, so anything an earlier one changed in it, such as the path
// of the picture, would show in the files of a later one.
TEST(OstrelRepeatedExportTest, EveryExportWritesItsOwnExternalFiles)
{
    // Each export has its own folder, so a picture found in one can't have been put there by
    // another.
    TempFolder sources, package, first, second;
    // The content need not be a real picture, as the checks only compare the copied bytes.
    WriteAll(sources.Path() / "plan.png", "png bytes");
    DexData document;
    document.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
    auto picture = boost::make_shared<DexBackgroundImage>();
    picture->GetImageFile().SetFileName(sources.Wide("plan.png"));
    picture->SetRaster(2, 640, 480);
    picture->SetName(Wide("Plan"));
    document.GetDataset(0)->AddImage(picture);

    ASSERT_EQ(ExportData(&document, package.Wide("road.oxlzip"), &RepeatedExportFormat(".oxlzip"), nullptr,
                         &CreateOstrelXmlExporter),
              result_code::Success);
    ASSERT_EQ(ExportData(&document, first.Wide("road.oxl"), &RepeatedExportFormat(".oxl"), nullptr,
                         &CreateOstrelXmlExporter),
              result_code::Success);
    // The new file name matters as much as the new folder: the data folder is named after the
    // document, so a leftover "road" would stand out.
    ASSERT_EQ(ExportData(&document, second.Wide("site.oxl"), &RepeatedExportFormat(".oxl"), nullptr,
                         &CreateOstrelXmlExporter),
              result_code::Success);

    CUnZipArchive archive;
    ASSERT_TRUE(archive.Open(package.Wide("road.oxlzip").GetString()));
    ASSERT_TRUE(archive.ReadEntries(false));
    bool packed = false;
    // Entry names in the package use forward slashes, while the reference inside the document text
    // uses backslashes.
    for (const auto& entry : archive.GetEntries())
        packed = packed || entry.storedName == "road.oxl.extdata/BkgImages/plan.png";
    EXPECT_TRUE(packed);
    EXPECT_EQ(ReadAll(first.Path() / "road.oxl.extdata" / "BkgImages" / "plan.png"), "png bytes");
    EXPECT_EQ(ReadAll(second.Path() / "site.oxl.extdata" / "BkgImages" / "plan.png"), "png bytes");
    const std::string secondText = ReadAll(second.Path() / "site.oxl");
    EXPECT_NE(secondText.find("site.oxl.extdata\\BkgImages\\plan.png"), std::string::npos);
    // The text must not point at the data folder of the exports before it.
    EXPECT_EQ(secondText.find("road.oxl.extdata"), std::string::npos);
}

} // namespace
} // namespace jov::ie
