// The memory functions the compiler calls for block copies and clears even
// in a freestanding program.  The string instructions use ES:DI and DS:SI,
// and ES = DS in a .COM program.

#include <stddef.h>

extern "C" void* memset(void* destination, int value, size_t count)
{
    void* d = destination;
    asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    return destination;
}

extern "C" void* memcpy(void* destination, const void* source, size_t count)
{
    void* d = destination;
    asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
    return destination;
}
