// Where the operations find things in the cartridge address space the reader
// shows them, and the size of the blocks all cartridge data moves in.
#pragma once

namespace cartridge {

// One ROM bank or one save page; every transfer moves whole blocks of it.
constexpr int kBlockSize = 65536;
// The ROM bank register takes 0..255: 256 banks of 64 KB, 16 MB in all. A ROM
// of n banks sits in the top n, so it always ends with bank 255.
constexpr int kBankCount = 256;
constexpr int kMaxRomSize = kBankCount * kBlockSize;

// The save bank register takes 0..255 as well: the reader reaches at most
// 256 pages of 64 KB of save memory.
constexpr int kSavePageCount = 256;
constexpr int kMaxSaveSize = kSavePageCount * kBlockSize;

constexpr int kSaveWindow = 0x10000;
constexpr int kRomWindow = 0x20000;
constexpr int kSaveBankRegister = 0xC0001;
constexpr int kRomBankRegister = 0xC0002;

// The last kilobyte of the 1 MB space; the game header is its tail.
constexpr int kLastKilobyte = 0xFFC00;
constexpr int kHeaderOffset = 0xFFFF6 - kLastKilobyte;

// Flash command cycles go to these two chip offsets in the ROM window.
constexpr int kFlashUnlock1 = kRomWindow + 0xAAA;
constexpr int kFlashUnlock2 = kRomWindow + 0x555;

// Bank number of block `index` of a ROM of `blocks` banks.
constexpr int rom_bank(int blocks, int index)
{
    return kBankCount - blocks + index;
}

} // namespace cartridge
