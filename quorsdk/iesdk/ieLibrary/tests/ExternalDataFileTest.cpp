/*
 * Checks how a record of an external file turns its source into a copy in a data folder beside a
 * document, how such copies get their names and archive entries, and how a background image
 * carries these records. The fixture supplies a temporary folder with one source picture; a test
 * points a record at it, calls GetResolvedPath with a document path and then looks at the returned
 * text, the disk or the archive. A record has to be resolved before AddToArchive, because the
 * entry is named after the stored path. Where several records must not clash, one
 * DexExternalFilePlacements stays alive around them. Failures are observed as growth of the Checks
 * count or as warnings from the event collector.
 */
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEExternalFilePlacements.h"
#include "ieUtils/IEEventCollector.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"
#include "jov_check_log.h"

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;
namespace stdfs = std::filesystem;

// Narrow text lets the expectations use plain literals and lets gtest print readable values when a
// comparison fails.
std::string Utf8(const CJovStringW& text)
{
    return jov::test::Utf8(text);
}

// gtest builds a new fixture for each test, so each starts with a folder holding only
// pics/site.png. The folder "out" is left absent on purpose: several tests prove that nothing was
// written by finding it still missing.
class ExternalDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stdfs::create_directories(m_folder.Path() / "pics");
        // The content need not be a real picture, since the tests compare bytes and never decode
        // them; a correct copy reads back as "png-bytes".
        jov::test::WriteAll(m_folder.Path() / "pics" / "site.png", "png-bytes");
    }
    const stdfs::path& Root() const { return m_folder.Path(); }
    CJovStringW Wide(const std::string& name) const { return m_folder.Wide(name); }
    // Neither this document nor its folder exists on disk. Resolving works from the path alone,
    // which makes the data folder out/job.oxl.extdata.
    CJovStringW Document() const { return Wide("out/job.oxl"); }
    CJovStringW Image() const { return Wide("pics/site.png"); }

    jov::test::TempFolder m_folder;
};

// The suffix is meant to be appended to a document's path: job.oxl with the subfolder BkgImages
// gives job.oxl.extdata\BkgImages, and without a subfolder just job.oxl.extdata.
TEST(ExternalDataFileBasicsTest, NewRecordAndDataFolder)
{
    const DexExternalDataFile images(CJovStringW(u"BkgImages"));
    EXPECT_EQ(Utf8(images.GetDataFolderSuffix()), ".extdata\\BkgImages");
    const DexExternalDataFile plain;
    EXPECT_EQ(Utf8(plain.GetDataFolderSuffix()), ".extdata");

    EXPECT_TRUE(plain.IsEnabled());
    EXPECT_FALSE(plain.IsWritten());
    EXPECT_FALSE(plain.IsWholeFolder());
    EXPECT_FALSE(plain.IsValid());

    DexExternalDataFile file;
    // Forward slashes passed to SetFileName come back as backslashes, so expectations on names
    // have to be written with backslashes.
    file.SetFileName(CJovStringW(u"C:/maps/a.tif"));
    EXPECT_TRUE(file.IsValid());
    EXPECT_EQ(Utf8(file.GetFileName()), "C:\\maps\\a.tif");

    DexExternalDataFile disabled;
    disabled.SetEnabled(false);
    // A file name is demanded only while the record is enabled. The record above with neither a
    // name nor a change to its flags is invalid, while this equally empty one passes because it is
    // switched off.
    EXPECT_TRUE(disabled.IsValid());
}

