// Base64 between files. Nothing in the player calls these; they complete the
// Base64 family.
#pragma once

// Results of the file operations.
constexpr int BASE64_FILE_DONE = 0;
constexpr int BASE64_FILE_CANNOT_OPEN = 1;
constexpr int BASE64_FILE_NO_MEMORY = 2;

// Encodes the bytes of `source` into `target` in 57-byte chunks, 76
// characters each, written without line breaks.
int Base64EncodeFile(const wchar_t* source, const wchar_t* target);

// Decodes the text file `source` line by line (carriage returns and line
// feeds removed) into the binary file `target`.
int Base64DecodeFile(const wchar_t* source, const wchar_t* target);
