/*
 * Creates a self-signed P-256 CA and server certificates signed by it, using OpenSSL, and writes
 * them as PEM files. Each certificate takes the same path: generate a key, fill in the fields, add
 * extensions, sign, write. Signing has to come after all other changes because the signature
 * covers them. The CA's key and certificate stay in memory in Keys for as long as the authority
 * lives, since Issue needs both; only the CA certificate is written out. A failed OpenSSL step
 * ends in an exception through Check.
 */
#include "tests/engine/net/support/TestCertificates.h"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace testing_support {
namespace {

void Check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + step + " failed");
}

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// The context supplies the certificates from which computed values are taken: "hash" is derived
// from the subject's public key, and "keyid:always" copies the issuer's key identifier. The public
// key must therefore be set first, and the issuer must already carry its own identifier.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension is freed in either case, and before Check can
    // throw.
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    Check(added, "adding an extension");
}

// A certificate for `key` named `commonName`; self-signed when issuer is null.
CertPtr NewCert(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer) {
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    X509* c = cert.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    Check(X509_set_version(c, 2) == 1, "version");
    Check(ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1, "serial");
    // Offsets are seconds from now: valid from one hour ago until 24 hours ahead. The early start
    // tolerates a slightly slow clock.
    Check(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "start date");
    Check(X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600) != nullptr, "end date");
    Check(X509_set_pubkey(c, key) == 1, "public key");
    // This pointer belongs to the certificate and must not be freed.
    X509_NAME* name = X509_get_subject_name(c);
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                                     0) == 1,
          "subject");
    // Verifiers link a certificate to its issuer by this name, so it must equal the issuer's
    // subject; a self-signed certificate repeats its own.
    Check(X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
    X509* signer = issuer ? issuer : c;
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    if (issuer) AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    return cert;
}

void Sign(X509* cert, EVP_PKEY* key) {
    // X509_sign returns the signature size, or 0 on failure, hence the comparison with zero.
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "signing");
}

// Writes the certificate when one is given and ignores the key; otherwise writes the key,
// unencrypted because no cipher is passed. The BIO is freed before the result is checked, so a
// failed write does not leak it.
void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    BIO* bio = BIO_new_file(path.string().c_str(), "w");
    Check(bio != nullptr, "opening a PEM file");
    const bool ok = cert ? PEM_write_bio_X509(bio, cert) == 1
                         : PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(bio);
    Check(ok, "writing a PEM file");
}

}  // namespace

struct TestCertificateAuthority::Keys {
    KeyPtr key;
    CertPtr cert;
};

TestCertificateAuthority::TestCertificateAuthority(const std::filesystem::path& d)
    : keys(std::make_unique<Keys>()), dir(d), caFile(d / "ca.pem") {
    keys->key = NewKey();
    keys->cert = NewCert(keys->key.get(), "Throwaway Test CA", 1, nullptr);
    // Basic constraints and the keyCertSign usage together let a verifier accept this certificate
    // as an issuer.
    AddExtension(keys->cert.get(), keys->cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(keys->cert.get(), keys->cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    Sign(keys->cert.get(), keys->key.get());
    WritePem(caFile, keys->cert.get(), nullptr);
}

// Defined here because destroying the unique_ptr needs the complete Keys type, which the header
// only declares.
TestCertificateAuthority::~TestCertificateAuthority() = default;

TestServerCertificate TestCertificateAuthority::Issue(const std::string& name,
                                                      const std::vector<std::string>& dnsNames,
                                                      const std::vector<std::string>& ipAddresses) {
    KeyPtr key = NewKey();
    // The CA itself has serial 1, so issued certificates get 2, 3 and so on, unique within this
    // authority.
    CertPtr cert = NewCert(key.get(), name, nextSerial++, keys->cert.get());
    std::string altNames;
    for (const auto& dns : dnsNames) altNames += (altNames.empty() ? "DNS:" : ",DNS:") + dns;
    for (const auto& ip : ipAddresses) altNames += (altNames.empty() ? "IP:" : ",IP:") + ip;
    AddExtension(cert.get(), keys->cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), keys->cert.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), keys->cert.get(), NID_ext_key_usage, "serverAuth");
    if (!altNames.empty()) AddExtension(cert.get(), keys->cert.get(), NID_subject_alt_name, altNames);
    Sign(cert.get(), keys->key.get());

    // The name is also the file stem, so issuing the same name twice overwrites the earlier pair.
    TestServerCertificate out{dir / (name + ".pem"), dir / (name + "-key.pem")};
    WritePem(out.certFile, cert.get(), nullptr);
    WritePem(out.keyFile, nullptr, key.get());
    return out;
}

}  // namespace testing_support
