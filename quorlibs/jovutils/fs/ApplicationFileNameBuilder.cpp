#include "ApplicationFileNameBuilder.h"

#include "jov_file_system.h"
#include "jov_ini_file.h"
#include "jov_path.h"
#include "jovtext/jov_compare.h"

using jov::folders::CJovStringW;

namespace {

// The position of the last separator, -1 when there is none.
int lastSeparator(const CJovStringW& path)
{
    return jov::fs::findFileNameStart(path) - 1;
}

bool equalsNoCase(const CJovStringW& text, std::u16string_view other)
{
    return jov_text::CompareNoCase(text.GetString(), std::u16string(other).c_str()) == 0;
}

} // namespace

bool IsFieldProgramPath(const CJovStringW& modulePath)
{
    const CJovStringW name = modulePath.Mid(lastSeparator(modulePath) + 1);
    static const std::u16string_view names[] = {u"cvf.exe", u"Calvent_Field.exe",
#ifndef _WIN32
                                                 // Programs carry no ".exe" here.
                                                 u"cvf", u"Calvent_Field"
#endif
    };
    for (std::u16string_view fieldName : names)
        if (equalsNoCase(name, fieldName))
            return true;
    return false;
}

ApplicationFileNameBuilder::ApplicationFileNameBuilder(const jov::folders::FolderSources& sources,
                                                       ApplicationFileNameBuilder** underConstruction)
{
    if (underConstruction)
        *underConstruction = this;

    const CJovStringW& modulePath = sources.modulePath;
    const int separator = lastSeparator(modulePath);
    if (separator >= 0) {
        m_fieldProgram = IsFieldProgramPath(modulePath);
        m_applicationFolder = modulePath.Left(separator);
        m_applicationPath = m_applicationFolder + u"/" + modulePath.Mid(separator + 1);
        m_commonDataFolder = sources.commonAppData + (m_fieldProgram ? u"/Calvent" : u"/Ostrel");
        m_commonFilesFolder = sources.commonProgramFiles + u"/Ostrel";
        m_localDataFolder = sources.localAppData ? *sources.localAppData + u"/Ostrel" : m_applicationFolder;

        // The program folder's last part, with its leading separator.
        const int partStart = lastSeparator(m_applicationFolder);
        const CJovStringW programPart = partStart >= 0 ? m_applicationFolder.Mid(partStart) : CJovStringW();
        m_userFolder = sources.roamingAppData + programPart;
        const CJovStringW documents =
            sources.documents.IsEmpty() ? CJovStringW() : jov::fs::normalizePath(sources.documents);
        m_documentsFolder = documents + programPart;

        UpdateDependentFolders();
        ReadFolderOverrides();
    }
    m_savedDocumentsFolder = m_documentsFolder;
    m_savedUserFolder = m_userFolder;
    m_savedApplicationFolder = m_applicationFolder;

    if (underConstruction)
        *underConstruction = nullptr;
}

CJovStringW ApplicationFileNameBuilder::DataVersion() const
{
    return CJovStringW(m_fieldProgram ? u"5.0" : u"8.0");
}

void ApplicationFileNameBuilder::UpdateDependentFolders()
{
    const CJovStringW commonGeoids = m_commonDataFolder + u"/Geoids";
    m_geoidsFolder = jov::fs::isFolderExists(commonGeoids) ? commonGeoids : m_applicationFolder + u"/Geoids";
    const CJovStringW commonGeo = m_commonDataFolder + u"/geo/" + DataVersion();
    m_geoFolder = jov::fs::isFolderExists(commonGeo) ? commonGeo : m_applicationFolder + u"/geo";
    const CJovStringW commonAntennas = m_commonDataFolder + u"/antennaDB/" + DataVersion();
    m_antennaFolder =
        jov::fs::isFolderExists(commonAntennas) ? commonAntennas : m_applicationFolder + u"/antennaDB";
}

void ApplicationFileNameBuilder::ReadFolderOverrides()
{
    jov_settings::IniSections sections;
    if (!jov_settings::ReadIniFile(m_applicationFolder + u"/jov_dir.ini", sections, nullptr))
        return;
    const CJovStringW section(u"Directories");
    m_userFolder = jov_settings::GetIniValue(sections, section, CJovStringW(u"User"), m_userFolder);
    m_documentsFolder = jov_settings::GetIniValue(sections, section, CJovStringW(u"Documents"), m_documentsFolder);
    m_geoidsFolder = jov_settings::GetIniValue(sections, section, CJovStringW(u"Geoids"), m_geoidsFolder);
    m_geoFolder = jov_settings::GetIniValue(sections, section, CJovStringW(u"Geo"), m_geoFolder);
    m_antennaFolder = jov_settings::GetIniValue(sections, section, CJovStringW(u"antennaDB"), m_antennaFolder);
}

void ApplicationFileNameBuilder::SetDocumentsFolder(const CJovStringW& path, int which)
{
    (which == 1 ? m_savedDocumentsFolder : m_documentsFolder) = path;
}

void ApplicationFileNameBuilder::SetUserFolder(const CJovStringW& path, int which)
{
    (which == 1 ? m_savedUserFolder : m_userFolder) = path;
}

void ApplicationFileNameBuilder::SetApplicationFolder(const CJovStringW& path, int which)
{
    (which == 1 ? m_savedApplicationFolder : m_applicationFolder) = path;
    UpdateDependentFolders();
    const CJovStringW fileName = m_applicationPath.Mid(lastSeparator(m_applicationPath) + 1);
    m_applicationPath = m_applicationFolder + u"/" + fileName;
}

void ApplicationFileNameBuilder::ResetDocumentsFolder()
{
    m_documentsFolder = m_savedDocumentsFolder;
}

void ApplicationFileNameBuilder::SetGeoFolder(const CJovStringW& path)
{
    m_geoFolder = path;
}

void ApplicationFileNameBuilder::SetGeoidsFolder(const CJovStringW& path)
{
    m_geoidsFolder = path;
}
