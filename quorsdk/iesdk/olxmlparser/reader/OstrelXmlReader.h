#pragma once

// The base of the exchange XML reader: parses one document (a file, an XML
// text or the open entry of a zip package) with the hybrid parser and turns
// the outcome into the SDK's result codes, converts measured values from the
// document's units into metres, degrees, millibar, degrees Celsius and cubic
// metres, and splits object ids into a type code and a number.
//
// What happens at the start and end of elements outside the registered
// paths is left to the derived element reader.

#include "jovtext/JovString.h"
#include "jovxml/XmlElement.h"
#include "jovxml/XmlExpatHybridParser.h"
#include "trie.h"

#include <cstdint>
#include <memory>

class CUnZipArchive;

namespace jov::ie {

class OstrelXmlReader : public jov::XmlExpatHybridParser {
public:
    // A parsed object id: the type code of its three-letter prefix and its
    // number, never 0. Ordered by type code, then number.
    struct ObjectId {
        std::int32_t type = 0;
        std::uint64_t number = 0;

        auto operator<=>(const ObjectId&) const = default;
    };

    // The 26 capital letters, for the id prefix trie.
    struct PrefixAlphabet {
        static constexpr int size = 26;
        static int IndexOf(char16_t ch);
    };

    // The id prefixes with their type codes, recognised in three trie steps.
    class ObjectIdsCache {
    public:
        ObjectIdsCache();
        // The type code of the prefix's first three characters; none for an
        // unknown prefix (a character outside 'A' to 'Z' is a failed check).
        std::optional<std::int32_t> FindType(const char16_t* prefix) const;

    private:
        jov::Trie<PrefixAlphabet> m_trie;
    };

    // Measure kinds of read values.
    enum MeasureKind : int {
        MeasurePlain = 0,
        MeasureLength = 1,
        MeasureAngle = 2,
        MeasurePressure = 3,
        MeasureTemperature = 4,
        MeasureVolume = 7,
    };

    // Unit codes that mean "not given" in the document.
    static constexpr std::int32_t NoDistanceUnit = 27;
    static constexpr std::int32_t NoAngleUnit = 6;
    static constexpr std::int32_t NoTemperatureUnit = 2;
    static constexpr std::int32_t NoPressureUnit = 4;
    static constexpr std::int32_t NoVolumeUnit = 27;

    ~OstrelXmlReader() override;

    // 42 read, 7 done with errors in some elements, -9990 the document could
    // not be read, -10000 any other failure.
    std::int32_t Read(const jov_text::CJovStringW& text);
    std::int32_t ReadZipEntry(const jov_text::CJovStringW& entryName, CUnZipArchive& archive);

    // The value converted from the document's units by measure kind; another
    // kind is the error "Measure units %d unknown".
    double ConvertFromFileUnits(double value, int kind) const;

    bool TryReadChildMeasure(const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& tag, int kind,
                             double& value) const;
    double ReadAttributeMeasure(const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& name,
                                double defaultValue, int kind) const;
    double ReadChildMeasure(const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& tag,
                            double defaultValue, int kind) const;
    double ReadRequiredChildMeasure(const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& tag,
                                    int kind) const;
    double ReadMeasure(const jov::XmlElement::Ptr& element, int kind) const;

    // The file path or zip entry name of the document; empty for a document
    // read from a text.
    jov_text::CJovStringW GetDocumentPath() const;

    // An unknown prefix is a warning when `report` is set.
    bool ParseObjectId(const jov_text::CJovStringW& text, ObjectId& id, bool report = true) const;

    std::int32_t GetLinearUnit() const { return m_linearUnit; }
    std::int32_t GetAngleUnit() const { return m_angleUnit; }
    std::int32_t GetPressureUnit() const { return m_pressureUnit; }
    std::int32_t GetTemperatureUnit() const { return m_temperatureUnit; }
    std::int32_t GetVolumeUnit() const { return m_volumeUnit; }

    // The units a "jov:Units" element gives: distance, angle and volume only
    // while they are not given yet, pressure and temperature always.
    void TakeDocumentUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature,
                           std::int32_t pressure, std::int32_t volume);

    // Also installs the refusal of entity declarations on the new parser.
    void Reset(const char* encoding) override;

protected:
    OstrelXmlReader(bool fromString, std::int32_t linearUnit, std::int32_t angleUnit, std::int32_t volumeUnit);

    // The id as the document spells it: prefix and number.
    static jov_text::CJovStringW ObjectIdText(const ObjectId& id);

private:
    std::int32_t ResultOfSeverity(int severity) const;
    // Tells the collector why a parse failed, naming the document: the
    // parser's own failures leave no message of their own.
    void ReportParseFailure(const jov_text::CJovStringW& document, const jov_text::CJovStringW& message) const;
    static void RefuseEntityDeclaration(void* data, const char* name, int isParameter, const char* value,
                                        int valueLength, const char* base, const char* systemId,
                                        const char* publicId, const char* notation);

    bool m_fromString;
    std::int32_t m_linearUnit;
    std::int32_t m_angleUnit;
    std::int32_t m_pressureUnit = NoPressureUnit;
    std::int32_t m_temperatureUnit = NoTemperatureUnit;
    std::int32_t m_volumeUnit;
    jov_text::CJovStringW m_documentText;
    std::shared_ptr<ObjectIdsCache> m_idPrefixes;
};

// Pressure in the document's unit into millibar, and temperature into
// degrees Celsius: the units the data model keeps. Codes without a
// conversion leave the value after a failed check.
double OstrelPressureToMbar(double value, int pressureUnit);
double OstrelTemperatureToCelsius(double value, int temperatureUnit);

} // namespace jov::ie
