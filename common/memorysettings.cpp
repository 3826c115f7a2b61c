#include "common/memorysettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ApplyProgramMemorySettings()
{
#if defined(__GLIBC__)
    // Reading, joining and searching a drawing's elements takes and frees megabytes at a time.
    // By default the C library hands free memory at the heap's top above 128 KiB back to the
    // system and maps large blocks afresh each time; every page handed back is faulted in again
    // by the next operation, which on a large drawing costs more than the work itself. The heap
    // keeps up to 128 MiB free instead, and only blocks above 32 MiB are mapped on their own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}
