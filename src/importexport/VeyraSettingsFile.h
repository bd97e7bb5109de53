#pragma once

// The cloud configuration of an installation, kept in one settings file of
// the user's configuration folder beside the protection key: the site
// service's addresses, the program's client credential and the transport
// settings of the cloud SDK. Nothing is configured until the file says so.
// Secrets (the client credential, storage keys) are stored only in the
// protected form of utils::ProtectText, and the file is readable by its
// owner alone.

#include "importexport/VeyraSettings.h"
#include "restUtils/ServiceSettings.h"

#include <filesystem>

namespace hl::importexport {

struct VeyraConfiguration {
    VeyraEndpoints endpoints;
    jov::cloud::ServiceSettings service;

    // Addresses and a client credential are set.
    bool IsConfigured() const;
};

// An empty configuration: no addresses, no credential, the SDK's transport
// defaults.
VeyraConfiguration MakeEmptyVeyraConfiguration();

// "cloud.ini" in the protection key's folder.
std::filesystem::path GetVeyraSettingsPath();

// The configuration the file holds; an empty one when there is no file. A
// file that cannot be read, or holds an address that is not https, raises a
// runtime error naming the file and the key.
VeyraConfiguration ReadVeyraSettingsFile(const std::filesystem::path& path);

// Replaces the file (made readable by the user only) with the
// configuration.
void WriteVeyraSettingsFile(const std::filesystem::path& path, const VeyraConfiguration& configuration);

// Makes the configuration the one that new connections and SDK clients of
// the process take.
void ApplyVeyraConfiguration(const VeyraConfiguration& configuration);

// Reads the user's file and applies it; false, with the reason logged and
// an empty configuration applied, when it cannot be read.
bool LoadVeyraSettings();

} // namespace hl::importexport
