// The allocator's arenas. The C library gives threads arenas of their own, up to eight per
// processor, and a block stays in the arena it came from: the free pages left among live blocks
// add up over every arena, and a trim gives back neither those nor the tops of the threads'
// arenas. The client's threads come and go with its devices' connections; with an arena each,
// its resident memory kept rising in long runs while what it held stayed flat.
#pragma once

class HeapArenas
{
public:
    static constexpr int MAX_ARENAS = 1;

    // Caps the arenas at MAX_ARENAS. Call first thing in main, before any thread starts: a
    // thread keeps the arena it was given. False when the allocator refused.
    static bool Limit();
};
