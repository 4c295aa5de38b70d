/*
 * Parses JSON text into a tree of values that tests can index by key and position. Read takes one
 * value by recursive descent: Value looks at the next character and calls itself for the members
 * of arrays and objects, while String and Take consume the pieces between them. These methods
 * share one position in the text and one success flag, which stays cleared after the first error,
 * so a caller checks ok before using the returned tree.
 */
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Just enough of a JSON reader to take the program's output back apart: objects, arrays, strings
// (with \" \\ and \uXXXX below 0x80), numbers, true, false and null. A text that is not JSON
// leaves ok false.
struct tagJson {
    enum class EKind { kNull, kBool, kNumber, kString, kArray, kObject } kind = EKind::kNull;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<tagJson> items;
    std::map<std::string, tagJson> fields;

    // A missing key gives a shared null value instead of failing, so chained lookups such as
    // o["global"]["name"] need no check between them; Has tells an absent key from one whose value
    // is null.
    const tagJson& operator[](const std::string& key) const {
        static const tagJson none;
        const auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
    bool Has(const std::string& key) const { return fields.count(key) != 0; }
};

class CMiniJsonReader {
public:
    // Keeps a reference, so the text must outlive the reader; a temporary lasts through a Read in
    // the same expression.
    explicit CMiniJsonReader(const std::string& text) : m_sText(text) {}
    // The value the whole text holds; ok false when it is not exactly one JSON value.
    tagJson Read(bool* ok) {
        tagJson value = Value();
        // Lets a newline after the value pass, since m_iAt must reach the end of the text.
        Space();
        *ok = m_bOk && m_iAt == m_sText.size();
        return value;
    }

private:
    void Space() {
        while (m_iAt < m_sText.size() && std::isspace(static_cast<unsigned char>(m_sText[m_iAt]))) ++m_iAt;
    }
    // On a mismatch just the spaces are consumed, so a caller may try another character next.
    bool Take(char c) {
        Space();
        if (m_iAt < m_sText.size() && m_sText[m_iAt] == c) {
            ++m_iAt;
            return true;
        }
        return false;
    }
    std::string String() {
        std::string s;
        if (!Take('"')) {
            m_bOk = false;
            return s;
        }
        while (m_iAt < m_sText.size() && m_sText[m_iAt] != '"') {
            char c = m_sText[m_iAt++];
            if (c == '\\' && m_iAt < m_sText.size()) {
                const char e = m_sText[m_iAt++];
                if (e == 'u' && m_iAt + 4 <= m_sText.size()) {
                    c = char(std::strtol(m_sText.substr(m_iAt, 4).c_str(), nullptr, 16));
                    m_iAt += 4;
                } else {
                    c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
            }
            s += c;
        }
        if (!Take('"')) m_bOk = false;
        return s;
    }
    tagJson Value() {
        tagJson v;
        Space();
        if (m_iAt >= m_sText.size()) {
            m_bOk = false;
            return v;
        }
        const char c = m_sText[m_iAt];
        if (c == '{') {
            ++m_iAt;
            v.kind = tagJson::EKind::kObject;
            if (Take('}')) return v;
            do {
                const std::string key = String();
                if (!Take(':')) m_bOk = false;
                // A repeated key keeps its last value.
                v.fields[key] = Value();
            } while (m_bOk && Take(','));
            if (!Take('}')) m_bOk = false;
        } else if (c == '[') {
            ++m_iAt;
            v.kind = tagJson::EKind::kArray;
            if (Take(']')) return v;
            do v.items.push_back(Value());
            while (m_bOk && Take(','));
            if (!Take(']')) m_bOk = false;
        } else if (c == '"') {
            v.kind = tagJson::EKind::kString;
            v.text = String();
        } else if (m_sText.compare(m_iAt, 4, "true") == 0 || m_sText.compare(m_iAt, 5, "false") == 0) {
            v.kind = tagJson::EKind::kBool;
            v.boolean = m_sText[m_iAt] == 't';
            m_iAt += v.boolean ? 4 : 5;
        } else if (m_sText.compare(m_iAt, 4, "null") == 0) {
            m_iAt += 4;
        } else {
            char* end = nullptr;
            v.kind = tagJson::EKind::kNumber;
            v.number = std::strtod(m_sText.c_str() + m_iAt, &end);
            // When strtod consumed nothing this is no number; the cleared flag also ends the
            // enclosing loops.
            if (end == m_sText.c_str() + m_iAt) m_bOk = false;
            m_iAt = size_t(end - m_sText.c_str());
        }
        return v;
    }

    const std::string& m_sText;
    size_t m_iAt = 0;
    bool m_bOk = true;
};
