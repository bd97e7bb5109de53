/*
 * Gives each test a new sample document and a connection made from its project, on top of the
 * loopback services. SelectSite routes the site replies before it signs in, and only then picks
 * the account and the site. SetUp and TearDown mirror each other, so the services are there for as
 * long as the connection is.
 */
#pragma once

// A project's cloud site connection on the loopback identity and site
// services (VeyraLoopbackServices), with a sample project with import
// settings.

#include "CloudTestSupport.h"
#include "LogCapture.h"
#include "VeyraLoopbackServices.h"
#include "importexport/Exception.h"
#include "importexport/VeyraConnection.h"

#include <memory>
#include <string>

namespace hl::importexport::test {

class VeyraLoopbackTest : public VeyraLoopbackServices {
protected:
    void SetUp() override
    {
        VeyraLoopbackServices::SetUp();
        RegisterCloudTestClasses();
        document = domain::test::MakeSampleDocument(&sample);
        connection = std::make_unique<VeyraConnection>(document->GetProject(), Endpoints());
        connection->SetSignOnLimit(std::chrono::seconds(2));
    }

    void TearDown() override
    {
        // The connection was made from the document's project, so it goes first.
        connection.reset();
        document.reset();
        VeyraLoopbackServices::TearDown();
    }

    void SignIn()
    {
        RouteLogin();
        ASSERT_EQ(connection->Login(UserName, Password), "refresh-1");
    }

    // Signed in with account "a" and site "site-1" selected.
    void SelectSite()
    {
        RouteSites();
        SignIn();
        connection->SetAccount("a");
        connection->SetSite("site-1");
    }

    CartivoImportSettings& Settings()
    {
        CartivoImportSettings* settings = CartivoImportSettings::Find(document->GetProject());
        if (!settings) {
            // Reached only when Find gives null, so a project that already has settings gains no
            // edit step.
            document->Edit("Settings", [&] { settings = &CartivoImportSettings::Get(document->GetProject()); });
        }
        return *settings;
    }

    domain::test::SampleProject sample;
    std::unique_ptr<domain::test::Document> document;
    std::unique_ptr<VeyraConnection> connection;
};

} // namespace hl::importexport::test
