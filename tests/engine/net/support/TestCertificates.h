#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A server certificate and its private key, as PEM files.
struct TestServerCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

// A throwaway certificate authority made at test time (EC P-256, valid for a day), so that no key is
// ever kept in the repository. Throws std::runtime_error when OpenSSL refuses a step.
class TestCertificateAuthority {
public:
    // Writes the CA certificate to dir/"ca.pem".
    explicit TestCertificateAuthority(const std::filesystem::path& dir);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    const std::filesystem::path& CaFile() const { return caFile; }

    // A server certificate for these names, signed by this CA, written to dir/name.pem and dir/name-key.pem.
    TestServerCertificate Issue(const std::string& name,
                                const std::vector<std::string>& dnsNames = {"localhost"},
                                const std::vector<std::string>& ipAddresses = {"127.0.0.1"});

private:
    struct Keys;
    std::unique_ptr<Keys> keys;
    std::filesystem::path dir;
    std::filesystem::path caFile;
    long nextSerial = 2;
};

}  // namespace testing_support
