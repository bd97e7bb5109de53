// Equipment of a survey job: controllers, devices, digital-level runs, GNSS
// antenna settings, prism infos, observation infos and the measurement
// sessions that tie them together.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IETSRawData.h"

#include <boost/make_shared.hpp>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Handed to ThrowError together with __LINE__ as the place of an error. The path is a literal, so
// it does not follow the file if the file is moved or renamed.
const char* const kMeasSessionsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MeasSessions";

// Type codes that go to LinkObject with the document's id and the record's address. Each kind of
// record here is linked under a code of its own.
constexpr std::int32_t kMeasDlRunType = 10;
constexpr std::int32_t kMeasAntennaSettingType = 11;
constexpr std::int32_t kMeasDeviceType = 12;
constexpr std::int32_t kMeasControllerType = 13;
constexpr std::int32_t kMeasPrismInfoType = 69;

// The code found for a word is passed straight to OnDevice, so it decides which kind of equipment
// the listener is asked for. A new device type needs a row here as well as a listener that can
// supply it.
constexpr detail::OstrelReaderWord kDeviceTypeWords[] = {
    {u"gps", DexRawDataEquipment::KindGnss},
    {u"ts", DexRawDataEquipment::KindOptical},
    {u"dl", DexRawDataEquipment::KindLevel},
};

// The strings are matched as they are spelled, prefix included. The two names without a prefix,
// csIdRef and obsInfoIdRef, are attributes of a session element; the others name child elements.
// The member empty serves as the default for optional texts.
struct OstrelMeasSessionTags {
    CJovStringW name{u"jov:Name"}, serialNumber{u"jov:SerialNumber"}, fwVersion{u"jov:FWVersion"};
    CJovStringW hwRevision{u"jov:HWRevision"}, manufacturer{u"jov:Manufacturer"}, integrated{u"jov:Integrated"};
    CJovStringW controllerId{u"jov:ControllerId"}, deviceType{u"jov:DeviceType"}, modelName{u"jov:ModelName"};
    CJovStringW deviceId{u"jov:DeviceId"}, notes{u"jov:Notes"}, model{u"jov:Model"}, constant{u"jov:Constant"};
    CJovStringW instrumentId{u"jov:InstrumentID"}, surveyConfig{u"jov:SurveyConfig"}, prism{u"jov:Prism"};
    CJovStringW prismBS{u"jov:PrismBS"}, adjustECRef{u"jov:AdjustECRef"}, pressure{u"jov:Pressure"};
    CJovStringW temperature{u"jov:Temperature"}, ppm{u"jov:PPM"}, humidity{u"jov:Humidity"};
    CJovStringW csIdRef{u"csIdRef"}, obsInfoIdRef{u"obsInfoIdRef"};
    CJovStringW empty;
};

const OstrelMeasSessionTags& OstrelMeasSessionTagNames()
{
    // Built once, on the first call, and alive until the program ends, so callers may hold the
    // reference. This saves building some two dozen strings for each element read.
    static const OstrelMeasSessionTags tags;
    return tags;
}

// The optional texts a controller and a device share.
void OstrelReadEquipmentTexts(DexRawDataEquipment& equipment, const jov::XmlElement::Ptr& element,
                              const OstrelMeasSessionTags& tags)
{
    // A missing child gives tags.empty instead of an error, so equipment without these texts is
    // still read. The model name is left to the callers because it is required and its tag
    // differs: jov:Name for a controller, jov:ModelName for a device.
    equipment.SetSerialNumber(element->GetChildText(tags.serialNumber, tags.empty));
    equipment.SetFirmwareVersion(element->GetChildText(tags.fwVersion, tags.empty));
    equipment.SetHardwareRevision(element->GetChildText(tags.hwRevision, tags.empty));
    equipment.SetManufacturer(element->GetChildText(tags.manufacturer, tags.empty));
}

// Temperatures are read into degrees Celsius and pressures into millibar
// from the units the document declares; the value keeps the code of the unit
// it is now in. A document without the unit gives its values as written,
// with the document's code.
int OstrelStoredTemperatureUnit(int documentUnit)
{
    // Codes 0 and 1 both give 1, and any other code comes back unchanged: 0 becomes 1, while 2
    // stays 2. The result must describe the value as stored, not as written in the document.
    return documentUnit == 0 || documentUnit == 1 ? 1 : documentUnit;
}

int OstrelStoredPressureUnit(int documentUnit)
{
    // Codes 0 and 2 both become 3, because those values have been converted by the time they are
    // stored; a code such as 1 is returned as it is.
    return documentUnit == 0 || documentUnit == 2 ? 3 : documentUnit;
}

} // namespace

