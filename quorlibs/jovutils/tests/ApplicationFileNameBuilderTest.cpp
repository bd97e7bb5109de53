#include "fs/ApplicationFileNameBuilder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using jov::folders::FolderSources;
using jov_test::TestFolder;
using jov_test::WriteFile;
using jov_text::CJovStringW;

namespace {

CJovStringW W(const std::u16string& text)
{
    return CJovStringW(text);
}

using jov_test::Text;

// A program in <temp>/Prog/bin with roaming, documents, local and
// machine-wide folders beside it.
class ApplicationFileNameBuilderTest : public ::testing::Test
{
protected:
    ApplicationFileNameBuilderTest()
    {
        std::filesystem::create_directories(m_folder.Path() / "Prog/bin");
        m_sources.modulePath = W(m_folder.Sdk("Prog/bin/app"));
        m_sources.roamingAppData = W(m_folder.Sdk("roaming"));
        m_sources.commonAppData = W(m_folder.Sdk("common"));
        m_sources.documents = W(m_folder.Sdk("docs"));
        m_sources.commonProgramFiles = W(m_folder.Sdk("files"));
    }
    std::string Temp(const std::string& tail) const { return m_folder.Path().string() + tail; }
    void Ini(const std::string& text) { WriteFile(m_folder.Path() / "Prog/bin/jov_dir.ini", text); }

