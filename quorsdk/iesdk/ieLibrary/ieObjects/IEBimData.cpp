#include "ieObjects/IEBimData.h"

#include "fs/jov_path.h"

namespace jov::ie {

namespace {

// The project's folder name: characters a file name may not hold become
// "_", and so does a name of dots alone, so that a name from a file cannot
// point the model's folder (and the whole-folder copy) anywhere else.
jov_text::CJovStringW ProjectFolderName(const jov_text::CJovStringW& projectName)
{
    jov_text::CJovStringW name = jov::fs::makeValidFileName(projectName);
    const std::u16string_view view = name.View();
    if (!view.empty() && view.find_first_not_of(u'.') == std::u16string_view::npos)
        return jov_text::CJovStringW(u"_");
    return name;
}

} // namespace

DexBimAttribute::DexBimAttribute(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value)
    : m_value(value)
{
    SetName(name);
}

DexBimAttribute::~DexBimAttribute() = default;
DexBimAttributeSet::~DexBimAttributeSet() = default;

DexBimModel::DexBimModel(const jov_text::CJovStringW& projectName)
    : DexExternalDataFile(
          jov::fs::includeTrailingBackslash(jov_text::CJovStringW(u"BimProjects\\") + ProjectFolderName(projectName)))
{
    SetWholeFolder(true);
}

DexBimModel::~DexBimModel() = default;
DexBimGroup::~DexBimGroup() = default;
DexBimLayer::~DexBimLayer() = default;
DexBimElement::~DexBimElement() = default;

DexBimAttribute DexBimElement::GetAdditionalAttribute(int index) const
{
    return (index >= 0 && index < GetAdditionalAttributeCount()) ? m_additionalAttributes[std::size_t(index)]
                                                                  : DexBimAttribute();
}

DexBimProject::~DexBimProject() = default;
DexBimProjectDictionary::~DexBimProjectDictionary() = default;
DexPointCloud::~DexPointCloud() = default;
DexPointCloudSet::~DexPointCloudSet() = default;
DexPointCloudDictionary::~DexPointCloudDictionary() = default;

} // namespace jov::ie
