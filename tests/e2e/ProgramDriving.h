#pragma once

// What the tools that drive the real program from outside share: xdotool's answers, waiting for a
// state, and a document written as the editor writes it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "framework/core/EfException.h"
#include "platform/core/HfcFile.h"

// What xdotool prints for the command, its lines.
inline std::vector<std::string> Xdotool(const std::string& command) {
    std::vector<std::string> lines;
    FILE* out = popen(("xdotool " + command + " 2>/dev/null").c_str(), "r");
    if (!out) return lines;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (!text.empty()) lines.push_back(text);
    }
    pclose(out);
    return lines;
}

// Whether done answers true within timeoutMs, asked every pollMs.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs, int pollMs = 100) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

// The document saved at path as the editor saves it.
inline bool SaveDocument(CT2840AllData& document, const std::string& path) {
    CHfcFile file;
    if (!file.Open(path.c_str(), 2)) return false;
    bool saved = false;
    try {
        saved = document.SaveToFile(&file) && file.Commit();
    } catch (CEfException&) {
        saved = false;
    }
    file.Close();
    return saved;
}

// A 16-bit PCM WAVE of frames at rate, each value as value(frame, channel) gives it.
inline void WriteWave(const std::string& path, int channels, uint32_t rate, uint32_t frames,
                      const std::function<int16_t(uint32_t, int)>& value) {
    const uint32_t bytes = frames * uint32_t(channels) * 2;
    std::string data;
    auto put = [&data](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) data.push_back(char((v >> (8 * i)) & 0xFF));
    };
    data += "RIFF";
    put(36 + bytes, 4);
    data += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(uint32_t(channels), 2);
    put(rate, 4);
    put(rate * uint32_t(channels) * 2, 4);
    put(uint32_t(channels) * 2, 2);
    put(16, 2);
    data += "data";
    put(bytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) put(uint16_t(value(i, c)), 2);
    std::ofstream(path, std::ios::binary) << data;
}
