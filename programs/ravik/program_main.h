// The DOS program's own main, renamed at build time so that the PC's
// start-up runs first, as the C runtime does on DOS.
#pragma once

int program_main(int argc, char* argv[]);
