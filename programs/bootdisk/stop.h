// The end of the road for a disk the kernel cannot show the sign from: the
// reason on the screen, then a key starts the PC again, for a mended disk.
#pragma once

[[noreturn]] void stop(const char* reason);
