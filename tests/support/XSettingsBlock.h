/*
 * Builds a settings block in memory: a 12-byte header, then one record for each setting added, its
 * head before its value. The count is kept apart and written only into the copy that Bytes()
 * returns, so settings can still be added afterwards.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A settings manager's block of settings (XSETTINGS), built as the manager lays it out in its
// window, in either byte order.
class CXSettingsBlock {
public:
    explicit CXSettingsBlock(bool bigEndian = false) : m_bBig(bigEndian) {
        m_aBytes = {uint8_t(bigEndian ? 1 : 0), 0, 0, 0};
        Put(7, 4);  // the serial
        Put(0, 4);  // the count, counted as settings are added
    }
    CXSettingsBlock& Integer(const std::string& name, int32_t value) {
        Head(0, name);
        Put(uint32_t(value), 4);
        return *this;
    }
    CXSettingsBlock& String(const std::string& name, const std::string& value) {
        Head(1, name);
        Put(uint32_t(value.size()), 4);
        Padded(value);
        return *this;
    }
    CXSettingsBlock& Colour(const std::string& name) {
        Head(2, name);
        for (int i = 0; i < 4; ++i) Put(0xFFFF, 2);
        return *this;
    }
    // Replaces the running count, so the block can claim more or fewer settings than it holds.
    CXSettingsBlock& Count(uint32_t count) {
        m_iCount = count;
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes = m_aBytes;
        // The count sits at offset 8, behind the byte-order word and the serial: 3 becomes 03 00
        // 00 00, or 00 00 00 03 when big-endian.
        for (int i = 0; i < 4; ++i) bytes[8 + i] = uint8_t(m_iCount >> (8 * (m_bBig ? 3 - i : i)));
        return bytes;
    }

private:
    void Put(uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            m_aBytes.push_back(uint8_t(value >> (8 * (m_bBig ? size - 1 - i : i))));
    }
    void Padded(const std::string& text) {
        m_aBytes.insert(m_aBytes.end(), text.begin(), text.end());
        // Rounding the whole block up to 4 pads just the text, as it starts on a multiple of 4: 5
        // characters take 8 bytes.
        m_aBytes.resize((m_aBytes.size() + 3) / 4 * 4, 0);
    }
    void Head(uint8_t type, const std::string& name) {
        m_aBytes.push_back(type);
        m_aBytes.push_back(0);
        Put(uint32_t(name.size()), 2);
        Padded(name);
        Put(1, 4);  // the setting's serial
        ++m_iCount;
    }

    bool m_bBig;
    uint32_t m_iCount = 0;
    std::vector<uint8_t> m_aBytes;
};
