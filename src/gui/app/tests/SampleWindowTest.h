#pragma once

// A fixture of the tests that need the main window: a new project holding
// the domain tests' sample plan, with the window's updates settled.

#include "MainWindowTestSupport.h"

#include "gui/framework/Accessors.h"

#include "domain/tests/SampleProject.h"

#include <gtest/gtest.h>

#include <memory>

namespace hl::gui::test {

class SampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureShellTestApplication();
        RemoveTestContexts();
        m_window = MakeTestMainWindow();
        Command("New")->trigger();
        Edit("Sample plan", [this] { m_sample = domain::test::BuildSampleProject(*GetProject()); });
        Settle();
    }
    void TearDown() override
    {
        m_window.reset();
        RemoveTestContexts();
    }
    // Runs the updates the main window queued.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<MainWindow> m_window;
    domain::test::SampleProject m_sample;
};

} // namespace hl::gui::test
