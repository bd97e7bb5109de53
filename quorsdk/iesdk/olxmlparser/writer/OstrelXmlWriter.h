#pragma once

// The XML writer of exchange documents: an XmlWriter that knows the kind of
// document it writes (which selects the root element), the attributes of the
// root element, and the document's linear, angle and volume units, into
// which every measured value is converted before it is written.
//
// Numbers are written without regard to the locale. Messages go to the
// export logger that the writer installs for its lifetime; an output error
// throws XmlWriter::Exception, which the writers let pass.
//
// External files that the document refers to are placed beside the output;
// for its lifetime the writer keeps the current record of what was placed,
// so that no two files of the document share one name.

#include "ieObjects/IEExternalFilePlacements.h"

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"
#include "jovxml/XmlTag.h"
#include "jovxml/XmlWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jov::ie {

class OstrelXmlWriter : public XmlWriter {
public:
    // Document kinds.
    static constexpr int DocumentExchange = 0;
    static constexpr int DocumentTransaction = 1;
    static constexpr int DocumentCoordinateSystems = 2;
    static constexpr int DocumentJobHistory = 3;

    // Measure kinds: how a number is converted before it is written.
    static constexpr int MeasureNumber = 0; // written as it is
    static constexpr int MeasureLinear = 1; // metres into the linear unit
    static constexpr int MeasureAngle = 2;  // decimal degrees into the angle unit
    static constexpr int MeasureVolume = 7; // cubic metres into the volume unit

    // Codes that mean "no unit named yet": values are written unconverted.
    static constexpr int LinearUnitNotSet = 27;
    static constexpr int AngleUnitNotSet = 6;
    static constexpr int VolumeUnitNotSet = 27;

    // The schema the root element names in "xsi:schemaLocation".
    static const char16_t* const SchemaAddress;

    // An unknown kind is reported once the writer's logger is installed and
    // gives the empty root name.
    OstrelXmlWriter(const jov_text::CJovStringW& fileName, int documentKind);
    ~OstrelXmlWriter() override;

    // The root element of a document kind; an unknown kind is reported and
    // gives the empty text.
    static jov_text::CJovStringW GetRootElementName(int documentKind);

    // Writes into the entry the caller has opened in a package. External
    // files are then stored by the package beside the entry, not copied.
    bool OpenInZip(CZipArchive* archive);
    bool IsWritingPackage() const { return m_inPackage; }

    // The root start tag with its namespace and schema attributes; false
    // when the output refused it.
    bool WriteRootAttributes();

    // Always writes the element, with an empty text for an unset or
    // undefined value or an unknown measure kind.
    void WriteMeasure(const jov_text::CJovStringW& name, double value, int measureKind, std::uint16_t precision);
    // Writes nothing when the value equals the default or either is NaN.
    void WriteMeasure(const jov_text::CJovStringW& name, double value, double defaultValue, int measureKind,
                      std::uint16_t precision);
    // The attribute form of the default-skipping WriteMeasure.
    void AddMeasureAttribute(XmlTag& tag, const jov_text::CJovStringW& name, double value, double defaultValue,
                             int measureKind, std::uint16_t precision) const;
    // The text of a measured value in the document's units; an unknown
    // measure kind is reported and gives the empty text.
    jov_text::CJovStringW FormatMeasure(double value, int measureKind, std::uint16_t precision) const;
    // A linear value in the document's linear unit.
    jov_text::CJovStringW FormatLinear(double value, std::uint16_t precision) const;
    // UTC "%Y-%m-%dT%H:%M:%SZ"; nothing for a time at or before 1970.
    void WriteDateTime(const jov_text::CJovStringW& name, const CTime& time);

    // The elements of XmlWriter::WriteElement, WriteString, WriteInt,
    // WriteBool and WriteTime, laid out the same, but printed straight into
    // the line when the text needs no escaping: survey records are made of
    // many short elements.
    void WriteText(const jov_text::CJovStringW& name, const jov_text::CJovStringW& text);
    // Nothing when the text equals the default.
    void WriteText(const jov_text::CJovStringW& name, const jov_text::CJovStringW& text,
                   const jov_text::CJovStringW& defaultText);
    // A word of a code table, plain ASCII.
    void WriteWord(const jov_text::CJovStringW& name, std::u16string_view word);
    void WriteInteger(const jov_text::CJovStringW& name, int value);
    void WriteInteger(const jov_text::CJovStringW& name, int value, int defaultValue);
    void WriteFlag(const jov_text::CJovStringW& name, bool value);
    void WriteFlag(const jov_text::CJovStringW& name, bool value, bool defaultValue);
    // UTC "%Y-%m-%dT%H:%M:%SZ"; nothing for a time at or before 1970.
    void WriteUtcTime(const jov_text::CJovStringW& name, const CTime& time);

    // The text XmlWriter::WriteBinary writes, encoded and written a slice
    // at a time: the whole encoded text is never held.
    void WriteBinary(const jov_text::CJovStringW& name, const void* bytes, std::size_t count);
    void WriteBinary(const jov_text::CJovStringW& name, const std::vector<std::uint8_t>& bytes);

    void SetLinearUnits(int unit) { m_linearUnit = unit; }
    void SetAngleUnits(int unit) { m_angleUnit = unit; }
    void SetVolumeUnits(int unit) { m_volumeUnit = unit; }
    int GetLinearUnits() const { return m_linearUnit; }
    int GetAngleUnits() const { return m_angleUnit; }
    int GetVolumeUnits() const { return m_volumeUnit; }

protected:
    // A text element written in pieces: the start tag (with one attribute
    // when its name is not empty), then the pieces as raw text that needs
    // no escaping, then the end tag; laid out as XmlWriter::WriteElement
    // lays out the same element.
    void WriteTextStart(const jov_text::CJovStringW& name, const jov_text::CJovStringW& attributeName,
                        const jov_text::CJovStringW& value);
    void WriteTextEnd(const jov_text::CJovStringW& name);
    // Appends the text that FormatLinear gives for the value.
    void AppendLinear(std::string& text, double value, std::uint16_t precision) const;

public:
    // The ASCII text as a wide text.
    static jov_text::CJovStringW WidenAscii(std::string_view text);

private:
    // The value in the document's units; false for an unknown measure kind.
    bool ConvertMeasure(double value, int measureKind, std::uint16_t precision, double& converted) const;
    // One element on its own line whose text needs no escaping.
    void WriteNumberElement(const jov_text::CJovStringW& name, const char* digits, int count);
    template <class Char>
    void WriteLineElement(const jov_text::CJovStringW& name, const Char* text, int count);

    jov_text::CJovStringW m_rootName;
    jov_text::CJovStringW m_line; // reused by WriteNumberElement
    int m_linearUnit = LinearUnitNotSet;
    int m_angleUnit = AngleUnitNotSet;
    int m_volumeUnit = VolumeUnitNotSet;
    bool m_inPackage = false;
    DexExternalFilePlacements m_placements;
};

} // namespace jov::ie
