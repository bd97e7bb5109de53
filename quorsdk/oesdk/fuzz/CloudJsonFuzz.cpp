// libFuzzer entry for the cloud SDK's wire records. The first byte picks
// the record kind, the rest is the body as the site service would send it.
// A body must either be refused by the JSON parser or read into the record,
// and a record that has a writer must write text that parses again and
// reads into a record that writes the same text. The kind after the last
// record is a failed request's reply: it must give exactly one error entry
// on one bounded line, the excerpt of the body whenever the body is no JSON
// object. Anything else (a crash, a hang, an exception, a differing
// rewrite) is a finding. The corpus test of oesdk_tests calls the same entry.

#include "json/FileJobJson.h"
#include "json/HaulTicketJson.h"
#include "json/LiveMachineJson.h"
#include "json/MaterialJson.h"
#include "json/RegionJson.h"
#include "json/RemoteSupportJson.h"
#include "json/SiteJson.h"
#include "json/SiteObjectJson.h"
#include "json/SiteServiceJson.h"
#include "json/SsoJson.h"
#include "json/TaskJson.h"
#include "json/JsonText.h"
#include "NotificationManager/CoreEventHandling.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "restUtils/RestText.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

using jov::cloud::json::Document;
using jov::cloud::json::Value;

template <class Record, bool HasWriter>
struct Kind
{
    using Type = Record;
    static constexpr bool hasWriter = HasWriter;
};

