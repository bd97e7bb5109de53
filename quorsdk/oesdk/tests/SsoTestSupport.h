#pragma once

#include "RestLoopbackFixture.h"
#include "jovsys/jov_logger.h"
#include "jovsys/jov_logging.h"
#include "jovtext/jov_base64.h"
#include "restUtils/RestText.h"
#include "sso/SSOConnection.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace oesdk_test {

// The program's credentials in the form the connection reads them.
inline std::string SsoCredentialText(const std::string& address, const std::string& clientId,
                                     const std::string& secret)
{
    const std::string plain = address + "\r\n" + clientId + "\r\n" + secret;
    std::string text(jov::base64EncodedSize(plain.size()), '\0');
    jov::base64Encode(plain.data(), plain.size(), text.data(), text.size());
    text.pop_back();
    return text;
}

// The test's own reckoning of object-storage signatures: SHA-256 through
// the digest interface and HMAC written out from its definition.
inline std::string SsoTestSha256(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

inline std::string SsoTestHmac(std::string key, const std::string& data)
{
    if (key.size() > 64)
        key = SsoTestSha256(key);
    key.resize(64, '\0');
    std::string inner(64, '\0');
    std::string outer(64, '\0');
    for (int i = 0; i < 64; ++i) {
        inner[i] = static_cast<char>(key[i] ^ 0x36);
        outer[i] = static_cast<char>(key[i] ^ 0x5c);
    }
    return SsoTestSha256(outer + SsoTestSha256(inner + data));
}

inline std::string SsoTestHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

// Recomputes the signature of a storage PUT from what arrived; the expected
// Authorization value, or empty when a signed header is missing.
inline std::string SsoExpectedAuthorization(const LoggedRequest& request, const jov::cloud::StorageEndpoint& endpoint)
{
    const std::string host = request.Header("host");
    const std::string date = request.Header("x-amz-date");
    const std::string payload = request.Header("x-amz-content-sha256");
    if (host.empty() || date.size() != 16 || payload.empty())
        return {};
    const std::string canonical = request.method + "\n" + request.target + "\n\nhost:" + host +
                                  "\nx-amz-content-sha256:" + payload + "\nx-amz-date:" + date +
                                  "\n\nhost;x-amz-content-sha256;x-amz-date\n" + payload;
    const std::string scope = date.substr(0, 8) + "/" + endpoint.region + "/" + endpoint.service + "/aws4_request";
    const std::string toSign = "AWS4-HMAC-SHA256\n" + date + "\n" + scope + "\n" + SsoTestHex(SsoTestSha256(canonical));
    std::string key = SsoTestHmac("AWS4" + endpoint.secretAccessKey, date.substr(0, 8));
    for (const std::string& part : {endpoint.region, endpoint.service, std::string("aws4_request")})
        key = SsoTestHmac(key, part);
    return "AWS4-HMAC-SHA256 Credential=" + endpoint.accessKeyId + "/" + scope +
           ",SignedHeaders=host;x-amz-content-sha256;x-amz-date,Signature=" + SsoTestHex(SsoTestHmac(key, toSign));
}

// A sign-on connection to "https://sso.test" on the loopback server, with
// two storage buckets that check signatures and answer 403 on a mismatch.
class SsoLoopbackTest : public RestLoopbackTest
{
protected:
    static constexpr const char* ClientId = "client&id+1";
    static constexpr const char* ClientSecret = "sec=ret&x+y";

    void SetUp() override
    {
        RestLoopbackTest::SetUp();
        settings.signOnRequestSeconds = 2;
        settings.supportStorage = Bucket("web.test", "AKIASUPPORT000000001", "Support/Secret/Key/0123456789abcdefghijklm");
        settings.uploadStorage = Bucket("us-api.test", "AKIAUPLOAD0000000002", "Upload+Secret+Key+0123456789abcdefghijklm");
        jov::cloud::ServiceSettings::SetDefault(settings);
        storageEndpoints[settings.supportStorage.host] = settings.supportStorage;
        storageEndpoints[settings.uploadStorage.host] = settings.uploadStorage;
        connection = std::make_unique<jov::cloud::sso::CSSOConnection>(
            &hub, SsoCredentialText("https://sso.test", ClientId, ClientSecret).c_str());
    }

    void TearDown() override
    {
        connection.reset();
        RestLoopbackTest::TearDown();
    }

    static jov::cloud::StorageEndpoint Bucket(const std::string& host, const std::string& key, const std::string& secret)
    {
        jov::cloud::StorageEndpoint endpoint;
        endpoint.baseUrl = "https://" + host;
        endpoint.host = host;
        endpoint.accessKeyId = key;
        endpoint.secretAccessKey = secret;
        return endpoint;
    }

    // What a bucket answers: 403 unless the signature matches.
    LoopbackReply CheckStoragePut(const LoggedRequest& request)
    {
        const auto endpoint = storageEndpoints.find(request.Header("host"));
        if (endpoint == storageEndpoints.end() ||
            request.Header("Authorization") != SsoExpectedAuthorization(request, endpoint->second))
            return Reply(403, "<Error><Code>SignatureDoesNotMatch</Code></Error>");
        return Reply(200);
    }

    // A signed PUT of `target` is taken.
    void ExpectStoragePut(const std::string& target)
    {
        server->Route("PUT", target, [this](const LoggedRequest& request) { return CheckStoragePut(request); });
    }

    // Signed PUTs of any target are taken.
    void AcceptSignedPuts()
    {
        server->RouteRest("PUT", [this](const LoggedRequest& request) { return CheckStoragePut(request); });
    }

    static LoopbackReply Json(int status, const std::string& body) { return Reply(status, body); }

    std::vector<LoggedRequest> RequestsTo(const std::string& method, const std::string& target)
    {
        std::vector<LoggedRequest> found;
        for (const auto& request : server->Requests())
            if (request.method == method && request.target == target)
                found.push_back(request);
        return found;
    }

    // Every line of the hub's log and of the SDK's log file.
    std::string AllLogText()
    {
        std::string text;
        for (const auto& line : LogLines())
            text += line + "\n";
        jov_logging::Flush();
        const std::string path = jov::cloud::ToUtf8(std::u16string(jov_logging::CJovLogger::Instance().GetPath().View()));
        std::ifstream file(path, std::ios::binary);
        text += std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return text;
    }

    std::map<std::string, jov::cloud::StorageEndpoint> storageEndpoints;
    std::unique_ptr<jov::cloud::sso::CSSOConnection> connection;
};

} // namespace oesdk_test