TEST(ExternalDataFileBasicsTest, CopyEqualityAndReset)
{
    DexExternalDataFile a(CJovStringW(u"BkgImages"));
    a.SetFileName(CJovStringW(u"x.png"));
    a.SetWholeFolder(true);
    a.MarkWritten();
    DexExternalDataFile b(a);
    EXPECT_TRUE(b == a);
    b.SetFileName(CJovStringW(u"X.png"));
    EXPECT_FALSE(b == a); // texts compare exactly
    b = a;
    EXPECT_TRUE(b == a);
    EXPECT_FALSE(DexExternalDataFile() == a);
    // Neither record has a file name here, so the difference can come only from the subfolder,
    // which therefore takes part in equality.
    EXPECT_FALSE(DexExternalDataFile(CJovStringW(u"Other")) == DexExternalDataFile());

    a.SetEnabled(false);
    // Reset clears the name and both flags and switches the record on again, but keeps the
    // subfolder given at construction. A reused record thus still places its files in the same
    // data folder.
    a.Reset();
    EXPECT_TRUE(a.GetFileName().IsEmpty());
    EXPECT_FALSE(a.IsWritten());
    EXPECT_FALSE(a.IsWholeFolder());
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_EQ(Utf8(a.GetDataFolderSuffix()), ".extdata\\BkgImages");
}

TEST(ExternalDataFileBasicsTest, SetFileFromPathResolvesBesideTheDocument)
{
    DexExternalDataFile file;
    // The name is joined to the folder of the document, not to the document's path: C:\in\job.oxl
    // contributes only C:\in.
    EXPECT_TRUE(file.SetFileFromPath(CJovStringW(u"C:\\in\\job.oxl"), CJovStringW(u"job.oxl.extdata\\site.png")));
    EXPECT_EQ(Utf8(file.GetFileName()), "C:\\in\\job.oxl.extdata\\site.png");

    // A document path without a folder leaves the name as it was given. Two dots inside a longer
    // segment, as in "a..b" or "..c.png", are ordinary characters, so a plain search for ".." in
    // the text would refuse this name by mistake.
    EXPECT_TRUE(file.SetFileFromPath(CJovStringW(u"job.oxl"), CJovStringW(u"a..b\\..c.png")));
    EXPECT_EQ(Utf8(file.GetFileName()), "a..b\\..c.png");
}

// A name read from a document must not lead the writer out of the
// document's folder later on.
TEST(ExternalDataFileBasicsTest, SetFileFromPathRefusesNamesLeavingTheFolder)
{
    // The names are rooted, carry a drive or a server, or contain a segment that is exactly "..",
    // with either kind of slash. "c:x.png" has no slash after the drive and still counts. "a/b/.."
    // would end in "a", inside the folder, and is refused all the same, so one such segment is
    // enough wherever the path would end.
    const char16_t* refused[] = {
        u"\\etc\\passwd", u"/etc/passwd", u"C:\\Windows\\x.dll", u"c:x.png",
        u"..\\secret.txt", u"../secret.txt", u"job.oxl.extdata\\..\\..\\x.png", u"a/b/..",
        u"\\\\server\\share\\x.png",
    };
    for (const char16_t* name : refused) {
        DexExternalDataFile file;
        // A name set beforehand shows that a refusal leaves the record as it was instead of
        // clearing it or storing half a result.
        file.SetFileName(CJovStringW(u"kept.png"));
        // The count is compared with its value just before the call, because earlier rounds of
        // this loop have already raised it. Each refusal has to add exactly one.
        const int before = Checks();
        EXPECT_FALSE(file.SetFileFromPath(CJovStringW(u"C:\\in\\job.oxl"), CJovStringW(name)))
            << Utf8(CJovStringW(name));
        EXPECT_EQ(Checks(), before + 1);
        EXPECT_EQ(Utf8(file.GetFileName()), "kept.png");
    }
}

