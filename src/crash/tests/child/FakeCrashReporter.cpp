// Stands in for the crash reporter: writes its arguments, one a line, to
// the file named by HL_FAKE_REPORTER_OUT and exits with HL_FAKE_REPORTER_EXIT.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (const char* out = std::getenv("HL_FAKE_REPORTER_OUT")) {
        if (std::FILE* file = std::fopen(out, "a")) {
            for (int index = 1; index < argc; ++index) {
                std::fprintf(file, "%s\n", argv[index]);
            }
            std::fclose(file);
        }
    }
    const char* exitCode = std::getenv("HL_FAKE_REPORTER_EXIT");
    return exitCode ? std::atoi(exitCode) : 0;
}
