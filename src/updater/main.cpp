#include "updater/UpdaterProgram.h"

int main(int argc, char* argv[])
{
    return hl::updater::RunUpdater(argc, argv);
}