const auto kinds = std::make_tuple(
    Kind<jov::cloud::vr2::FeatureJobRequestJson, true>{},
    Kind<jov::cloud::vr2::DesignFeatureJson, true>{},
    Kind<jov::cloud::vr2::FeatureJobJson, true>{},
    Kind<jov::cloud::vr2::DesignImportSelectionJson, true>{},
    Kind<jov::cloud::vr2::DesignImportRequestJson, true>{},
    Kind<jov::cloud::vr2::DesignImportItemJson, true>{},
    Kind<jov::cloud::vr2::DesignImportJobJson, true>{},
    Kind<jov::cloud::vr2::RegionJobJson, true>{},
    Kind<jov::cloud::vr2::RegionNameJson, true>{},
    Kind<jov::cloud::vr2::RegionInspectJobJson, true>{},
    Kind<jov::cloud::vr2::TransformImportRequestJson, true>{},
    Kind<jov::cloud::vr2::ImportFileInfoJson, true>{},
    Kind<jov::cloud::vr2::TransformImportJson, true>{},
    Kind<jov::cloud::vr2::TinMeshRequestJson, true>{},
    Kind<jov::cloud::vr2::TinMeshJson, true>{},
    Kind<jov::cloud::vr2::UploadPartResultJson, true>{},
    Kind<jov::cloud::vr2::EventsBodyJson, true>{},
    Kind<jov::cloud::vr2::ServiceErrorJson, true>{},
    Kind<jov::cloud::vr2::HaulTicketRequestJson, true>{},
    Kind<jov::cloud::vr2::HaulCursorJson, true>{},
    Kind<jov::cloud::vr2::HaulFileLinkJson, true>{},
    Kind<jov::cloud::vr2::HaulTicketResultsJson, true>{},
    Kind<jov::cloud::vr2::TimeZoneJson, true>{},
    Kind<jov::cloud::vr2::HaulTicketJobJson, true>{},
    Kind<jov::cloud::vr2::HaulCoordinateJson, true>{},
    Kind<jov::cloud::vr2::HaulDistanceJson, true>{},
    Kind<jov::cloud::vr2::HaulJson, true>{},
    Kind<jov::cloud::vr2::HaulPageJson, true>{},
    Kind<jov::cloud::vr2::DeviceJson, true>{},
    Kind<jov::cloud::vr2::ActivityEventJson, true>{},
    Kind<jov::cloud::vr2::MachineJson, true>{},
    Kind<jov::cloud::vr2::MachineStateJson, true>{},
    Kind<jov::cloud::vr2::MachineUpdateJson, true>{},
    Kind<jov::cloud::vr2::MachinePositionJson, true>{},
    Kind<jov::cloud::vr2::MachineRotationJson, true>{},
    Kind<jov::cloud::vr2::TopicJson, true>{},
    Kind<jov::cloud::vr2::EventDataJson, true>{},
    Kind<jov::cloud::vr2::SiteEventJson, true>{},
    Kind<jov::cloud::vr2::SiteEventMessageJson, true>{},
    Kind<jov::cloud::vr2::SubscriptionReplyJson, true>{},
    Kind<jov::cloud::vr2::MeasurementJson, true>{},
    Kind<jov::cloud::vr2::ConversionJson, true>{},
    Kind<jov::cloud::vr2::ConversionPairJson, true>{},
    Kind<jov::cloud::vr2::MaterialStateJson, true>{},
    Kind<jov::cloud::vr2::AdditionalStateJson, true>{},
    Kind<jov::cloud::vr2::MaterialStatesJson, true>{},
    Kind<jov::cloud::vr2::MaterialHaulJson, true>{},
    Kind<jov::cloud::vr2::MaterialRdsJson, true>{},
    Kind<jov::cloud::vr2::MaterialExtraJson, true>{},
    Kind<jov::cloud::vr2::MaterialJson, true>{},
    Kind<jov::cloud::vr2::MaterialViewItemJson, true>{},
    Kind<jov::cloud::vr2::MaterialViewPageJson, true>{},
    Kind<jov::cloud::vr2::VertexStorageJson, true>{},
    Kind<jov::cloud::vr2::RegionHaulJson, true>{},
    Kind<jov::cloud::vr2::RegionRdsJson, true>{},
    Kind<jov::cloud::vr2::RegionExtraJson, true>{},
    Kind<jov::cloud::vr2::RegionJson, true>{},
    Kind<jov::cloud::vr2::SupportDeskLeaseJson, true>{},
    Kind<jov::cloud::vr2::SupportDeskRefJson, true>{},
    Kind<jov::cloud::vr2::DeviceTagsJson, true>{},
    Kind<jov::cloud::vr2::ExternalIdsJson, true>{},
    Kind<jov::cloud::vr2::SupportClientJson, true>{},
    Kind<jov::cloud::vr2::SupportPairingJson, true>{},
    Kind<jov::cloud::vr2::SupportPairingPageJson, true>{},
    Kind<jov::cloud::vr2::GeoPointJson, true>{},
    Kind<jov::cloud::vr2::UnitSettingJson, true>{},
    Kind<jov::cloud::vr2::SiteUnitsJson, true>{},
    Kind<jov::cloud::vr2::StationingJson, true>{},
    Kind<jov::cloud::vr2::ContactJson, true>{},
    Kind<jov::cloud::vr2::SiteDiscoveryJson, true>{},
    Kind<jov::cloud::vr2::SiteExtraJson, true>{},
    Kind<jov::cloud::vr2::SiteJson, true>{},
    Kind<jov::cloud::vr2::RdmHeaderJson, true>{},
    Kind<jov::cloud::vr2::DelayJson, true>{},
    Kind<jov::cloud::vr2::OperatorJson, true>{},
    Kind<jov::cloud::vr2::OperatorFileJson, true>{},
    Kind<jov::cloud::vr2::FileJson, true>{},
    Kind<jov::cloud::vr2::DesignObjectJson, true>{},
    Kind<jov::cloud::vr2::DesignObjectSetJson, true>{},
    Kind<jov::cloud::vr2::SiteListItemJson, true>{},
    Kind<jov::cloud::vr2::SiteListPageJson, true>{},
    Kind<jov::cloud::vr2::CreateSiteRequestJson, true>{},
    Kind<jov::cloud::vr2::CreatedSiteJson, true>{},
    Kind<jov::cloud::vr2::CreateOwnerRequestJson, true>{},
    Kind<jov::cloud::vr2::SignedDocumentJson, true>{},
    Kind<jov::cloud::vr2::SiteRefJson, true>{},
    Kind<jov::cloud::vr2::DiscoveredSiteJson, true>{},
    Kind<jov::cloud::vr2::CodeGrantJson, true>{},
    Kind<jov::cloud::vr2::AccessTokenJson, true>{},
    Kind<jov::cloud::vr2::TeamTokenJson, true>{},
    Kind<jov::cloud::vr2::TokenClaimsJson, true>{},
    Kind<jov::cloud::vr2::ViewCursorJson, true>{},
    Kind<jov::cloud::vr2::ViewCursorListKeyJson, true>{},
    Kind<jov::cloud::sso::TeamJson, false>{},
    Kind<jov::cloud::sso::TokenResponse, false>{},
    Kind<jov::cloud::sso::TransferResponse, false>{},
    Kind<jov::cloud::sso::OAuthError, false>{},
    Kind<jov::cloud::sso::SuccessResponse, false>{},
    Kind<jov::cloud::sso::SiteJson, false>{},
    Kind<jov::cloud::sso::SystemLink, false>{},
    Kind<jov::cloud::sso::UserProfileJson, false>{},
    Kind<jov::cloud::vr2::ServiceTokenResponse, false>{},
    Kind<jov::cloud::vr2::SequenceTypeRefJson, true>{},
    Kind<jov::cloud::vr2::SequenceShiftJson, true>{},
    Kind<jov::cloud::vr2::SequenceTypeClassJson, true>{},
    Kind<jov::cloud::vr2::TaskAsBuiltJson, true>{},
    Kind<jov::cloud::vr2::TaskExtraJson, true>{},
    Kind<jov::cloud::vr2::DesignObjectRefJson, true>{},
    Kind<jov::cloud::vr2::TaskDesignJson, true>{},
    Kind<jov::cloud::vr2::TaskMaterialsJson, true>{},
    Kind<jov::cloud::vr2::TaskJson, true>{}
);

