#pragma once

// The SDK's well-known folders, worked out once per process: the program's
// own path and folder, a per-user folder, the machine-wide data folders, a
// documents folder and the folders of the shared survey data. A file
// "jov_dir.ini" beside the program can override five of them.

#include "shell_folders.h"

#include "jovtext/JovString.h"

namespace jov::folders {

using jov_text::CJovStringW;

class IFolderOpts
{
public:
    // `which` 1 sets the saved folder, any other value the current one.
    virtual void SetDocumentsFolder(const CJovStringW& path, int which) = 0;
    virtual void SetUserFolder(const CJovStringW& path, int which) = 0;
    virtual void SetApplicationFolder(const CJovStringW& path, int which) = 0;
    virtual ~IFolderOpts() = default;
    virtual void ResetDocumentsFolder() = 0;
    virtual void SetGeoFolder(const CJovStringW& path) = 0;
    virtual void SetGeoidsFolder(const CJovStringW& path) = 0;
};

} // namespace jov::folders

class ApplicationFileNameBuilder : public jov::folders::IFolderOpts
{
public:
    // Works the folders out from the given system answers. While the
    // constructor runs, `*underConstruction` (when given) points at the
    // object, so that what the construction itself calls (a failed check in
    // "jov_dir.ini" that opens the SDK log in the user folder) can reach the
    // folders already worked out instead of waiting for the construction.
    explicit ApplicationFileNameBuilder(const jov::folders::FolderSources& sources,
                                        ApplicationFileNameBuilder** underConstruction = nullptr);

    void SetDocumentsFolder(const jov::folders::CJovStringW& path, int which) override;
    void SetUserFolder(const jov::folders::CJovStringW& path, int which) override;
    void SetApplicationFolder(const jov::folders::CJovStringW& path, int which) override;
    void ResetDocumentsFolder() override;
    void SetGeoFolder(const jov::folders::CJovStringW& path) override;
    void SetGeoidsFolder(const jov::folders::CJovStringW& path) override;

    const jov::folders::CJovStringW& GetApplicationPath() const { return m_applicationPath; }
    const jov::folders::CJovStringW& GetApplicationFolder() const { return m_applicationFolder; }
    const jov::folders::CJovStringW& GetUserFolder() const { return m_userFolder; }
    const jov::folders::CJovStringW& GetCommonDataFolder() const { return m_commonDataFolder; }
    const jov::folders::CJovStringW& GetCommonFilesFolder() const { return m_commonFilesFolder; }
    const jov::folders::CJovStringW& GetLocalDataFolder() const { return m_localDataFolder; }
    const jov::folders::CJovStringW& GetDocumentsFolder() const { return m_documentsFolder; }
    const jov::folders::CJovStringW& GetGeoidsFolder() const { return m_geoidsFolder; }
    const jov::folders::CJovStringW& GetGeoFolder() const { return m_geoFolder; }
    const jov::folders::CJovStringW& GetAntennaFolder() const { return m_antennaFolder; }
    const jov::folders::CJovStringW& GetSavedDocumentsFolder() const { return m_savedDocumentsFolder; }
    const jov::folders::CJovStringW& GetSavedUserFolder() const { return m_savedUserFolder; }
    const jov::folders::CJovStringW& GetSavedApplicationFolder() const { return m_savedApplicationFolder; }
    bool IsFieldProgram() const { return m_fieldProgram; }

private:
    void ReadFolderOverrides();
    void UpdateDependentFolders();
    jov::folders::CJovStringW DataVersion() const;

    jov::folders::CJovStringW m_applicationPath;
    jov::folders::CJovStringW m_applicationFolder;
    jov::folders::CJovStringW m_userFolder;
    jov::folders::CJovStringW m_commonDataFolder;
    jov::folders::CJovStringW m_commonFilesFolder;
    jov::folders::CJovStringW m_localDataFolder;
    jov::folders::CJovStringW m_documentsFolder;
    jov::folders::CJovStringW m_geoidsFolder;
    jov::folders::CJovStringW m_geoFolder;
    jov::folders::CJovStringW m_antennaFolder;
    jov::folders::CJovStringW m_savedDocumentsFolder;
    jov::folders::CJovStringW m_savedUserFolder;
    jov::folders::CJovStringW m_savedApplicationFolder;
    bool m_fieldProgram = false;
};

// True when the executable's file name is that of the maker's field program,
// letter case ignored.
bool IsFieldProgramPath(const jov::folders::CJovStringW& modulePath);
