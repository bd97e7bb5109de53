/*
 * Sets up logging, registers the domain and presentation classes, prints the version banner and
 * exits with 0, even after a log level is rejected.
 */
#include "domain/Registration.h"
#include "presentation/Registration.h"
#include "utils/Logging.h"

#include <iostream>

int main(int argc, char** argv)
{
    hl::utils::InitLogging({});
    hl::domain::RegisterDomainClasses();
    hl::presentation::RegisterPresentationClasses();
    // The check of argc comes first, since argv[2] is an argument only then.
    if (argc > 2 && std::string(argv[1]) == "--loglevel" && !hl::utils::SetLogLevel(std::string(argv[2]))) {
        HL_LOG(error) << "Unknown log level";
    }
    std::cout << "Quorvane Project " << HL_VERSION << "\n"
              << "The plan model, the scheduler, the haul calculator and the presentation model are built; "
                 "the main window is not available in this version yet.\n";
    return 0;
}