template <class Record>
std::string WriteRecord(const Record& record)
{
    Document document;
    Value out(rapidjson::kObjectType);
    if (!record.Write(out, document))
        throw std::logic_error("a record writer failed");
    std::string text;
    if (!jov::cloud::json::WriteJsonText(out, text))
        throw std::logic_error("a written record is no JSON text");
    return text;
}

template <class K>
void CheckKind(const Document& document)
{
    typename K::Type record;
    record.Read(document);
    if constexpr (K::hasWriter) {
        const std::string written = WriteRecord(record);
        Document reread;
        if (jov::cloud::json::ParseJsonText(reread, written).IsError())
            throw std::logic_error("a written record does not parse: " + written);
        typename K::Type again;
        again.Read(reread);
        if (WriteRecord(again) != written)
            throw std::logic_error("a record read back from its text writes differently: " + written);
    }
}

template <std::size_t... I>
void CheckKindAt(std::size_t index, const Document& document, std::index_sequence<I...>)
{
    ((index == I ? CheckKind<std::tuple_element_t<I, std::decay_t<decltype(kinds)>>>(document) : void()), ...);
}

template <class K>
std::string KindText(const Document& document)
{
    typename K::Type record;
    record.Read(document);
    if constexpr (K::hasWriter)
        return WriteRecord(record);
    return {};
}

template <std::size_t... I>
std::string KindTextAt(std::size_t index, const Document& document, std::index_sequence<I...>)
{
    std::string text;
    ((index == I ? void(text = KindText<std::tuple_element_t<I, std::decay_t<decltype(kinds)>>>(document)) : void()),
     ...);
    return text;
}

