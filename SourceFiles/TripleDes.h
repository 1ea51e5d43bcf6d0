#pragma once

#include <mbedtls/des.h>

#include <string>

// Three-key triple DES (EDE) in ECB mode over mbed TLS's DES module, used to
// open the enciphered form of the start address.
//
// The key text must be exactly 24 bytes (three 8-byte DES keys in order);
// any other length leaves the object unusable and every decryption empty,
// so a misconfigured key can never silently produce a weaker cipher.
class TripleDes
{
public:
    static constexpr int KeyLength = 24;

    // keyLength 0 means the key text up to its terminating NUL.
    TripleDes(const char* key, int keyLength);
    ~TripleDes();

    TripleDes(const TripleDes&) = delete;
    TripleDes& operator=(const TripleDes&) = delete;

    bool isValid() const { return m_valid; }

    // Decrypts whole 8-byte blocks; input whose length is not a positive
    // multiple of 8 (or an unusable key) gives an empty output. With
    // removePadding the last plain byte counts the bytes to cut off.
    void decrypt(std::string& output, const unsigned char* input, int length, bool removePadding);

private:
    std::string m_keyText;
    mbedtls_des3_context m_schedule;
    unsigned char m_keyMaterial[KeyLength];
    bool m_valid = false;
};
