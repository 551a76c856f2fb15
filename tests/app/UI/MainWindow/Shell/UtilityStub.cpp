// Stands in for one of the separate utility programs the main window starts:
// notes the language it was started with in $TARVO_STUB_OUT/<its name>.txt
// and stays alive until it is killed (or a minute has passed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* folder = std::getenv("TARVO_STUB_OUT");
    if (folder && argc > 0) {
        const char* name = std::strrchr(argv[0], '/');
        name = name ? name + 1 : argv[0];
        const std::string path = std::string(folder) + "/" + name + ".txt";
        if (FILE* out = std::fopen(path.c_str(), "a")) {
            std::fprintf(out, "%s\n", argc > 1 ? argv[1] : "");
            std::fclose(out);
        }
    }
    for (int i = 0; i < 600; ++i)
        usleep(100 * 1000);
    return 0;
}
