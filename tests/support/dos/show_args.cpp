// ARGS.COM: each argument the start-up hands to main on a line of its own,
// between brackets, so that the DOSBox test sees empty arguments too.

#include "machine/services.h"

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        print_text("[");
        print_text(argv[i]);
        print_text("]\n");
    }
    return argc;
}
