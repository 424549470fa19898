// The application command set (class byte 0x0A): what the cartridge
// operations send to the reader of a session, through the command channel.
#pragma once

#include "device/reader_session.h"

#include <cstdint>

// Init command. Bytes written by the send: 512, or 0.
int init_device(ReaderSession &session);
// One read request of 1..8192 bytes; the result of read_reply().
int read_cartridge_block(ReaderSession &session, int address, void *dest, int count);
// Any number of bytes, in requests of at most 8192. Total handed over, or 0
// when a request could not be sent or its reply not read.
int read_cartridge(ReaderSession &session, int address, void *dest, int count);
// 16-bit status value at `address`, low byte first in the reply. When the
// reply cannot be read the result is 0 and *ok (if given) is false.
int read_status(ReaderSession &session, int address, bool *ok = nullptr);
// Save memory write in 500-byte chunks. Bytes written by the send; 0.
int write_save_blocks(ReaderSession &session, int address, const uint8_t *source, int length);
// Bus write / I/O register write. Bytes written by the send: 512, or 0.
int write_cartridge_byte(ReaderSession &session, int address, int value);
int write_io(ReaderSession &session, int address, int value);
// Programming commands: 500-byte (stable, high) or 480-byte (fast) chunks,
// the first 8 bytes of every chunk scrambled in place in `source` with the
// session's key schedule.
// Bytes written by the send; 0.
int program_blocks_stable(ReaderSession &session, int address, uint8_t *source, int length);
int program_blocks_high(ReaderSession &session, int address, uint8_t *source, int length);
int program_blocks_fast(ReaderSession &session, int address, uint8_t *source, int length);
// Device key read (bootloader-channel opcode 0x04) through the application
// side: copies 16 bytes of the reply to `dest`. Bytes read, 0 on failure
// (then `dest` is zeroed).
int read_device_key(ReaderSession &session, uint8_t *dest);
