#include "fs/jov_path.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using jov_test::Text;
using jov_test::W;
using jov_text::CJovStringW;

namespace {

struct PathCase
{
    const char* input;
    const char* expected;
};

void ExpectEach(CJovStringW (*function)(const CJovStringW&), std::initializer_list<PathCase> cases)
{
    for (const PathCase& c : cases)
        EXPECT_EQ(Text(function(W(c.input))), c.expected) << "input: " << c.input;
}

} // namespace

TEST(JovPathTest, TakingPathsApart)
{
    ExpectEach(jov::fs::getExtension, {{"a.ojf.zip", "ojf.zip"},
                                       {"C:\\x\\Job.OJF.ZIP", "OJF.ZIP"},
                                       {"a.zip", "zip"},
                                       {"archive.tar.gz", "gz"},
                                       {"name.", ""},
                                       {"C:\\a.b\\c", ""},
                                       {"dir/.profile", ""},
                                       {"model.icm.dgn", "icm.dgn"},
                                       {".shp.zip", "zip"}});
    ExpectEach(jov::fs::getFileTitle, {{"C:\\dir.x\\file", "file"},
                                       {"C:/x/Job.OJF.ZIP", "Job"},
                                       {"archive.tar.gz", "archive.tar"},
                                       {".profile", ".profile"}});
    ExpectEach(jov::fs::getFolder, {{"file.txt", ""}, {"C:\\a\\file.txt", "C:\\a\\"}, {"a/b/c", "a/b/"}});
    ExpectEach(jov::fs::getFolderWithoutSeparator, {{"C:\\a\\file.txt", "C:\\a"}, {"file.txt", ""}, {"/f", ""}});
    ExpectEach(jov::fs::getFileName, {{"C:\\a/b.txt", "b.txt"}, {"b.txt", "b.txt"}, {"C:\\a\\", ""}});
    ExpectEach(jov::fs::removeExtension, {{"C:\\a\\b.ojf.zip", "C:\\a\\b"}, {"C:\\a.b\\c", "C:\\a.b\\c"}});

    EXPECT_EQ(jov::fs::findExtensionDot(W("a.b\\c")), 5);
    EXPECT_EQ(jov::fs::findExtensionDot(W("x.ojf.zip")), 1);
    EXPECT_EQ(jov::fs::findFileNameStart(W("a\\b/c")), 4);
    const auto doubles = jov::fs::getDoubleExtensions();
    ASSERT_EQ(doubles.size(), 3u);
    EXPECT_EQ(Text(doubles[0]), ".ojf.zip");
    EXPECT_EQ(Text(doubles[1]), ".shp.zip");
    EXPECT_EQ(Text(doubles[2]), ".icm.dgn");
}

TEST(JovPathTest, NormalisingPaths)
{
    ExpectEach(jov::fs::normalizePath, {{"C:", "C:\\"}, {"C:/a/b", "C:\\a\\b"}, {"1:", "1:"}, {"", ""}, {"c:", "c:\\"}});
    ExpectEach(jov::fs::includeTrailingBackslash,
               {{"C:", "C:"}, {"C:/dir", "C:/dir\\"}, {"", ""}, {"C:\\dir\\", "C:\\dir\\"}, {"C:/dir/", "C:/dir/"}});
    ExpectEach(jov::fs::makeValidFileName, {{"a:b*c", "a_b_c"}, {"?*'\"\\/|<>`:", "___________"}, {"ok.txt", "ok.txt"}});
}

TEST(JovPathTest, ChangingTheExtension)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\a\\b.txt", "xml", "C:\\a\\b.xml"},
        {"C:\\a\\b.txt", ".xml", "C:\\a\\b.xml"},
        {"C:\\a\\b.txt", "", "C:\\a\\b"},
        {"C:\\a\\b.txt", ".", "C:\\a\\b"},
        {"C:\\a\\ b .txt", "", "C:\\a\\b"},
        {"C:\\a\\job.ojf.zip", "xml", "C:\\a\\job.xml"},
        {"noext", "zip", "noext.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(jov::fs::changeExtension(W(c.path), W(c.extension))), c.expected)
            << c.path << " with " << c.extension;
}

TEST(JovPathTest, MakingPathsRelative)
{
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    const Case cases[] = {
        {"C:/Data/sub/f.txt", "C:\\Data", "\\sub\\f.txt"},
        {"C:\\Data\\sub\\", "C:\\Data\\", "\\sub\\"},
        {"C:\\Data", "C:\\Data", "\\"},
        {"D:\\Other\\f.txt", "C:\\Data", "D:\\Other\\f.txt"},
        {"C:\\DATA\\f.txt", "C:\\Data", "C:\\DATA\\f.txt"},
        {"C:\\Database\\f.txt", "C:\\Data", "C:\\Database\\f.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(jov::fs::makeRelativePath(W(c.path), W(c.base))), c.expected) << c.path << " in " << c.base;
}

TEST(JovPathTest, ShortPathIsThePathItselfAsNarrowText)
{
    EXPECT_STREQ(jov::fs::getShortPathA(CJovStringW(u"/tmp/caf\u00E9")).GetString(), "/tmp/caf\xC3\xA9");
}
