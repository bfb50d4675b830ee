// The start-up benchmark's program: the real program entry, ending once the
// launcher is shown and idle.
#include "QuitWhenIdle.h"
#include "shell/ProgramEntry.h"

int main(int argc, char** argv)
{
    return ProgramEntry(argc, argv);
}