// The listener creates and owns the controller and this method fills it through the returned
// pointer. The checks rely on ThrowError not returning, since the pointer is used right after
// them. Linking comes last, so a controller whose required name is missing is never linked to its
// id.
void OstrelXmlElemReader::ReadController(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for Controller"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    DexRawDataEquipment* controller = m_listener->OnController();
    if (controller == nullptr) {
        ThrowError(kMeasSessionsSource, __LINE__, jov_text::Format(u"Controller %s not added", id.GetString()));
    }
    controller->SetModelName(element->GetRequiredChildText(tags.name));
    OstrelReadEquipmentTexts(*controller, element, tags);
    controller->SetIntegrated(element->GetChildBool(tags.integrated, false));
    controller->SetDeviceId(element->GetChildText(tags.controllerId, tags.empty));
    LinkObject(id, controller, kMeasControllerType);
}

// Works like ReadController, except that the device type has to be known before the listener is
// asked, because OnDevice takes the kind as its argument. The type is therefore read first, and
// the other texts only once the device exists.
void OstrelXmlElemReader::ReadDevice(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for Device"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const int kind = detail::OstrelReaderCodeOf(kDeviceTypeWords, element->GetRequiredChildText(tags.deviceType),
                                                kMeasSessionsSource, u"Unknown device type (%s)",
                                                DexRawDataEquipment::KindLevel);
    DexRawDataEquipment* device = m_listener->OnDevice(kind);
    if (device == nullptr) {
        ThrowError(kMeasSessionsSource, __LINE__, jov_text::Format(u"Device %s not added", id.GetString()));
    }
    device->SetModelName(element->GetRequiredChildText(tags.modelName));
    OstrelReadEquipmentTexts(*device, element, tags);
    device->SetDeviceId(element->GetChildText(tags.deviceId, tags.empty));
    LinkObject(id, device, kMeasDeviceType);
}

// The run is filled before it is offered, so the listener sees its name and notes when it decides.
// Ownership passes through the unique_ptr, which the listener is expected to empty.
void OstrelXmlElemReader::ReadDlRun(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for DL run"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto run = std::make_unique<DexDLRun>();
    run->SetName(element->GetRequiredChildText(tags.name));
    run->SetNotes(element->GetChildText(tags.notes, tags.empty));
    // Taken before the handover, because run is null once the listener has accepted it and
    // LinkObject still needs the address.
    DexDLRun* record = run.get();
    // Both conditions count: the listener must return true and must also have moved the run out.
    // If it returns true but leaves run set, nobody has kept the object, and linking its address
    // would leave a dangling pointer once run is destroyed.
    if (!m_listener->OnDlRun(run) || run) {
        run.reset();
        ThrowError(kMeasSessionsSource, __LINE__, jov_text::Format(u"Dl run %s not added", id.GetString()));
    }
    LinkObject(id, record, kMeasDlRunType);
}

// Unlike a run, the settings are offered blank and filled after the listener has taken them. The
// listener therefore cannot judge them by their content in the callback, and it must keep the
// object alive while the three required texts are written through record.
void OstrelXmlElemReader::ReadGpsAntennaSetting(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for GNSS antenna settings"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto settings = std::make_unique<DexGpsAntennaSettings>();
    DexGpsAntennaSettings* record = settings.get();
    if (!m_listener->OnGpsAntennaSetting(settings) || settings) {
        settings.reset();
        ThrowError(kMeasSessionsSource, __LINE__,
                   jov_text::Format(u"GNSS antenna settings %s not added", id.GetString()));
    }
    LinkObject(id, record, kMeasAntennaSettingType);
    record->SetManufacturer(element->GetRequiredChildText(tags.manufacturer));
    record->SetModel(element->GetRequiredChildText(tags.model));
    record->SetSerialNumber(element->GetRequiredChildText(tags.serialNumber));
}

void OstrelXmlElemReader::ReadPrismInfo(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for Prism Info"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto prism = std::make_unique<DexPrismInfo>();
    DexPrismInfo* record = prism.get();
    // The result is judged only by whether prism has been emptied. A refusal is not an error here,
    // unlike in ReadDlRun: the element is passed over and its id stays unlinked.
    m_listener->OnPrismInfo(prism);
    if (prism) {
        // Not taken: nothing may keep or fill it.
        return;
    }
    LinkObject(id, record, kMeasPrismInfoType);
    record->SetName(element->GetChildText(tags.name, tags.empty));
    record->SetConstant(element->GetChildDouble(tags.constant, 0.0));
}

