#include "importexport/VeyraSettingsFile.h"

#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/ProtectedText.h"

#include <boost/algorithm/string.hpp>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace hl::importexport {
namespace {

namespace pt = boost::property_tree;

constexpr const char* kFileName = "cloud.ini";

struct TextKey {
    const char* key;
    std::string* value;
};

[[noreturn]] void RaiseFileError(const std::filesystem::path& path, const std::string& what)
{
    HL_THROW_MESSAGE("The cloud settings file \"" + path.string() + "\" cannot be read: " + what);
}

std::string ReadText(const pt::ptree& tree, const char* key)
{
    return boost::algorithm::trim_copy(tree.get<std::string>(pt::ptree::path_type(key, '/'), std::string()));
}

// An address of the service: empty, or https with a host.
std::string ReadAddress(const pt::ptree& tree, const char* key, const std::filesystem::path& path)
{
    std::string address = ReadText(tree, key);
    if (!address.empty() && (!boost::algorithm::istarts_with(address, "https://") || address.size() <= 8)) {
        RaiseFileError(path, std::string("\"") + key + "\" is not an https address");
    }
    return address;
}

std::string ReadSecret(const pt::ptree& tree, const char* key, const std::filesystem::path& path)
{
    const std::string stored = ReadText(tree, key);
    if (stored.empty()) {
        return {};
    }
    if (!boost::algorithm::starts_with(stored, "gcm1:")) {
        // Never taken in the clear: a secret typed into the file by hand is
        // refused rather than used unprotected.
        RaiseFileError(path, std::string("\"") + key + "\" is not stored protected");
    }
    return stored;
}

std::vector<std::string> ReadList(const pt::ptree& tree, const char* key)
{
    std::vector<std::string> items;
    const std::string text = ReadText(tree, key);
    if (!text.empty()) {
        boost::algorithm::split(items, text, boost::algorithm::is_space(), boost::algorithm::token_compress_on);
    }
    return items;
}

void ReadStorage(const pt::ptree& tree, const std::string& section, jov::cloud::StorageEndpoint& storage,
    const std::filesystem::path& path)
{
    storage.baseUrl = ReadAddress(tree, (section + "/baseUrl").c_str(), path);
    storage.host = ReadText(tree, (section + "/host").c_str());
    storage.accessKeyId = ReadText(tree, (section + "/accessKeyId").c_str());
    const std::string secret = ReadSecret(tree, (section + "/secretAccessKey").c_str(), path);
    if (!secret.empty()) {
        try {
            storage.secretAccessKey = utils::UnprotectText(secret);
        } catch (const std::exception& error) {
            RaiseFileError(path, section + "/secretAccessKey: " + error.what());
        }
    }
    if (const std::string region = ReadText(tree, (section + "/region").c_str()); !region.empty()) {
        storage.region = region;
    }
    if (const std::string service = ReadText(tree, (section + "/service").c_str()); !service.empty()) {
        storage.service = service;
    }
}

void WriteStorage(pt::ptree& tree, const std::string& section, const jov::cloud::StorageEndpoint& storage)
{
    const auto put = [&](const char* key, const std::string& value) {
        tree.put(pt::ptree::path_type(section + "/" + key, '/'), value);
    };
    put("baseUrl", storage.baseUrl);
    put("host", storage.host);
    put("accessKeyId", storage.accessKeyId);
    put("secretAccessKey", utils::ProtectText(storage.secretAccessKey));
    put("region", storage.region);
    put("service", storage.service);
}

} // namespace

bool VeyraConfiguration::IsConfigured() const
{
    return !endpoints.apiAddress.empty() && !endpoints.webAddress.empty() && !endpoints.protectedCredential.empty();
}

VeyraConfiguration MakeEmptyVeyraConfiguration()
{
    return VeyraConfiguration {VeyraEndpoints(), jov::cloud::ServiceSettings()};
}

std::filesystem::path GetVeyraSettingsPath()
{
    return utils::GetProtectionKeyFolder() / kFileName;
}

