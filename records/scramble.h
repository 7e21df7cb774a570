// Scrambled-hex text: bytes XORed with a short text key, then written as two hex
// digits per byte. Results are new texts in 255-byte buffers owned by the caller.
#pragma once

#include <string>

std::string txt2hex(const char* bytes, int n);            // at most 127 input bytes are encoded
void hex2txt(const char* hex, char* destination);          // destination holds at least 255 bytes
void xorcrypt(char* buffer, const char* key, int n);       // buffer holds at least n + 1 bytes
std::string hexencrypt(const char* text, const char* key);
std::string hexdecrypt(const char* hex, const char* key);  // at most 254 decoded bytes
