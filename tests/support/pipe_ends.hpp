// Pipes between a test and the console it drives, as C runtime descriptors
// (the kind Devedizu::console::Attach takes), with one file per system behind them.
#pragma once

#include <string>

namespace testpipe {

// A pipe in binary mode: ends[0] reads, ends[1] writes. False when none can
// be made.
bool Make(int ends[2]);

// What the pipe holds now, read without waiting for more.
std::string ReadAvailable(int readEnd);

// Writes all of `bytes`; false when the pipe did not take them.
bool WriteAll(int writeEnd, const std::string& bytes);

void Close(int fd);

// Whether `fd` is an open descriptor.
bool IsOpen(int fd);

}  // namespace testpipe
