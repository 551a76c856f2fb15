/*
 * Passes the arguments to VeskStartup::run and returns its exit code.
 */
#include "VeskStartup.h"

int main(int argc, char** argv)
{
    return VeskStartup::run(argc, argv);
}
