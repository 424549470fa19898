// The bootloader command set (class byte 0xF0), sent to the reader the
// session's maintenance discovery (find_maintenance_reader) found.
#pragma once

#include "device/reader_session.h"

#include <cstdint>

// Bytes written by the send (512), or 0. Bit 0 of `flags`: restart into
// the bootloader rather than the firmware.
int bl_reboot(ReaderSession &session, uint8_t flags);
int bl_finish(ReaderSession &session);
int bl_init(ReaderSession &session);
int bl_erase_page(ReaderSession &session, uint32_t address);
// The block's 16-bit checksum; 0 when the reply read fails.
uint16_t bl_read_checksum(ReaderSession &session, uint32_t address);
// `length` a multiple of 256, 256 bytes per sector. Bytes written; 0.
int bl_write_block(ReaderSession &session, uint32_t address, const uint8_t *data, int length);
// True when the command was written and `count` reply bytes were read.
bool bl_read_device_key(ReaderSession &session, uint8_t *dest, int count);
