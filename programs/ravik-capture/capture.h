// One capture: the sign run on the emulated PC, and its screen at the
// steps the options name written to the output file.
#pragma once

#include <stdexcept>

#include "output/output_file.h"
#include "programs/ravik-capture/capture_options.h"
#include "recorder/sign_recorder.h"

namespace capture {

// The options ask for what the sign does not show, or for too large a
// picture; what() says which, in one line.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws CaptureError, OutputError or std::bad_alloc; the file is
// committed on success.
void run_capture(const Options& options, recorder::SignRecorder& sign, output::OutputFile& file);

}  // namespace capture
