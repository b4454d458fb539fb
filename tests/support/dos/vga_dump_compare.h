// The planes, palette and DAC that VGADUMP.COM or VGASCRPT.COM wrote on a
// DOSBox drive against the model's, with the first differences named.
#pragma once

#include "tests/support/dos/dosbox_session.h"
#include "tests/support/dos/vga_script_runner.h"

void expect_same_dump(const vga_script::Dump& ours, const dosbox::Drive& drive);
