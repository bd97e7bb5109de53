#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud {

// A bucket of cloud object storage that takes signed PUTs. Empty until
// configured; the secret key is never logged.
struct StorageEndpoint
{
    std::string baseUrl;          // "https://..." of the bucket
    std::string host;             // the host part of it, as the "host" header carries it
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string region = "eu-west-1";
    std::string service = "s3";

    bool IsConfigured() const { return !baseUrl.empty() && !host.empty() && !accessKeyId.empty() && !secretAccessKey.empty(); }
};

// Transport settings that every REST client of the process starts from.
// Certificate and host-name checks are always on; these only add trust and
// routing, never take it away.
struct ServiceSettings
{
    // A PEM file of further trusted roots, used beside the system's store.
    std::string extraCaFile;
    // "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" lines: requests for the
    // first pair connect to the second, keeping the name for TLS checks.
    std::vector<std::string> connectTo;
    // Proxy URL for every request; empty uses the system configuration.
    std::string proxy;
    // Transfers without an overall time-out end with code 28 when they move
    // less than one byte a second for this many seconds.
    long stallSeconds = 60;
    // Largest response body held in memory; a longer one ends with code 63.
    std::uint64_t maxBodyBytes = std::uint64_t(256) * 1024 * 1024;
    // Time-out in seconds of the sign-on service's requests.
    long signOnRequestSeconds = 60;
    // Base addresses of the public address echo services, asked in turn:
    // the first two at "/ip", the others at their base address.
    std::vector<std::string> publicAddressServices;
    // Where support files and uploads go.
    StorageEndpoint supportStorage;
    StorageEndpoint uploadStorage;
    // Base address ("https://host") of the remote-support directory that
    // desk pairings are looked up in; empty: no desk can be looked up.
    std::string supportDirectory;
    // The grant type (a "tag:" URI) under which the site service takes a
    // transfer code of the sign-on service in exchange for its own token.
    std::string transferGrantType = "tag:quorvane.com,2019:oauth2:transfer_code";

    // The settings new clients copy; process-wide, thread-safe.
    static ServiceSettings Default();
    static void SetDefault(const ServiceSettings& settings);
};

} // namespace jov::cloud
