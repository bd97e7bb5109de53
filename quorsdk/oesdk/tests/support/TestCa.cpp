/*
 * Makes a certificate authority with OpenSSL and a server certificate signed by it, and writes
 * both, with the server's key, as PEM files to a temporary folder. The constructor works in order
 * through folder, keys, authority, server certificate and files, and a failed TestCaCheck throws
 * from any of these steps. The authority's own key is not written and is gone when the constructor
 * returns, so no further certificate can be signed with it. The destructor removes the folder, so
 * the paths are good while the object lives.
 */
#include "TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace oesdk_test {

const char* const TestCa::HostNames[6] = {"api.test", "us-api.test", "eu-api.test",
                                          "ap-api.test", "web.test", "sso.test"};

namespace {

struct TestCaKeyFree { void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); } };
struct TestCaCertFree { void operator()(X509* cert) const { X509_free(cert); } };
using TestCaKey = std::unique_ptr<EVP_PKEY, TestCaKeyFree>;
using TestCaCert = std::unique_ptr<X509, TestCaCertFree>;

void TestCaCheck(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

// Builds the extension from its text form. The context lets values such as hash and keyid be
// worked out from the two certificates, so the subject must have its key, and the issuer its key
// identifier, beforehand.
void TestCaExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    TestCaCheck(extension != nullptr, "extension");
    X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so this one is freed here.
    X509_EXTENSION_free(extension);
}

TestCaCert TestCaMakeCert(EVP_PKEY* key, const std::string& commonName, long serial)
{
    TestCaCert cert(X509_new());
    TestCaCheck(cert != nullptr, "new");
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which allows for clocks that differ a little, until seven days from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 86400L);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

void TestCaWriteCert(const std::string& path, X509* cert)
{
    BIO* file = BIO_new_file(path.c_str(), "w");
    TestCaCheck(file && PEM_write_bio_X509(file, cert) == 1, "write certificate");
    BIO_free(file);
}

void TestCaWriteKey(const std::string& path, EVP_PKEY* key)
{
    BIO* file = BIO_new_file(path.c_str(), "w");
    TestCaCheck(file && PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
    BIO_free(file);
}

} // namespace

TestCa::TestCa(const std::string& name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "oesdk-ca-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    TestCaCheck(::mkdtemp(buffer.data()) != nullptr, "folder");
    m_folder = buffer.data();
    m_caFile = m_folder + "/ca.pem";
    m_serverCertFile = m_folder + "/server.pem";
    m_serverKeyFile = m_folder + "/server-key.pem";

    TestCaKey caKey(EVP_EC_gen("P-256"));
    TestCaKey serverKey(EVP_EC_gen("P-256"));
    TestCaCheck(caKey && serverKey, "keys");

    TestCaCert ca = TestCaMakeCert(caKey.get(), name, 1);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    TestCaExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    TestCaExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    TestCaExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Signing comes last, since the signature covers the extensions. X509_sign returns the
    // signature's length, or 0 on failure.
    TestCaCheck(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "sign authority");

    TestCaCert server = TestCaMakeCert(serverKey.get(), "api.test", 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    std::string names = "IP:127.0.0.1";
    for (const char* host : HostNames)
        names += std::string(",DNS:") + host;
    TestCaExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    TestCaExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyAgreement");
    TestCaExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    TestCaExtension(server.get(), ca.get(), NID_subject_alt_name, names);
    TestCaExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    TestCaExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    TestCaCheck(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "sign server");

    TestCaWriteCert(m_caFile, ca.get());
    TestCaWriteCert(m_serverCertFile, server.get());
    TestCaWriteKey(m_serverKeyFile, serverKey.get());
}

TestCa::~TestCa()
{
    // The error is taken and dropped, so that a failed removal does not throw from the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

const TestCa& TestCa::Shared()
{
    // Made once even if several threads come here first together, and kept until the program ends.
    static const TestCa shared;
    return shared;
}

} // namespace oesdk_test
