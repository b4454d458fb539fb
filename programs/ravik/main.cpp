#include "programs/ravik/startup.h"

int main(int argc, char* argv[]) { return pc::power_on(argc, argv); }
