// Prints how many arenas the allocator has once 16 threads, all alive at once, have each
// allocated: with "limit" after HeapArenas::Limit, with "default" under the allocator's own cap.
// Built without the sanitizers, whose allocator stands in for the C library's.
#include "app/HeapArenas.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "limit") && std::strcmp(argv[1], "default"))) {
        std::fprintf(stderr, "usage: heap_arenas_probe limit|default\n");
        return 2;
    }
    if (!std::strcmp(argv[1], "limit") && !HeapArenas::Limit())
        return 3;
    const int threads = 16;
    std::atomic<int> allocated{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&allocated] {
            char* block = static_cast<char*>(std::malloc(4000));
            std::memset(block, 1, 4000);
            ++allocated;
            // Alive until every thread has its arena: an ended thread's arena goes to the next.
            while (allocated.load() < threads)
                std::this_thread::yield();
            std::free(block);
        });
    for (std::thread& worker : workers)
        worker.join();

    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    int arenas = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++arenas;
    std::free(text);
    std::printf("%d\n", arenas);
    return 0;
}
