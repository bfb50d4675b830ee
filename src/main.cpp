/*
 * Hands the program's arguments to ProgramEntry and returns its exit code.
 */
#include "shell/ProgramEntry.h"

int main(int argc, char** argv)
{
    return ProgramEntry(argc, argv);
}
