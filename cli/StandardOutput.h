#pragma once
// Whether what the commands print reached standard output. std::cout goes through stdio, which
// keeps only that a write failed, not why; the buffer installed here passes every write on to
// stdout as before and keeps the cause of the first failure.

namespace quorvel::cli {

// Puts the buffer behind std::cout; call once, before anything is printed.
void watchStandardOutput();

// Flushes standard output. 0 when everything printed was written, else the errno of the first
// failure (EIO when stdio knows only that one happened).
int standardOutputError();

}  // namespace quorvel::cli