TEST_F(ExternalDataFileTest, ResolvedPathCopiesTheFileOnce)
{
    DexExternalDataFile file(CJovStringW(u"BkgImages"));
    file.SetFileName(Image());
    CJovStringW stored;
    ASSERT_TRUE(file.GetResolvedPath(Document(), stored));
    // The result is relative to the document's folder and so begins with the document's own file
    // name. The copy lies under "out", which this call had to create together with the folders
    // below it.
    EXPECT_EQ(Utf8(stored), "job.oxl.extdata\\BkgImages\\site.png");
    EXPECT_EQ(Utf8(file.GetStoredPath()), "job.oxl.extdata\\BkgImages\\site.png");
    const stdfs::path copy = Root() / "out" / "job.oxl.extdata" / "BkgImages" / "site.png";
    ASSERT_TRUE(stdfs::exists(copy));
    EXPECT_EQ(jov::test::ReadAll(copy), "png-bytes");

    // The second call answers from memory.
    stdfs::remove(copy);
    // With source and copy both gone, a second call that went to the disk would either fail or
    // bring the copy back. Success with the copy still missing shows that it did neither.
    stdfs::remove(Root() / "pics" / "site.png");
    CJovStringW again;
    ASSERT_TRUE(file.GetResolvedPath(Document(), again));
    EXPECT_EQ(again, stored);
    EXPECT_FALSE(stdfs::exists(copy));
}

TEST_F(ExternalDataFileTest, PlacedFileCopiesNothing)
{
    DexExternalDataFile file(CJovStringW(u"BkgImages"));
    file.SetFileName(Image());
    // Marking the record as written before it is resolved separates naming from copying: the
    // stored path is worked out as usual, but the disk is left alone. The archive tests below rely
    // on this.
    file.MarkWritten();
    CJovStringW stored;
    ASSERT_TRUE(file.GetResolvedPath(Document(), stored));
    EXPECT_EQ(Utf8(stored), "job.oxl.extdata\\BkgImages\\site.png");
    // Looking for "out" instead of the copy also catches a folder created for nothing.
    EXPECT_FALSE(stdfs::exists(Root() / "out"));
}

TEST_F(ExternalDataFileTest, ResolvedPathFailures)
{
    // No file given: nothing to place.
    DexExternalDataFile empty;
    CJovStringW stored;
    EXPECT_FALSE(empty.GetResolvedPath(Document(), stored));

    // Both names are set but cannot be placed: one ends in a separator and leaves no file name for
    // the copy, the other points at a file that is not there.
    const struct {
        const char* what;
        CJovStringW given;
    } cases[] = {
        {"no file name", Wide("pics") + u'\\'},
        {"missing source", Wide("pics/none.png")},
    };
    for (const auto& c : cases) {
        DexExternalDataFile file;
        file.SetFileName(c.given);
        const int before = Checks();
        stored = CJovStringW(u"untouched");
        EXPECT_FALSE(file.GetResolvedPath(Document(), stored)) << c.what;
        EXPECT_EQ(Checks(), before + 1) << c.what;
        // The stored path stays empty after a failure, which keeps a failed record distinct from a
        // resolved one.
        EXPECT_TRUE(file.GetStoredPath().IsEmpty()) << c.what;
    }

    // The data folder cannot be made where a file is in the way.
    jov::test::WriteAll(Root() / "blocked.oxl.extdata", "");
    DexExternalDataFile file;
    // This source does exist, so only the data folder can make the call fail.
    file.SetFileName(Image());
    const int before = Checks();
    EXPECT_FALSE(file.GetResolvedPath(Wide("blocked.oxl"), stored));
    EXPECT_EQ(Checks(), before + 1);
}

TEST_F(ExternalDataFileTest, WholeFolderTakesThePlainFilesAlong)
{
    // One neighbour shares the picture's base name and the other does not. Both must arrive, which
    // shows that files are taken because of the folder they lie in and not because of matching
    // names.
    jov::test::WriteAll(Root() / "pics" / "site.pgw", "world");
    jov::test::WriteAll(Root() / "pics" / "notes.txt", "notes");
    stdfs::create_directories(Root() / "pics" / "sub");
    jov::test::WriteAll(Root() / "pics" / "sub" / "deep.txt", "deep");

    // The subfolder may have more than one level; all of them are created under the data folder.
    DexExternalDataFile file(CJovStringW(u"BimProjects\\model"));
    file.SetFileName(Image());
    file.SetWholeFolder(true);
    CJovStringW stored;
    ASSERT_TRUE(file.GetResolvedPath(Document(), stored));
    // Even when the whole folder is taken, the stored path names the one file the record was
    // given.
    EXPECT_EQ(Utf8(stored), "job.oxl.extdata\\BimProjects\\model\\site.png");
    const stdfs::path target = Root() / "out" / "job.oxl.extdata" / "BimProjects" / "model";
    EXPECT_EQ(jov::test::ReadAll(target / "site.png"), "png-bytes");
    EXPECT_EQ(jov::test::ReadAll(target / "site.pgw"), "world");
    EXPECT_EQ(jov::test::ReadAll(target / "notes.txt"), "notes");
    EXPECT_FALSE(stdfs::exists(target / "sub"));
}

