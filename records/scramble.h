// Scrambled-hex text: bytes XORed with a short text key, then written as two hex
// digits per byte. Every result fits the 255-byte buffers the stored files were
// made with: longer inputs are cut, never copied past the end.
#pragma once

#include <string>

std::string txt2hex(const char* bytes, int n);            // at most 127 input bytes are encoded
void hex2txt(const char* hex, char* destination);          // destination holds at least 255 bytes; at most 508 digits are read
void xorcrypt(char* buffer, const char* key, int n);       // buffer holds at least n + 1 bytes
std::string hexencrypt(const char* text, const char* key);
// At most 254 decoded bytes; the result holds every decoded byte, zero bytes included.
std::string hexdecrypt(const char* hex, const char* key);
