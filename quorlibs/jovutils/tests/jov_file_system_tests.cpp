#include "fs/jov_file_system.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using jov_test::ReadFile;
using jov_test::TestFolder;
using jov_test::WriteFile;
using jov_text::CJovStringW;

namespace {

class JovFileSystemTest : public ::testing::Test
{
protected:
    CJovStringW Path(const std::string& relative = {}) const { return CJovStringW(m_folder.Sdk(relative)); }
    TestFolder m_folder;
};

} // namespace

TEST_F(JovFileSystemTest, QueriesTellFilesFromFolders)
{
    WriteFile(m_folder.Path() / "file.txt", "12345");
    EXPECT_TRUE(jov::fs::isFileExists(Path("file.txt")));
    EXPECT_TRUE(jov::fs::isFileExists(Path()));
    EXPECT_FALSE(jov::fs::isFileExists(Path("missing")));
    EXPECT_FALSE(jov::fs::isFileExists(CJovStringW()));
    EXPECT_TRUE(jov::fs::isFolderExists(Path()));
    EXPECT_FALSE(jov::fs::isFolderExists(Path("file.txt")));
    EXPECT_FALSE(jov::fs::isFolderExists(CJovStringW()));

    std::uint64_t size = 0;
    EXPECT_TRUE(jov::fs::getFileSize(Path("file.txt"), size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(jov::fs::getFileSize(Path(), size));
    EXPECT_FALSE(jov::fs::getFileSize(Path("missing"), size));

    // Backslashes separate as well.
    const std::u16string backslashed = m_folder.Sdk() + u"\\file.txt";
    EXPECT_TRUE(jov::fs::isFileExists(CJovStringW(backslashed)));
}

TEST_F(JovFileSystemTest, CreatingAndRemoving)
{
    EXPECT_TRUE(jov::fs::createFolders(CJovStringW()));
    EXPECT_TRUE(jov::fs::createFolders(Path("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "a/b/c"));
    EXPECT_TRUE(jov::fs::createFolders(Path("a/b/c")));
    WriteFile(m_folder.Path() / "a/file", "x");
    EXPECT_FALSE(jov::fs::createFolders(Path("a/file")));

    EXPECT_FALSE(jov::fs::removeFile(Path("a"), true));
    EXPECT_FALSE(jov::fs::removeFile(Path("missing"), true));
    EXPECT_TRUE(jov::fs::removeFile(Path("a/file"), false));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "a/file"));

    WriteFile(m_folder.Path() / "readonly", "x");
    std::filesystem::permissions(m_folder.Path() / "readonly", std::filesystem::perms::owner_read);
    EXPECT_TRUE(jov::fs::removeFile(Path("readonly"), true));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "readonly"));
}

TEST_F(JovFileSystemTest, CopyingKeepsAnExistingTargetUnlessAsked)
{
    WriteFile(m_folder.Path() / "source", "new");
    WriteFile(m_folder.Path() / "target", "old");
    EXPECT_TRUE(jov::fs::copyFile(Path("source"), Path("target"), false));
    EXPECT_EQ(ReadFile(m_folder.Path() / "target"), "old");

    std::filesystem::permissions(m_folder.Path() / "target", std::filesystem::perms::owner_read);
    EXPECT_TRUE(jov::fs::copyFile(Path("source"), Path("target"), true));
    EXPECT_EQ(ReadFile(m_folder.Path() / "target"), "new");

    EXPECT_TRUE(jov::fs::copyFile(Path("source"), Path("deep/er/copy"), false));
    EXPECT_EQ(ReadFile(m_folder.Path() / "deep/er/copy"), "new");
    EXPECT_TRUE(jov::fs::copyFile(Path("source"), Path("source"), true));
    EXPECT_FALSE(jov::fs::copyFile(Path("missing"), Path("nowhere"), false));
}

TEST_F(JovFileSystemTest, TempFolderHasNoTrailingSeparator)
{
    const CJovStringW folder = jov::fs::getTempFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_NE(folder[folder.GetLength() - 1], u'/');
    EXPECT_TRUE(jov::fs::isFolderExists(folder));
}

TEST_F(JovFileSystemTest, FindFilesListsTheFolderItself)
{
    WriteFile(m_folder.Path() / "a.txt", "1");
    WriteFile(m_folder.Path() / "B.TXT", "22");
    WriteFile(m_folder.Path() / "noext", "333");
    WriteFile(m_folder.Path() / "sub/inner.txt", "4");

    auto names = [](const std::vector<jov::fs::FindData>& found) {
        std::vector<std::string> result;
        for (const auto& data : found)
            result.push_back(jov_test::Narrow(std::u16string(data.name.View())));
        std::sort(result.begin(), result.end());
        return result;
    };
    std::vector<jov::fs::FindData> found;
    jov::fs::findFiles(1, Path(), nullptr, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"B.TXT", "a.txt", "noext"}));
    jov::fs::findFiles(1, Path(), u"*.*", found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"B.TXT", "a.txt", "noext"}));
    jov::fs::findFiles(1, Path(), u"*.txt", found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"B.TXT", "a.txt"}));
    jov::fs::findFiles(1, Path(), u"?.t?t", found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"B.TXT", "a.txt"}));
    jov::fs::findFiles(2, Path(), nullptr, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"sub"}));
    jov::fs::findFiles(3, Path(), nullptr, found);
    EXPECT_EQ(found.size(), 4u);

    jov::fs::findFiles(1, Path(), u"noext", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].size, 3u);
    EXPECT_EQ(found[0].attributes & jov::fs::FindData::directory, 0u);
    jov::fs::findFiles(1, Path("missing"), nullptr, found);
    EXPECT_TRUE(found.empty());
}
