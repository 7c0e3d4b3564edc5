// Free space of a file system.
#include "Mantle.h"

#include <sys/statvfs.h>

unsigned long long getFileSystemFreeSize(char* path)
{
    struct statvfs info;
    if (path == nullptr || statvfs(path, &info) != 0)
        return 0;
    // Both factors are widened before multiplying: 3,000,000 blocks of 4096 bytes make
    // 12,288,000,000, more than 32 bits hold.
    return static_cast<unsigned long long>(info.f_bavail) *
           static_cast<unsigned long long>(info.f_frsize);
}
