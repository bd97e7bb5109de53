#pragma once

#include <string>

namespace oesdk_test {

// A certificate authority made at test start, with a server certificate
// for 127.0.0.1 and the test host names, all as PEM files in a folder of
// their own that goes with the object.
class TestCa
{
public:
    explicit TestCa(const std::string& name = "Quorvane Test CA");
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    const std::string& CaFile() const { return m_caFile; }
    const std::string& ServerCertFile() const { return m_serverCertFile; }
    const std::string& ServerKeyFile() const { return m_serverKeyFile; }

    // The host names the server certificate holds besides 127.0.0.1.
    static const char* const HostNames[6];

    // One authority for the whole test program, made on first use.
    static const TestCa& Shared();

private:
    std::string m_folder;
    std::string m_caFile;
    std::string m_serverCertFile;
    std::string m_serverKeyFile;
};

} // namespace oesdk_test
