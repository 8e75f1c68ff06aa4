/*
 * Asks glibc to return freed heap pages; does nothing elsewhere.
 */
#include "core/FreeBeside.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vesmor {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace vesmor