TEST_F(ExternalDataFileTest, DataFolder)
{
    DexExternalDataFile file(CJovStringW(u"BkgImages"));
    CJovStringW folder;
    // The second argument says whether the folder is to be created. With false only the text is
    // produced, and it is the full path, document included, unlike the relative path from
    // GetResolvedPath.
    EXPECT_TRUE(file.GetDataFolder(Document(), false, folder));
    EXPECT_EQ(folder, Document() + u".extdata\\BkgImages");
    EXPECT_FALSE(stdfs::exists(Root() / "out"));

    EXPECT_TRUE(file.GetDataFolder(Document(), true, folder));
    EXPECT_TRUE(stdfs::is_directory(Root() / "out" / "job.oxl.extdata" / "BkgImages"));

    DexExternalDataFile placed;
    // The written flag outweighs the request to create: true is passed below, the call succeeds,
    // and still no folder appears.
    placed.MarkWritten();
    EXPECT_TRUE(placed.GetDataFolder(Wide("other/job.oxl"), true, folder));
    EXPECT_FALSE(stdfs::exists(Root() / "other"));
}

// Sorting makes the result independent of the order in which entries were added, which for a whole
// folder depends on how its files are listed. The helper returns a value, so it can use only
// EXPECT, as gtest's ASSERT macros need a void function; if the archive cannot be read, the
// caller's comparison fails as well.
std::vector<std::u16string> EntryNames(const std::u16string& archive)
{
    CUnZipArchive reader;
    EXPECT_TRUE(reader.Open(archive.c_str()));
    EXPECT_TRUE(reader.ReadEntries(false));
    std::vector<std::u16string> names;
    for (const auto& entry : reader.GetEntries())
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ExternalDataFileTest, AddToArchiveUsesTheStoredName)
{
    jov::test::WriteAll(Root() / "pics" / "site.pgw", "world");
    const CJovStringW archive = Wide("job.oxlzip");

    DexExternalDataFile single(CJovStringW(u"BkgImages"));
    single.SetFileName(Image());
    // Marked as written, the record gets its stored path without a copy on disk, so the archive
    // has to be filled from the source files.
    single.MarkWritten();
    CJovStringW stored;
    ASSERT_TRUE(single.GetResolvedPath(Document(), stored));

    DexExternalDataFile whole(CJovStringW(u"BimProjects\\m"));
    whole.SetFileName(Image());
    whole.SetWholeFolder(true);
    whole.MarkWritten();
    ASSERT_TRUE(whole.GetResolvedPath(Document(), stored));

    // This record has a source but was never resolved, so it has no stored path to name an entry
    // with. AddToArchive refuses it with one reported check, and the expected list below holds
    // nothing from it.
    DexExternalDataFile unresolved;
    unresolved.SetFileName(Image());

    {
        // The writer must be closed before EntryNames opens the same file, because a ZIP archive
        // gets its directory of entries at the end.
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(archive.GetString(), 0));
        EXPECT_TRUE(single.AddToArchive(zip));
        EXPECT_TRUE(whole.AddToArchive(zip));
        const int before = Checks();
        EXPECT_FALSE(unresolved.AddToArchive(zip));
        EXPECT_EQ(Checks(), before + 1);
        ASSERT_TRUE(zip.Close());
    }
    // Entries use forward slashes, as the ZIP format requires, although the stored paths use
    // backslashes. The whole-folder record yields two entries since site.pgw lies beside the
    // picture; the single one yields just its own file.
    const std::vector<std::u16string> expected = {
        u"job.oxl.extdata/BimProjects/m/site.pgw",
        u"job.oxl.extdata/BimProjects/m/site.png",
        u"job.oxl.extdata/BkgImages/site.png",
    };
    EXPECT_EQ(EntryNames(std::u16string(archive.View())), expected);
}

