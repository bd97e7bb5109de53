#include "updater/SignatureVerifier.h"

#include "utils/Exception.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstring>

namespace hl::updater {

namespace {

struct VerifierKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct VerifierContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct VerifierBioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, VerifierKeyFree> ReadReleaseKey(const QByteArray& pem)
{
    if (pem.trimmed().isEmpty()) {
        HL_THROW_MESSAGE("No release key is set, so the update cannot be verified.");
    }
    std::unique_ptr<BIO, VerifierBioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    std::unique_ptr<EVP_PKEY, VerifierKeyFree> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    char curve[64] = {};
    if (!key || !EVP_PKEY_is_a(key.get(), "EC") ||
        EVP_PKEY_get_utf8_string_param(key.get(), "group", curve, sizeof curve, nullptr) != 1 ||
        std::strcmp(curve, "prime256v1") != 0) {
        HL_THROW_MESSAGE("The release key is not an ECDSA P-256 public key.");
    }
    return key;
}

// Raw DER of an ECDSA signature, as "openssl dgst -sign" writes it: one
// SEQUENCE with a short-form length that covers the rest of the bytes.
bool IsRawDerSignature(const QByteArray& bytes)
{
    return bytes.size() >= 8 && bytes.size() <= 129 && static_cast<unsigned char>(bytes[0]) == 0x30 &&
           static_cast<unsigned char>(bytes[1]) == bytes.size() - 2;
}

} // namespace

struct SignatureVerifier::State {
    std::unique_ptr<EVP_MD_CTX, VerifierContextFree> context {EVP_MD_CTX_new()};
    bool finished = false;
};

SignatureVerifier::SignatureVerifier(const QByteArray& publicKey, const QByteArray& signature)
    : m_state(std::make_unique<State>())
{
    const auto key = ReadReleaseKey(publicKey);
    if (IsRawDerSignature(signature)) {
        m_signature = signature;
    } else {
        const auto decoded =
            QByteArray::fromBase64Encoding(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty()) {
            HL_THROW_MESSAGE("The update's signature is not readable.");
        }
        m_signature = decoded.decoded;
    }
    if (!m_state->context ||
        EVP_DigestVerifyInit(m_state->context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        HL_THROW_MESSAGE("The update's signature cannot be checked.");
    }
}

SignatureVerifier::~SignatureVerifier() = default;

void SignatureVerifier::Update(const char* data, qint64 size)
{
    if (size > 0 && !m_state->finished) {
        EVP_DigestVerifyUpdate(m_state->context.get(), data, static_cast<size_t>(size));
    }
}

bool SignatureVerifier::Finish()
{
    if (m_state->finished) {
        return false;
    }
    m_state->finished = true;
    return EVP_DigestVerifyFinal(m_state->context.get(), reinterpret_cast<const unsigned char*>(m_signature.constData()),
               static_cast<size_t>(m_signature.size())) == 1;
}

} // namespace hl::updater
