#pragma once

// Block definitions: named groups of plan objects drawn around a reference
// point, placed by block inserts and used as the drawing of custom line
// styles and point symbols; and the document's dictionary of them.
// Definitions live under shared ownership and hand out shares of themselves.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IENameIndex.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

namespace jov::ie {

class DexDataCloner;
class DexObject;

class DexBlockDefinition : public IDexNameInterface,
                           public IDexIdInterface,
                           public boost::enable_shared_from_this<DexBlockDefinition> {
public:
    DexBlockDefinition() = default;
    DexBlockDefinition(const DexBlockDefinition&) = delete;
    DexBlockDefinition& operator=(const DexBlockDefinition&) = delete;
    ~DexBlockDefinition() override;

    // Appends a share (an object handed over alone becomes the definition's);
    // false for none.
    bool AddObject(boost::shared_ptr<DexObject> object);
    int GetObjectCount() const { return int(m_objects.size()); }
    // Empty when the index is out of range.
    boost::shared_ptr<DexObject> GetObject(unsigned index) const;

    const DexPosition3D& GetRefPoint() const { return m_refPoint; }
    void SetRefPoint(const DexPosition3D& point);

    // Name, id, reference point, then the other's objects after those held:
    // shared without a cloner, copied into this definition with one.
    void CopyFrom(const DexBlockDefinition& other, DexDataCloner* cloner);

    // A rename after the definition was listed reaches the dictionaries'
    // name indexes.
    void SetName(const jov_text::CJovStringW& name) override;
    void MarkListed() { m_listed = true; }

private:
    std::vector<boost::shared_ptr<DexObject>> m_objects;
    DexPosition3D m_refPoint;
    bool m_listed = false;
};

class DexBlockDefinitionsDictionary {
public:
    DexBlockDefinitionsDictionary() = default;
    DexBlockDefinitionsDictionary(const DexBlockDefinitionsDictionary&) = delete;
    DexBlockDefinitionsDictionary& operator=(const DexBlockDefinitionsDictionary&) = delete;
    virtual ~DexBlockDefinitionsDictionary();

    // The first definition of that name; empty for an empty name or none.
    boost::shared_ptr<DexBlockDefinition> FindBlockDefinition(const jov_text::CJovStringW& name,
                                                              bool ignoreCase) const;
    // Refuses an empty reference, an empty name and a name already listed.
    bool AddBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition, bool ignoreCase);
    int GetBlockDefinitionCount() const { return int(m_definitions.size()); }
    boost::shared_ptr<DexBlockDefinition> GetBlockDefinition(unsigned index) const;

private:
    std::vector<boost::shared_ptr<DexBlockDefinition>> m_definitions;
    DexNameIndex m_exactNames{DexNameIndex::Match::FirstExact};
    DexNameIndex m_foldedNames{DexNameIndex::Match::FirstFolded};
};

// Equal texts, exactly or with each character lower-cased.
bool NamesMatch(const jov_text::CJovStringW& left, const jov_text::CJovStringW& right, bool ignoreCase);

} // namespace jov::ie
