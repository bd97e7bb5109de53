#pragma once

// Checks an ECDSA P-256 signature over the SHA-256 of a file that arrives in
// pieces, so that the file never has to be held or read again.

#include <QByteArray>

#include <memory>

namespace hl::updater {

class SignatureVerifier {
public:
    // publicKey: PEM of an ECDSA P-256 public key; signature: the DER
    // signature, as base64 text or as the raw bytes that "openssl dgst
    // -sha256 -sign" writes. Raises with the reason when either is missing
    // or not usable.
    SignatureVerifier(const QByteArray& publicKey, const QByteArray& signature);
    ~SignatureVerifier();
    SignatureVerifier(const SignatureVerifier&) = delete;
    SignatureVerifier& operator=(const SignatureVerifier&) = delete;

    void Update(const char* data, qint64 size);
    // True when the bytes given so far carry the signature. Ends the check.
    bool Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
    QByteArray m_signature;
};

} // namespace hl::updater