void CheckEntryText(const std::u16string& text)
{
    constexpr std::size_t MaxEntryText = 1003;
    if (text.size() > MaxEntryText)
        throw std::logic_error("an error entry carries an unbounded text");
    for (const char16_t c : text)
        if (c < 0x20 || c == 0x7f)
            throw std::logic_error("an error entry carries a control character");
}

// A failed reply, as the client decodes it: with a blank line in the input,
// what comes before it is the reply's headers and the client reads error
// headers; otherwise all of it is the body.
void CheckErrorReply(std::string_view reply)
{
    constexpr int status = 400;
    // Made once and never destroyed: the transfer library may be gone by
    // the time static objects end.
    static auto& hub = *new jov::cloud::CCoreEventHandling;
    static auto& bodyClient = *new jov::cloud::CQuorvaneCloudClient(&hub, "https://api.test", false);
    static auto& headerClient = *new jov::cloud::CQuorvaneCloudClient(&hub, "https://api.test", true);
    hub.ClearErrors();

    const std::size_t blank = reply.find("\r\n\r\n");
    const bool withHeaders = blank != std::string_view::npos;
    const std::string headers(withHeaders ? reply.substr(0, blank + 4) : std::string_view());
    const std::string_view body = withHeaders ? reply.substr(blank + 4) : reply;
    const std::u16string text =
        jov::cloud::DecodeResponseText(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    if (withHeaders)
        headerClient.ParseErrorHeaders(text, headers, status);
    else
        bodyClient.ParseErrorBody(text, status);

    const auto errors = hub.GetErrors();
    if (errors.size() != 1)
        throw std::logic_error("a failed reply gave " + std::to_string(errors.size()) + " error entries");
    const auto& entry = errors.front();
    CheckEntryText(entry.message);
    CheckEntryText(entry.source);
    if (!withHeaders) {
        Document document;
        const bool parsed = !jov::cloud::json::ParseJsonText(document, jov::cloud::ToUtf8(text)).IsError();
        const bool excerpt = entry.kind == static_cast<int>(jov::cloud::RestErrorKind::HttpStatus);
        if ((!parsed || !document.IsObject()) && (!excerpt || entry.code != status))
            throw std::logic_error("a body that is no JSON object was read as a server's error");
        if (excerpt && entry.message.size() > jov::cloud::RestClientBase::MaxBodyExcerpt + 3)
            throw std::logic_error("the excerpt of an error body is longer than allowed");
    }
}

} // namespace

constexpr std::size_t CloudJsonRecordKinds = std::tuple_size_v<std::decay_t<decltype(kinds)>>;
// The failed reply comes after the records, so that a seed's first byte
// keeps its record whatever kinds are added before it.
constexpr std::size_t ErrorReplyKind = CloudJsonRecordKinds;
constexpr std::size_t CloudJsonKinds = CloudJsonRecordKinds + 1;

int FuzzCloudJsonRecords(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t kind = data[0] % CloudJsonKinds;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (kind == ErrorReplyKind) {
        CheckErrorReply(body);
        return 0;
    }
    Document document;
    if (jov::cloud::json::ParseJsonText(document, body).IsError()) {
        if (!document.IsNull())
            throw std::logic_error("a refused body left a document behind");
        return 0;
    }
    CheckKindAt(kind, document, std::make_index_sequence<CloudJsonRecordKinds>());
    return 0;
}

// For the corpus writer of the tests: how many kinds the first byte picks
// from, and the text that kind `kind` writes after reading `body` (empty for
// a record without a writer, the failed reply or a body that does not parse).
std::size_t CountCloudJsonRecordKinds()
{
    return CloudJsonKinds;
}

std::string RewriteCloudJsonRecord(std::size_t kind, std::string_view body)
{
    Document document;
    if (jov::cloud::json::ParseJsonText(document, body).IsError())
        return {};
    return KindTextAt(kind, document, std::make_index_sequence<CloudJsonRecordKinds>());
}

#ifdef HL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzCloudJsonRecords(data, size);
}
#endif