    TestFolder m_folder;
    FolderSources m_sources;
};

std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace

TEST_F(ApplicationFileNameBuilderTest, FoldersFollowTheProgramFolder)
{
    const ApplicationFileNameBuilder folders(m_sources);
    EXPECT_EQ(Text(folders.GetApplicationFolder()), Temp("/Prog/bin"));
    EXPECT_EQ(Text(folders.GetApplicationPath()), Temp("/Prog/bin/app"));
    EXPECT_EQ(Text(folders.GetUserFolder()), Temp("/roaming/bin"));
    // The documents folder is normalised before the program's part is added.
    EXPECT_EQ(Text(folders.GetDocumentsFolder()), Backslashed(Temp("/docs")) + "/bin");
    EXPECT_EQ(Text(folders.GetCommonDataFolder()), Temp("/common/Ostrel"));
    EXPECT_EQ(Text(folders.GetCommonFilesFolder()), Temp("/files/Ostrel"));
    EXPECT_EQ(Text(folders.GetLocalDataFolder()), Temp("/Prog/bin")); // no local data folder given
    EXPECT_EQ(Text(folders.GetGeoidsFolder()), Temp("/Prog/bin/Geoids"));
    EXPECT_EQ(Text(folders.GetGeoFolder()), Temp("/Prog/bin/geo"));
    EXPECT_EQ(Text(folders.GetAntennaFolder()), Temp("/Prog/bin/antennaDB"));
    EXPECT_EQ(folders.GetSavedUserFolder(), folders.GetUserFolder());
    EXPECT_EQ(folders.GetSavedDocumentsFolder(), folders.GetDocumentsFolder());
    EXPECT_EQ(folders.GetSavedApplicationFolder(), folders.GetApplicationFolder());
    EXPECT_FALSE(folders.IsFieldProgram());

    m_sources.localAppData = W(m_folder.Sdk("local"));
    EXPECT_EQ(Text(ApplicationFileNameBuilder(m_sources).GetLocalDataFolder()), Temp("/local/Ostrel"));
}

TEST_F(ApplicationFileNameBuilderTest, WindowsProgramPathsKeepTheirBackslashes)
{
    FolderSources sources;
    sources.modulePath = CJovStringW(u"C:\\Program Files\\Maker\\bin\\app.exe");
    sources.roamingAppData = CJovStringW(u"C:\\Users\\u\\AppData\\Roaming");
    sources.documents = CJovStringW(u"C:/Users/u/Documents");
    sources.commonAppData = CJovStringW(u"C:\\ProgramData");
    sources.commonProgramFiles = CJovStringW(u"c:/program files/common files");
    const ApplicationFileNameBuilder folders(sources);
    EXPECT_EQ(Text(folders.GetUserFolder()), "C:\\Users\\u\\AppData\\Roaming\\bin");
    EXPECT_EQ(Text(folders.GetDocumentsFolder()), "C:\\Users\\u\\Documents\\bin");
    EXPECT_EQ(Text(folders.GetApplicationPath()), "C:\\Program Files\\Maker\\bin/app.exe");
    EXPECT_EQ(Text(folders.GetCommonDataFolder()), "C:\\ProgramData/Ostrel");
    EXPECT_EQ(Text(folders.GetCommonFilesFolder()), "c:/program files/common files/Ostrel");
}

TEST_F(ApplicationFileNameBuilderTest, SharedDataFoldersArePreferredWhereTheyExist)
{
    std::filesystem::create_directories(m_folder.Path() / "common/Ostrel/Geoids");
    std::filesystem::create_directories(m_folder.Path() / "common/Ostrel/geo/8.0");
    std::filesystem::create_directories(m_folder.Path() / "common/Ostrel/antennaDB/5.0");
    const ApplicationFileNameBuilder folders(m_sources);
    EXPECT_EQ(Text(folders.GetGeoidsFolder()), Temp("/common/Ostrel/Geoids"));
    EXPECT_EQ(Text(folders.GetGeoFolder()), Temp("/common/Ostrel/geo/8.0"));
    EXPECT_EQ(Text(folders.GetAntennaFolder()), Temp("/Prog/bin/antennaDB")); // only a 5.0 folder
}

TEST_F(ApplicationFileNameBuilderTest, TheFieldProgramHasItsOwnDataFolders)
{
    for (const char* name : {"CALVENT_FIELD.EXE", "cvf.exe", "Cvf.Exe"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsFieldProgramPath(jov_test::W(std::string("C:\\x\\") + name)));
    }
    EXPECT_FALSE(IsFieldProgramPath(CJovStringW(u"C:\\x\\cvf2.exe")));
    EXPECT_FALSE(IsFieldProgramPath(CJovStringW(u"C:\\cvf.exe\\app.exe")));

    std::filesystem::create_directories(m_folder.Path() / "common/Calvent/geo/5.0");
    m_sources.modulePath = W(m_folder.Sdk("Prog/bin/Calvent_Field.EXE"));
    const ApplicationFileNameBuilder folders(m_sources);
    EXPECT_TRUE(folders.IsFieldProgram());
    EXPECT_EQ(Text(folders.GetCommonDataFolder()), Temp("/common/Calvent"));
    EXPECT_EQ(Text(folders.GetGeoFolder()), Temp("/common/Calvent/geo/5.0"));
}

TEST_F(ApplicationFileNameBuilderTest, JovDirIniOverridesFiveFolders)
{
    Ini("\xEF\xBB\xBF[Directories]\r\nUser=C:\\Somewhere\\Users\r\nDocuments=D:\\Docs\r\nGeoids=G1\r\nGeo=G2\r\n"
        "antennaDB=A3\r\n");
    const ApplicationFileNameBuilder folders(m_sources);
    EXPECT_EQ(Text(folders.GetUserFolder()), "C:\\Somewhere\\Users");
    EXPECT_EQ(Text(folders.GetDocumentsFolder()), "D:\\Docs");
    EXPECT_EQ(Text(folders.GetGeoidsFolder()), "G1");
    EXPECT_EQ(Text(folders.GetGeoFolder()), "G2");
    EXPECT_EQ(Text(folders.GetAntennaFolder()), "A3");
    EXPECT_EQ(Text(folders.GetSavedUserFolder()), "C:\\Somewhere\\Users");
}

TEST_F(ApplicationFileNameBuilderTest, JovDirIniIsIgnoredWhenItDoesNotMatchOrIsRejected)
{
    const std::string workedOut = Temp("/roaming/bin");
    const char* files[] = {
        "[directories]\nUser=C:\\x\n",          // section names are case-sensitive
        "[Directories]\nuser=C:\\x\n",          // and so are keys
        "[Directories]\nUser=C:\\x\n   bad\n",  // a rejected file changes nothing
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Ini(file);
        EXPECT_EQ(Text(ApplicationFileNameBuilder(m_sources).GetUserFolder()), workedOut);
    }
}

TEST_F(ApplicationFileNameBuilderTest, SettersChangeCurrentOrSavedFolders)
{
    ApplicationFileNameBuilder folders(m_sources);
    const CJovStringW documents = folders.GetDocumentsFolder();
    folders.SetDocumentsFolder(CJovStringW(u"/d1"), 0);
    EXPECT_EQ(Text(folders.GetDocumentsFolder()), "/d1");
    folders.ResetDocumentsFolder();
    EXPECT_EQ(folders.GetDocumentsFolder(), documents);
    folders.SetDocumentsFolder(CJovStringW(u"/d2"), 1);
    folders.ResetDocumentsFolder();
    EXPECT_EQ(Text(folders.GetDocumentsFolder()), "/d2");

    folders.SetUserFolder(CJovStringW(u"/u1"), 0);
    folders.SetUserFolder(CJovStringW(u"/u2"), 1);
    EXPECT_EQ(Text(folders.GetUserFolder()), "/u1");
    EXPECT_EQ(Text(folders.GetSavedUserFolder()), "/u2");

    std::filesystem::create_directories(m_folder.Path() / "common/Ostrel/Geoids");
    folders.SetApplicationFolder(W(m_folder.Sdk("Other")), 0);
    EXPECT_EQ(Text(folders.GetApplicationPath()), Temp("/Other/app"));
    EXPECT_EQ(Text(folders.GetGeoFolder()), Temp("/Other/geo"));
    EXPECT_EQ(Text(folders.GetGeoidsFolder()), Temp("/common/Ostrel/Geoids"));

    folders.SetGeoFolder(CJovStringW(u"g"));
    folders.SetGeoidsFolder(CJovStringW(u"gd"));
    EXPECT_EQ(Text(folders.GetGeoFolder()), "g");
    EXPECT_EQ(Text(folders.GetGeoidsFolder()), "gd");
}

TEST_F(ApplicationFileNameBuilderTest, AProgramPathWithoutSeparatorLeavesAllFoldersEmpty)
{
    m_sources.modulePath = CJovStringW(u"app");
    const ApplicationFileNameBuilder folders(m_sources);
    EXPECT_TRUE(folders.GetApplicationFolder().IsEmpty());
    EXPECT_TRUE(folders.GetUserFolder().IsEmpty());
    EXPECT_TRUE(folders.GetCommonDataFolder().IsEmpty());
    EXPECT_TRUE(folders.GetGeoFolder().IsEmpty());
}
