// Equipment of survey raw data (controllers, devices, GNSS antennas), the
// observation information of datasets and digital-level runs.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieUtils/IEUnitCodes.h"
#include "ieUtils/IEUtils.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;

namespace jov::ie {

namespace {

struct EquipmentTags {
    CJovStringW name{u"jov:Name"}, serialNumber{u"jov:SerialNumber"}, fwVersion{u"jov:FWVersion"};
    CJovStringW hwRevision{u"jov:HWRevision"}, manufacturer{u"jov:Manufacturer"}, integrated{u"jov:Integrated"};
    CJovStringW controllerId{u"jov:ControllerId"}, deviceType{u"jov:DeviceType"}, modelName{u"jov:ModelName"};
    CJovStringW deviceId{u"jov:DeviceId"}, model{u"jov:Model"};
    CJovStringW instrumentId{u"jov:InstrumentID"}, surveyConfig{u"jov:SurveyConfig"}, prism{u"jov:Prism"};
    CJovStringW prismBs{u"jov:PrismBS"}, constant{u"jov:Constant"}, adjustEcRef{u"jov:AdjustECRef"};
    CJovStringW temperature{u"jov:Temperature"}, pressure{u"jov:Pressure"}, ppm{u"jov:PPM"};
    CJovStringW humidity{u"jov:Humidity"}, notes{u"jov:Notes"};
    CJovStringW empty;
};

// Built once on first use and then shared by the equipment writers, which keeps it independent of
// the initialisation order of globals.
const EquipmentTags& EquipmentTagNames()
{
    static const EquipmentTags tags;
    return tags;
}

// The order follows the numeric kind that WriteDevice passes on; "dl" doubles as the fallback for
// an unknown kind.
const char16_t* const kDeviceTypeWords[] = {u"gps", u"ts", u"dl"};

// Used for temperature, pressure and humidity alike, so changing it affects all three.
constexpr std::uint16_t kAtmospherePrecision = 2;
constexpr std::uint16_t kObservationPpmPrecision = 3;
constexpr std::uint16_t kPrismConstantPrecision = 6;

// The temperature in degrees Celsius; a unit without a conversion is
// reported and the value taken as it is.
double ObservationCelsius(double value, int unit)
{
    switch (unit) {
    case TEMPERATURE_CELSIUS:
        return value;
    // Fahrenheit has an offset as well as a factor: 68 degrees give (68 - 32) / 1.8 = 20 degrees
    // Celsius.
    case TEMPERATURE_FAHRENHEIT:
        return (value - 32.0) / 1.8;
    default:
        // Report needs its class name here because this is a free function and not a member of the
        // writer.
        XmlWriter::Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown temperature unit (%d)", unit));
        return value;
    }
}

// The pressure in hPa (millibar); a unit without a conversion is reported
// and the value taken as it is.
double ObservationHectopascal(double value, int unit)
{
    switch (unit) {
    // One hectopascal is exactly one millibar, so both units pass through unchanged.
    case PRESSURE_HPA:
    case PRESSURE_MBAR:
        return value;
    // For mercury units the factor is derived by division: one millibar is about 0.75006 mmHg, so
    // 760 mmHg become 760 / 0.75006, about 1013.25 hPa. This works because pressure units differ
    // by a factor alone; a unit with an offset, like Fahrenheit for temperature, could not be
    // handled this way.
    case PRESSURE_MMHG:
    case PRESSURE_INHG:
        // The model converts from millibar; one millibar in the unit gives
        // the factor back.
        return value / ConvertPressureFromMbar(1.0, unit);
    default:
        XmlWriter::Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown pressure unit (%d)", unit));
        return value;
    }
}

} // namespace

// A controller uses other element names than a device for the same data: its model name goes into
// the name element and its device id into the controller id.
void OstrelXmlElemWriter::WriteController(const DexControllerRawDataEquipment& controller)
{
    const EquipmentTags& tags = EquipmentTagNames();
    WriteText(tags.name, controller.GetModelName());
    WriteText(tags.serialNumber, controller.GetSerialNumber(), tags.empty);
    WriteText(tags.fwVersion, controller.GetFirmwareVersion(), tags.empty);
    WriteText(tags.hwRevision, controller.GetHardwareRevision(), tags.empty);
    WriteText(tags.manufacturer, controller.GetManufacturer(), tags.empty);
    WriteFlag(tags.integrated, controller.IsIntegrated(), false);
    WriteText(tags.controllerId, controller.GetDeviceId(), tags.empty);
}

void OstrelXmlElemWriter::WriteDevice(const DexRawDataEquipment& device)
{
    const EquipmentTags& tags = EquipmentTagNames();
    // The kind is a number in the model and a word in the document. An unknown kind is reported
    // and written as "dl", so the device keeps a type.
    WriteWord(tags.deviceType,
              OstrelWordFrom(kDeviceTypeWords, 0, device.GetKind(), u"dl", u"Unknown device type (%d)"));
    WriteText(tags.modelName, device.GetModelName());
    WriteText(tags.serialNumber, device.GetSerialNumber(), tags.empty);
    WriteText(tags.fwVersion, device.GetFirmwareVersion(), tags.empty);
    WriteText(tags.hwRevision, device.GetHardwareRevision(), tags.empty);
    WriteText(tags.manufacturer, device.GetManufacturer(), tags.empty);
    WriteText(tags.deviceId, device.GetDeviceId(), tags.empty);
}

// All three texts are passed without a default, unlike the serial number and manufacturer of
// controllers and devices, which pass an empty one.
void OstrelXmlElemWriter::WriteGpsAntennaSetting(const DexGpsAntennaSettings& settings)
{
    const EquipmentTags& tags = EquipmentTagNames();
    WriteText(tags.manufacturer, settings.GetManufacturer());
    WriteText(tags.model, settings.GetModel());
    WriteText(tags.serialNumber, settings.GetSerialNumber());
}

// Serves all kinds of datasets; the flag adds what applies to total stations, namely the prisms
// and the ppm value. Each atmospheric value is written only if its getter reports that there is
// one, so a missing temperature doesn't turn into zero degrees.
void OstrelXmlElemWriter::WriteObservationInfo(const DexObservationInfo& info, bool totalStation)
{
    const EquipmentTags& tags = EquipmentTagNames();
    WriteText(tags.instrumentId, info.GetInstrumentId(), tags.empty);
    WriteText(tags.surveyConfig, info.GetSurveyConfig(), tags.empty);
    if (totalStation) {
        // The first call writes the regular prism and the second the backsight prism, each into
        // its own element.
        WritePrism(info, false);
        WritePrism(info, true);
    }
    WriteFlag(tags.adjustEcRef, info.GetAdjustECRef(), false);

    // Both variables are reused as output of the getters below. They may be read only after a
    // getter has returned true, or the value of the previous quantity could be written under the
    // wrong name.
    double value = 0.0;
    int unit = 0;
    // The document declares Celsius and hPa: the values follow them.
    if (info.GetTemperature(value, unit)) {
        WriteMeasure(tags.temperature, ObservationCelsius(value, unit), MeasureNumber, kAtmospherePrecision);
    }
    if (info.GetPressure(value, unit)) {
        WriteMeasure(tags.pressure, ObservationHectopascal(value, unit), MeasureNumber, kAtmospherePrecision);
    }
    // The flag is tested first, so the ppm value isn't even fetched for other instruments.
    if (totalStation && info.GetPpm(value)) {
        WriteMeasure(tags.ppm, value, MeasureNumber, kObservationPpmPrecision);
    }
    if (info.GetHumidity(value)) {
        WriteMeasure(tags.humidity, value, MeasureNumber, kAtmospherePrecision);
    }
}

// The name decides whether there is a prism: without one the whole element is left out, and the
// constant with it, even if the constant isn't zero.
void OstrelXmlElemWriter::WritePrism(const DexObservationInfo& info, bool backsight)
{
    const EquipmentTags& tags = EquipmentTagNames();
    const CJovStringW& name = backsight ? info.GetBacksightPrismName() : info.GetPrismName();
    if (name.IsEmpty()) {
        return;
    }
    // The same element name must be used for the start and end tags, so it is chosen once and
    // kept.
    const CJovStringW& element = backsight ? tags.prismBs : tags.prism;
    WriteStartTag(element);
    WriteText(tags.name, name);
    WriteMeasure(tags.constant, backsight ? info.GetBacksightPrismConstant() : info.GetPrismConstant(), MeasureNumber,
                 kPrismConstantPrecision);
    WriteEndTag(element);
}

void OstrelXmlElemWriter::WriteDlRun(const DexDLRun& run)
{
    const EquipmentTags& tags = EquipmentTagNames();
    WriteText(tags.name, run.GetName());
    WriteText(tags.notes, run.GetNotes(), tags.empty);
}

} // namespace jov::ie
