// A dump's size when the cartridge holds more than the size asked for (its
// header says so, or its data goes on past the header's size): the run asks
// its front end before it reads anything more.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

struct DumpSizeQuestion {
    int32_t header = 0; // bytes the cartridge's header gives
    int32_t data = 0;   // bytes the cartridge holds: the header's, or more
    int32_t chosen = 0; // bytes asked for (the ROM SIZE choice)
    int32_t whole = 0;  // the ROM SIZE choice that holds the whole cartridge
};

// The question for a cartridge whose header gives `header` bytes and whose
// data ends at `data` bytes, dumped at `chosen`; none when the cartridge
// holds no more, or no ROM SIZE choice holds it.
std::optional<DumpSizeQuestion> dump_size_question(int32_t header, int32_t data, int32_t chosen);

// The front end's answer: the bytes to dump, or 0 to call the dump off.
// Called on the run's own thread, which waits for it.
using DumpSizeAnswer = std::function<int32_t(const DumpSizeQuestion &)>;
