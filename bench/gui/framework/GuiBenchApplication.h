#pragma once

// The application object of the gui benchmarks: offscreen, with data and
// settings in a temporary folder, the persisted classes registered and the
// log quiet, made once and kept to the end of the process (the gui's
// teardown fails once static destruction has begun).

#include "gui/framework/Registrations.h"

#include "utils/Logging.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace hl::gui::bench {

inline void EnsureGuiBenchApplication()
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        static int argc = 1;
        static char name[] = "gui_bench";
        static char* argv[] = {name, nullptr};
        union GuiBenchApplicationStorage {
            GuiBenchApplicationStorage() {}
            ~GuiBenchApplicationStorage() {}
            QApplication application;
        };
        static GuiBenchApplicationStorage storage;
        std::construct_at(&storage.application, argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorvane Project"));
        hl::gui::RegisterClasses();
        // Every object's creation would be logged to the console.
        hl::utils::SetLogLevel(boost::log::trivial::warning);
        return true;
    }();
    (void)ready;
}

} // namespace hl::gui::bench
