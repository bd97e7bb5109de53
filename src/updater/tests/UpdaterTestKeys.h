#pragma once

// Keys and certificates made at test time with OpenSSL: a certificate
// authority with a server certificate for 127.0.0.1, and release signing
// keys that sign installers as the release process does.

#include <QByteArray>

#include <memory>

namespace hl::updater::test {

struct UpdaterTestAuthority {
    QByteArray caCertificate;     // PEM
    QByteArray serverCertificate; // PEM, for 127.0.0.1 and localhost
    QByteArray serverKey;         // PEM

    explicit UpdaterTestAuthority(const char* name);
    // Made once per test program.
    static const UpdaterTestAuthority& Trusted();
    static const UpdaterTestAuthority& Other();
};

class UpdaterSigningKey {
public:
    UpdaterSigningKey();
    ~UpdaterSigningKey();
    UpdaterSigningKey(const UpdaterSigningKey&) = delete;
    UpdaterSigningKey& operator=(const UpdaterSigningKey&) = delete;

    QByteArray PublicKey() const; // PEM

    // A signature in pieces, as the server streams a large file.
    void Begin();
    void Add(const char* data, std::size_t size);
    QByteArray End() const; // base64 of the DER signature

    QByteArray Sign(const QByteArray& data);

    static UpdaterSigningKey& Release();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace hl::updater::test
