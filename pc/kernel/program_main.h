// The one program this executable carries: its own main, renamed at build
// time so that the PC's loader calls it, as the C runtime does on DOS.
#pragma once

int program_main(int argc, char* argv[]);
