/*
 * Checks and copies the key on construction, then decrypts buffers with it one 8-byte block at a
 * time. The key schedule is set up anew in each decrypt() call, and a failure at any stage shows
 * as an empty output, not as an error code.
 */
#include "TripleDes.h"

#include <mbedtls/platform_util.h>

#include <cstring>

TripleDes::TripleDes(const char* key, int keyLength)
{
    // Comes before the early returns, because the destructor frees the schedule even when the key
    // was rejected.
    mbedtls_des3_init(&m_schedule);
    std::memset(m_keyMaterial, 0, sizeof m_keyMaterial);
    if (key == nullptr || keyLength < 0)
        return;
    const size_t length = keyLength == 0 ? std::strlen(key) : static_cast<size_t>(keyLength);
    m_keyText.assign(key, length);
    if (length != KeyLength)
        return;
    std::memcpy(m_keyMaterial, key, KeyLength);
    m_valid = true;
}

TripleDes::~TripleDes()
{
    // Key bytes must not linger in freed memory.
    mbedtls_des3_free(&m_schedule);
    mbedtls_platform_zeroize(m_keyMaterial, sizeof m_keyMaterial);
    if (!m_keyText.empty())
        mbedtls_platform_zeroize(&m_keyText[0], m_keyText.size());
}

void TripleDes::decrypt(std::string& output, const unsigned char* input, int length, bool removePadding)
{
    // The output is emptied before the input is read, so the input must not point into the
    // output's own buffer.
    output.clear();
    if (!m_valid || input == nullptr || length <= 0 || length % 8 != 0)
        return;

    // set3key_dec builds and wipes its own temporary encryption schedule.
    if (mbedtls_des3_set3key_dec(&m_schedule, m_keyMaterial) != 0)
        return;

    output.resize(static_cast<size_t>(length));
    auto* plain = reinterpret_cast<unsigned char*>(&output[0]);
    for (int offset = 0; offset < length; offset += 8) {
        if (mbedtls_des3_crypt_ecb(&m_schedule, input + offset, plain + offset) != 0) {
            output.clear();
            return;
        }
    }

    if (removePadding) {
        // Of 16 plain bytes, a last byte of 5 leaves 11, 0 leaves all 16, and 16 or more leaves
        // nothing.
        const size_t pad = plain[length - 1];
        if (pad >= output.size())
            output.clear();
        else
            output.resize(output.size() - pad);
    }
}