// The warnings posted while it lives.
class ExternalFileWarnings {
public:
    // The slot captures this object's address, so the object has to stay where it was built while
    // it listens. Messages of other severities are dropped.
    ExternalFileWarnings()
        : m_connection(DexEventCollector::Instance()->Message.connect([this](int severity, const CJovStringW& text) {
              if (severity == DexEventCollector::SeverityWarning)
                  m_texts.push_back(Utf8(text));
          }))
    {
    }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
    // Declared after the texts so that it is connected once they exist and, as members go in
    // reverse order, disconnected before they are destroyed. Swapping the two would let a message
    // reach a vector that is already gone.
    boost::signals2::scoped_connection m_connection;
};

TEST_F(ExternalDataFileTest, AFileThatCannotBePlacedIsAWarningNamingIt)
{
    jov::test::WriteAll(Root() / "blocked.oxl.extdata", "");
    // The last column is a piece of text the warning must contain. For a path that ends in a
    // separator there is no file name to quote, so the folder's name has to show up instead.
    const struct {
        const char* what;
        CJovStringW given;
        CJovStringW document;
        const char* named;
    } cases[] = {
        {"missing source", Wide("pics/none.png"), Document(), "none.png"},
        {"no file name", Wide("pics") + u'\\', Document(), "pics"},
        {"data folder cannot be made", Image(), Wide("blocked.oxl"), "site.png"},
    };
    for (const auto& c : cases) {
        const DexExternalFilePlacements placements;
        DexExternalDataFile file;
        file.SetFileName(c.given);
        // Created inside the loop so that each round collects only its own messages and the
        // expected size is one every time.
        const ExternalFileWarnings warnings;
        CJovStringW stored(u"untouched");
        EXPECT_FALSE(file.GetResolvedPath(c.document, stored)) << c.what;
        // The output argument is written only on success; a caller's earlier value survives a
        // failure.
        EXPECT_EQ(Utf8(stored), "untouched") << c.what;
        ASSERT_EQ(warnings.Texts().size(), 1u) << c.what;
        EXPECT_NE(warnings.Texts()[0].find(c.named), std::string::npos) << c.what << ": " << warnings.Texts()[0];
    }

    // A record without a file is nothing to place, and a placed one is no
    // failure.
    const ExternalFileWarnings warnings;
    DexExternalDataFile empty;
    CJovStringW stored;
    EXPECT_FALSE(empty.GetResolvedPath(Document(), stored));
    DexExternalDataFile image;
    image.SetFileName(Image());
    EXPECT_TRUE(image.GetResolvedPath(Document(), stored));
    // Comparing with an empty list instead of testing the size makes gtest print any unexpected
    // warning.
    EXPECT_EQ(warnings.Texts(), std::vector<std::string>{});
}

