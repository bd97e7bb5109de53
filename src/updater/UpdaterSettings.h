#pragma once

// What the updater trusts: the root certificates that the feed and the
// download servers are checked against (besides the system's store) and the
// public half of the key that signs each release's installer.

#include <QByteArray>
#include <QString>

namespace hl::updater {

struct UpdaterSettings {
    // Settings keys, in the updater's own settings store.
    static const QString RootCertificatesKey;
    static const QString ReleasePublicKeyKey;

    // PEM certificates; by default the public root of the download server.
    QByteArray rootCertificates;
    // PEM public key (ECDSA P-256); by default the key this build was made
    // with, empty when it was made without one.
    QByteArray releasePublicKey;

    static UpdaterSettings Defaults();
    // Adds the root certificates to those that every TLS connection of the
    // process trusts; the system's store stays trusted as well.
    void TrustRootCertificates() const;
    // The per-user settings of organisation "Quorvane", application
    // "Updater", with the defaults for what they do not hold.
    static UpdaterSettings Load();
};

} // namespace hl::updater