VeyraConfiguration ReadVeyraSettingsFile(const std::filesystem::path& path)
{
    VeyraConfiguration configuration = MakeEmptyVeyraConfiguration();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return configuration;
    }
    pt::ptree tree;
    try {
        std::ifstream file(path);
        if (!file) {
            RaiseFileError(path, "it cannot be opened");
        }
        pt::read_ini(file, tree);
    } catch (const pt::ini_parser_error& parseError) {
        RaiseFileError(path, "line " + std::to_string(parseError.line()) + ": " + parseError.message());
    }

    VeyraEndpoints& endpoints = configuration.endpoints;
    endpoints.apiAddress = ReadAddress(tree, "site/apiAddress", path);
    endpoints.webAddress = ReadAddress(tree, "site/webAddress", path);
    endpoints.supportPageAddress = ReadAddress(tree, "site/supportPageAddress", path);
    endpoints.protectedCredential = ReadSecret(tree, "site/credential", path);

    jov::cloud::ServiceSettings& service = configuration.service;
    if (const std::string grant = ReadText(tree, "site/transferGrantType"); !grant.empty()) {
        service.transferGrantType = grant;
    }
    service.proxy = ReadText(tree, "transport/proxy");
    service.extraCaFile = ReadText(tree, "transport/extraCaFile");
    service.connectTo = ReadList(tree, "transport/connectTo");
    service.publicAddressServices = ReadList(tree, "services/publicAddressServices");
    for (const std::string& address : service.publicAddressServices) {
        if (!boost::algorithm::istarts_with(address, "https://")) {
            RaiseFileError(path, "\"services/publicAddressServices\" holds an address that is not https");
        }
    }
    service.supportDirectory = ReadAddress(tree, "services/supportDirectory", path);
    ReadStorage(tree, "supportStorage", service.supportStorage, path);
    ReadStorage(tree, "uploadStorage", service.uploadStorage, path);
    return configuration;
}

void WriteVeyraSettingsFile(const std::filesystem::path& path, const VeyraConfiguration& configuration)
{
    pt::ptree tree;
    const auto put = [&tree](const char* key, const std::string& value) {
        tree.put(pt::ptree::path_type(key, '/'), value);
    };
    const VeyraEndpoints& endpoints = configuration.endpoints;
    const jov::cloud::ServiceSettings& service = configuration.service;
    put("site/apiAddress", endpoints.apiAddress);
    put("site/webAddress", endpoints.webAddress);
    put("site/supportPageAddress", endpoints.supportPageAddress);
    put("site/credential", endpoints.protectedCredential);
    put("site/transferGrantType", service.transferGrantType);
    put("transport/proxy", service.proxy);
    put("transport/extraCaFile", service.extraCaFile);
    put("transport/connectTo", boost::algorithm::join(service.connectTo, " "));
    put("services/publicAddressServices", boost::algorithm::join(service.publicAddressServices, " "));
    put("services/supportDirectory", service.supportDirectory);
    WriteStorage(tree, "supportStorage", service.supportStorage);
    WriteStorage(tree, "uploadStorage", service.uploadStorage);

    std::ostringstream text;
    pt::write_ini(text, tree);
    std::filesystem::create_directories(path.parent_path());
    // Written beside the file and renamed over it: a failed write leaves the
    // old settings, and the new file is never readable by others.
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace);
        file << text.str();
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            HL_THROW_MESSAGE("The cloud settings file \"" + path.string() + "\" cannot be written");
        }
    }
    std::filesystem::rename(temporary, path);
}

void ApplyVeyraConfiguration(const VeyraConfiguration& configuration)
{
    VeyraEndpoints::SetDefault(configuration.endpoints);
    jov::cloud::ServiceSettings::SetDefault(configuration.service);
}

bool LoadVeyraSettings()
{
    try {
        ApplyVeyraConfiguration(ReadVeyraSettingsFile(GetVeyraSettingsPath()));
        return true;
    } catch (const std::exception& error) {
        HL_LOG(warning) << error.what();
        ApplyVeyraConfiguration(MakeEmptyVeyraConfiguration());
        return false;
    }
}

} // namespace hl::importexport
