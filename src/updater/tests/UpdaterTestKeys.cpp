/*
 * Makes P-256 key pairs, certificates and signatures in memory with OpenSSL and hands them out as
 * PEM or base64 text. An authority signs its own certificate first and then one for the local
 * server, so a client that trusts the former can accept the latter. A signing key takes data in
 * pieces through Begin, Add and End, in this order, or whole through Sign, which runs the same
 * three steps. Both ways share one context, so a signature has to end before the next begins.
 */
#include "UpdaterTestKeys.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <string>

namespace hl::updater::test {

namespace {

struct TestKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct TestCertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct TestBioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct TestDigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using TestKey = std::unique_ptr<EVP_PKEY, TestKeyFree>;
using TestCert = std::unique_ptr<X509, TestCertFree>;

void RequireOpenSsl(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test keys: ") + what);
    }
}

// The callback returns 1 on success, as the PEM_write_bio functions do. The bytes belong to the
// BIO, so they are copied into the result before it is freed.
template <class Write>
QByteArray ToPem(Write write)
{
    std::unique_ptr<BIO, TestBioFree> bio(BIO_new(BIO_s_mem()));
    RequireOpenSsl(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<int>(size));
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    RequireOpenSsl(extension != nullptr, "extension");
    // Adds a copy, so the extension is still owned here and has to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

TestCert NewCertificate(EVP_PKEY* key, const char* commonName, long serial)
{
    TestCert cert(X509_new());
    RequireOpenSsl(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, so a slightly different clock does not matter, until two days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 86400L);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
        reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

} // namespace

UpdaterTestAuthority::UpdaterTestAuthority(const char* name)
{
    TestKey caKey(EVP_EC_gen("P-256"));
    TestKey serverKeyPair(EVP_EC_gen("P-256"));
    RequireOpenSsl(caKey && serverKeyPair, "key pair");

    TestCert ca = NewCertificate(caKey.get(), name, 1);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Hashes the public key, which NewCertificate has already set. The server's authority key
    // identifier is taken from this extension, so it must be in place first.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // The signature covers the names and extensions, so signing comes last. X509_sign returns the
    // signature's length, hence the test for more than zero.
    RequireOpenSsl(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "sign authority");

    TestCert server = NewCertificate(serverKeyPair.get(), "127.0.0.1", 2);
    // A client finds the issuer by this name, so it must equal the subject of the authority.
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyAgreement");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Clients compare the address they connect to with these entries; an IP address needs an IP
    // entry.
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    RequireOpenSsl(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "sign server");

    caCertificate = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
    serverCertificate = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    serverKey = ToPem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, serverKeyPair.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

const UpdaterTestAuthority& UpdaterTestAuthority::Trusted()
{
    static const UpdaterTestAuthority authority("Updater Test CA");
    return authority;
}

// Has a key of its own, so a client that trusts only Trusted() rejects its server certificate.
const UpdaterTestAuthority& UpdaterTestAuthority::Other()
{
    static const UpdaterTestAuthority authority("Updater Stranger CA");
    return authority;
}

struct UpdaterSigningKey::State {
    TestKey key {EVP_EC_gen("P-256")};
    std::unique_ptr<EVP_MD_CTX, TestDigestFree> context;
};

UpdaterSigningKey::UpdaterSigningKey()
    : m_state(std::make_unique<State>())
{
    RequireOpenSsl(m_state->key != nullptr, "signing key");
}

UpdaterSigningKey::~UpdaterSigningKey() = default;

QByteArray UpdaterSigningKey::PublicKey() const
{
    return ToPem([&](BIO* bio) { return PEM_write_bio_PUBKEY(bio, m_state->key.get()); });
}

void UpdaterSigningKey::Begin()
{
    m_state->context.reset(EVP_MD_CTX_new());
    RequireOpenSsl(m_state->context &&
                       EVP_DigestSignInit(m_state->context.get(), nullptr, EVP_sha256(), nullptr, m_state->key.get()) == 1,
        "sign init");
}

void UpdaterSigningKey::Add(const char* data, std::size_t size)
{
    RequireOpenSsl(EVP_DigestSignUpdate(m_state->context.get(), data, size) == 1, "sign update");
}

QByteArray UpdaterSigningKey::End() const
{
    std::size_t size = 0;
    // Without a buffer the call reports the largest possible size. The DER form of an ECDSA
    // signature varies in length, so the second call sets the real size and the array is cut to
    // it.
    RequireOpenSsl(EVP_DigestSignFinal(m_state->context.get(), nullptr, &size) == 1, "signature size");
    QByteArray signature(static_cast<int>(size), '\0');
    RequireOpenSsl(EVP_DigestSignFinal(m_state->context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size) == 1,
        "sign");
    signature.resize(static_cast<int>(size));
    return signature.toBase64();
}

QByteArray UpdaterSigningKey::Sign(const QByteArray& data)
{
    Begin();
    Add(data.constData(), static_cast<std::size_t>(data.size()));
    return End();
}

UpdaterSigningKey& UpdaterSigningKey::Release()
{
    static UpdaterSigningKey key;
    return key;
}

} // namespace hl::updater::test
