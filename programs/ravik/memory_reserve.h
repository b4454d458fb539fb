// Memory kept for the way out.  Once an allocation fails, the program still
// has to throw std::bad_alloc (which allocates the exception), give the
// screen back and say why; with the address space used up to the last page
// even that fails, and the C++ runtime aborts.  A reserve taken at start is
// let go at the first allocation that fails, just before the std::bad_alloc
// is thrown; later failures throw as they would without it.
#pragma once

namespace ravik {

// False when not even the reserve can be had: the program cannot run.
bool keep_memory_reserve();

}  // namespace ravik