TEST_F(ExternalDataFileTest, SourcesOfOneNameGetNamesOfTheirOwn)
{
    for (const char* folder : {"a", "b", "c"})
        stdfs::create_directories(Root() / folder);
    jov::test::WriteAll(Root() / "a" / "p.jpg", "photo a");
    jov::test::WriteAll(Root() / "b" / "p.jpg", "photo b");
    jov::test::WriteAll(Root() / "c" / "P.JPG", "photo c");
    jov::test::WriteAll(Root() / "c" / "notes", "notes c");
    jov::test::WriteAll(Root() / "b" / "notes", "notes b");
    // The order of the rows matters, as each result depends on the names already taken. b/p.jpg
    // finds p.jpg in use and becomes p_2.jpg; a/p.jpg comes round again and keeps the name this
    // source already has; c/P.JPG clashes although its case differs and becomes P_3.JPG in its own
    // case. Without an extension the number simply goes at the end, as in notes_2.
    const struct {
        const char* given;
        const char* subFolder;
        const char* stored;
    } cases[] = {
        {"a/p.jpg", "", "job.oxl.extdata\\p.jpg"},
        {"b/p.jpg", "", "job.oxl.extdata\\p_2.jpg"},
        {"a/p.jpg", "", "job.oxl.extdata\\p.jpg"},
        {"c/P.JPG", "", "job.oxl.extdata\\P_3.JPG"},
        {"c/notes", "", "job.oxl.extdata\\notes"},
        {"b/notes", "", "job.oxl.extdata\\notes_2"},
        // Another data folder has names of its own.
        {"b/p.jpg", "BkgImages", "job.oxl.extdata\\BkgImages\\p.jpg"},
    };
    // Each row uses a new record, so the names already taken have to be remembered outside the
    // records. This object must therefore live through the whole loop.
    const DexExternalFilePlacements placements;
    for (const auto& c : cases) {
        DexExternalDataFile file{CJovStringW(c.subFolder, jov::text_traits::cpUtf8)};
        file.SetFileName(Wide(c.given));
        CJovStringW stored;
        ASSERT_TRUE(file.GetResolvedPath(Document(), stored)) << c.given;
        EXPECT_EQ(Utf8(stored), c.stored) << c.given;
    }
    const stdfs::path data = Root() / "out" / "job.oxl.extdata";
    // The contents prove that each name went to the right source. The file from "c" keeps the
    // plain name "notes" because it was placed first; the order of placing decides, not the order
    // of the folders.
    EXPECT_EQ(jov::test::ReadAll(data / "p.jpg"), "photo a");
    EXPECT_EQ(jov::test::ReadAll(data / "p_2.jpg"), "photo b");
    EXPECT_EQ(jov::test::ReadAll(data / "P_3.JPG"), "photo c");
    EXPECT_EQ(jov::test::ReadAll(data / "notes"), "notes c");
    EXPECT_EQ(jov::test::ReadAll(data / "notes_2"), "notes b");
    EXPECT_EQ(jov::test::ReadAll(data / "BkgImages" / "p.jpg"), "photo b");
}

TEST_F(ExternalDataFileTest, OneSourcePlacedByTwoRecordsIsCopiedOnce)
{
    const DexExternalFilePlacements placements;
    DexExternalDataFile first;
    first.SetFileName(Image());
    CJovStringW stored;
    ASSERT_TRUE(first.GetResolvedPath(Document(), stored));
    // Were the file copied again, the change would be lost.
    const stdfs::path copy = Root() / "out" / "job.oxl.extdata" / "site.png";
    jov::test::WriteAll(copy, "changed");
    // A new record has no earlier answer of its own, so the shared name and the skipped copy must
    // come from knowledge held outside it.
    DexExternalDataFile second;
    second.SetFileName(Image());
    CJovStringW again;
    ASSERT_TRUE(second.GetResolvedPath(Document(), again));
    EXPECT_EQ(again, stored);
    EXPECT_EQ(jov::test::ReadAll(copy), "changed");
}