// Both children are required as soon as a prism element is present. Both outputs are overwritten
// on each call, which lets ReadObservationInfo reuse the same variables for the two prisms without
// carrying a value from one to the other.
void OstrelXmlElemReader::ReadObservationPrism(CJovStringW& name, double& constant,
                                               const jov::XmlElement::Ptr& element) const
{
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    name = element->GetRequiredChildText(tags.name);
    constant = element->GetRequiredChildDouble(tags.constant);
}

// Fills an info, announces it without a dataset, links it, and then ties it to the sessions that
// were waiting for it. Together with ReadMeasurementSession this makes the order of infos and
// sessions in the document irrelevant.
void OstrelXmlElemReader::ReadObservationInfo(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for Observation info"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto info = boost::make_shared<DexObservationInfo>();
    info->SetInstrumentId(element->GetChildText(tags.instrumentId, tags.empty));
    info->SetSurveyConfig(element->GetChildText(tags.surveyConfig, tags.empty));
    jov::XmlElement::Ptr child;
    CJovStringW name;
    double constant = 0.0;
    if (element->FindChild(tags.prism, child)) {
        ReadObservationPrism(name, constant, child);
        info->SetPrismName(name);
        info->SetPrismConstant(constant);
    }
    if (element->FindChild(tags.prismBS, child)) {
        ReadObservationPrism(name, constant, child);
        info->SetBacksightPrismName(name);
        info->SetBacksightPrismConstant(constant);
    }
    info->SetAdjustECRef(element->GetChildBool(tags.adjustECRef, false));
    double value = 0.0;
    // The setter runs only when the child was read, so an absent measure leaves the info's own
    // initial state and is not recorded as 0. The same holds for temperature, PPM and humidity
    // below.
    if (TryReadChildMeasure(element, tags.pressure, MeasurePressure, value)) {
        info->SetPressure(value, OstrelStoredPressureUnit(GetPressureUnit()));
    }
    if (TryReadChildMeasure(element, tags.temperature, MeasureTemperature, value)) {
        info->SetTemperature(value, OstrelStoredTemperatureUnit(GetTemperatureUnit()));
    }
    if (TryReadChildMeasure(element, tags.ppm, MeasurePlain, value)) {
        info->SetPpm(value);
    }
    if (TryReadChildMeasure(element, tags.humidity, MeasurePlain, value)) {
        info->SetHumidity(value);
    }
    m_listener->OnObservationInfo(info, tags.empty);
    // From here on FindObservationInfo can find the info, so a session read later is tied at once
    // in ReadMeasurementSession and does not wait.
    LinkObservationInfo(info, id);

    // Sessions read before it that named it get it now.
    ObjectId key;
    if (ParseObjectId(id, key, false)) {
        // Several sessions may wait for one info. If sessions for datasets A and B both named it,
        // two entries share the key, and the listener gets one call for A and one for B.
        const auto [first, last] = m_sessionsAwaitingInfo.equal_range(key);
        std::vector<CJovStringW> datasets;
        for (auto waiting = first; waiting != last; ++waiting) {
            datasets.push_back(waiting->second);
        }
        // The names are copied out first because erasing invalidates the iterators. Erasing before
        // the callbacks also means that no entry is tied twice and that the map is not being
        // walked while the listener runs.
        m_sessionsAwaitingInfo.erase(first, last);
        for (const CJovStringW& dataset : datasets) {
            m_listener->OnObservationInfo(info, dataset);
        }
    }
}

void OstrelXmlElemReader::ReadMeasurementSession(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMeasSessionsSource, __LINE__, CJovStringW(u"Dom element not valid for Measurement session"));
    }
    const OstrelMeasSessionTags& tags = OstrelMeasSessionTagNames();
    const CJovStringW dataset = element->GetAttribute(tags.csIdRef, tags.empty);
    const CJovStringW infoId = element->GetAttribute(tags.obsInfoIdRef, tags.empty);
    // Both attributes are needed for a tie. If either is missing, the session is still announced
    // below, but no info is attached to its dataset.
    if (!dataset.IsEmpty() && !infoId.IsEmpty()) {
        // An info not read yet is tied when it is read: an empty one would
        // take the dataset's own from it.
        if (const boost::shared_ptr<DexObservationInfo> info = FindObservationInfo(infoId)) {
            m_listener->OnObservationInfo(info, dataset);
        } else if (ObjectId key; ParseObjectId(infoId, key, false)) {
            m_sessionsAwaitingInfo.emplace(key, dataset);
        }
    }
    // Reached whether the info was found, is awaited or was not named. When it is already known,
    // the listener hears of the tie before it hears of the session itself.
    m_listener->OnMeasurementSession(element);
}

} // namespace jov::ie
