/*
 * Passes the command line to RunProgram and returns its result.
 */
#include "gui/app/ProgramMain.h"

int main(int argc, char** argv)
{
    return hl::gui::RunProgram(argc, argv);
}