TEST_F(ExternalDataFileTest, PackagedSourcesOfOneNameGetEntriesOfTheirOwn)
{
    stdfs::create_directories(Root() / "more");
    jov::test::WriteAll(Root() / "more" / "site.png", "other png");
    const CJovStringW archive = Wide("job.oxlzip");
    const DexExternalFilePlacements placements;
    DexExternalDataFile first;
    first.SetFileName(Image());
    first.MarkWritten();
    DexExternalDataFile second;
    second.SetFileName(Wide("more/site.png"));
    second.MarkWritten();
    CJovStringW stored;
    ASSERT_TRUE(first.GetResolvedPath(Document(), stored));
    ASSERT_TRUE(second.GetResolvedPath(Document(), stored));
    // The second name has to differ even though no file was written that it could collide with, so
    // looking for existing files on disk would not be enough.
    EXPECT_FALSE(stdfs::exists(Root() / "out"));
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(archive.GetString(), 0));
        // Each record is packed under the name it received when it was resolved, which is why both
        // were resolved before the archive is opened.
        EXPECT_TRUE(first.AddToArchive(zip));
        EXPECT_TRUE(second.AddToArchive(zip));
        ASSERT_TRUE(zip.Close());
    }
    EXPECT_EQ(EntryNames(std::u16string(archive.View())),
              (std::vector<std::u16string>{u"job.oxl.extdata/site.png", u"job.oxl.extdata/site_2.png"}));
}

TEST(ExternalFilePlacementsTest, TheLastMadeIsCurrentUntilItGoes)
{
    // Null at the start also shows that no earlier test in the process left an object current.
    EXPECT_EQ(DexExternalFilePlacements::Current(), nullptr);
    {
        const DexExternalFilePlacements outer;
        EXPECT_EQ(DexExternalFilePlacements::Current(), &outer);
        {
            const DexExternalFilePlacements inner;
            EXPECT_EQ(DexExternalFilePlacements::Current(), &inner);
        }
        EXPECT_EQ(DexExternalFilePlacements::Current(), &outer);
    }
    EXPECT_EQ(DexExternalFilePlacements::Current(), nullptr);

    // Gone out of order, the later one stays current and then leaves none.
    auto first = std::make_unique<DexExternalFilePlacements>();
    auto second = std::make_unique<DexExternalFilePlacements>();
    first.reset();
    EXPECT_EQ(DexExternalFilePlacements::Current(), second.get());
    // The second object was made while the first was current. Going back to that one now would
    // hand out a pointer to a destroyed object, so null is expected.
    second.reset();
    EXPECT_EQ(DexExternalFilePlacements::Current(), nullptr);
}

TEST(BackgroundImageTest, Defaults)
{
    const auto image = boost::make_shared<DexBackgroundImage>();
    // Picture and world file share one subfolder, so their copies end up side by side.
    EXPECT_EQ(Utf8(image->GetImageFile().GetDataFolderSuffix()), ".extdata\\BkgImages");
    EXPECT_EQ(Utf8(image->GetWorldFile().GetDataFolderSuffix()), ".extdata\\BkgImages");
    EXPECT_EQ(image->GetWorldUnits(), 27);
    EXPECT_FALSE(image->GetInsertPoint().IsValid());
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FALSE(image->IsInserted());
    EXPECT_EQ(image->GetLayer(), nullptr);
    EXPECT_FALSE(image->IsValid());
    EXPECT_FALSE(image->HasRaster());
    EXPECT_FALSE(image->HasWorldPlacement());
}

TEST(BackgroundImageTest, HasWorldPlacement)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // A placement needs both scales, a rotation, a shear or a complete insert point. NaN counts as
    // not given; since NaN != 0 is true in C++, a bare comparison with zero would accept it.
    // DBL_MAX in one coordinate makes the insert point incomplete, so {100, DBL_MAX} places
    // nothing.
    const struct {
        const char* what;
        double scaleX, scaleY, rotation, shear;
        DexPosition2D insert;
        bool placed;
    } cases[] = {
        {"both scales", 2, 2, 0, 0, {}, true},
        {"scale X alone", 2, 0, 0, 0, {}, false},
        {"scale X and NaN", 2, nan, 0, 0, {}, false},
        {"rotation", 0, 0, 15, 0, {}, true},
        {"NaN rotation", 0, 0, nan, 0, {}, false},
        {"shear", 0, 0, 0, 0.1, {}, true},
        {"insert point", 0, 0, 0, 0, {100, 200}, true},
        {"half an insert point", 0, 0, 0, 0, {100, DBL_MAX}, false},
    };
    for (const auto& c : cases) {
        DexBackgroundImage image;
        image.SetWorldPlacement(c.scaleX, c.scaleY, c.rotation, c.shear);
        image.SetInsertPoint(c.insert);
        EXPECT_EQ(image.HasWorldPlacement(), c.placed) << c.what;
    }

    // A world file is enough without any numbers, and naming it suffices: nothing here puts
    // site.pgw on disk.
    DexBackgroundImage withWorldFile;
    DexExternalDataFile world(CJovStringW(u"BkgImages"));
    world.SetFileName(CJovStringW(u"site.pgw"));
    withWorldFile.SetWorldFile(world);
    EXPECT_TRUE(withWorldFile.HasWorldPlacement());
}

TEST(BackgroundImageTest, HasRaster)
{
    // A format other than 0 is enough even at size 0x0. With format 0 both dimensions must be
    // non-zero, so 640x0 and 0x480 do not count.
    const struct {
        int format;
        unsigned width, height;
        bool raster;
    } cases[] = {{0, 640, 480, true}, {0, 640, 0, false}, {0, 0, 480, false}, {2, 0, 0, true}, {0, 0, 0, false}};
    for (const auto& c : cases) {
        DexBackgroundImage image;
        image.SetRaster(c.format, c.width, c.height);
        EXPECT_EQ(image.HasRaster(), c.raster) << c.format << " " << c.width << "x" << c.height;
    }
}

TEST(BackgroundImageTest, CloneCopiesEveryField)
{
    auto source = boost::make_shared<DexBackgroundImage>();
    source->SetId(CJovStringW(u"img1"));
    source->SetName(CJovStringW(u"Site plan"));
    DexExternalDataFile file(CJovStringW(u"BkgImages"));
    file.SetFileName(CJovStringW(u"site.png"));
    source->SetImageFile(file);
    // The numbers set here and below all differ from one another, so a clone that swapped two
    // fields, such as width and height or the two scales, would be noticed.
    source->SetRaster(DexBackgroundImage::FormatPng, 640, 480);
    source->SetWorldUnits(3);
    source->SetInsertPoint(DexPosition2D(10, 20));
    source->SetWorldPlacement(0.5, 0.25, 12, 1);
    source->SetVisible(false);
    source->SetTransparency(40);
    source->MarkInserted();
    auto* layer = reinterpret_cast<DexLayer*>(source.get()); // only compared, never used
    source->SetLayer(layer);

    const boost::shared_ptr<DexBackgroundImage> copy = source->Clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    // The copy must be owned by its own shared pointer. If the ownership link were taken over from
    // the source, shared_from_this would return the source or fail.
    EXPECT_EQ(copy->shared_from_this(), copy);
    EXPECT_EQ(copy->GetId(), CJovStringW(u"img1"));
    EXPECT_EQ(copy->GetName(), CJovStringW(u"Site plan"));
    EXPECT_TRUE(copy->GetImageFile() == file);
    EXPECT_TRUE(copy->IsValid());
    EXPECT_EQ(copy->GetRasterFormat(), 2);
    EXPECT_EQ(copy->GetWidth(), 640u);
    EXPECT_EQ(copy->GetHeight(), 480u);
    EXPECT_EQ(copy->GetWorldUnits(), 3);
    EXPECT_EQ(copy->GetInsertPoint().X, 10);
    EXPECT_EQ(copy->GetScaleX(), 0.5);
    EXPECT_EQ(copy->GetScaleY(), 0.25);
    EXPECT_EQ(copy->GetRotation(), 12);
    EXPECT_EQ(copy->GetShearFactor(), 1);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(copy->GetTransparency(), 40);
    EXPECT_TRUE(copy->IsInserted());
    // The layer is carried over as the same pointer, not cloned, so image and copy refer to one
    // layer.
    EXPECT_EQ(copy->GetLayer(), layer);
}

} // namespace
