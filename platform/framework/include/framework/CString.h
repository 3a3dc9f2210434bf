// CString: a text value held by the tool. Text is UTF-8; lengths count bytes.
#pragma once

#include <framework/Types.h>

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(LPCTSTR text);  // null gives the empty text
    CString(LPCTSTR text, int length);
    explicit CString(std::string text);

    int GetLength() const { return int(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text[std::size_t(index)]; }
    char operator[](int index) const { return GetAt(index); }
    CString Left(int count) const;

    operator LPCTSTR() const { return m_text.c_str(); }
    std::string_view View() const { return m_text; }
    const std::string& Str() const { return m_text; }

    CString& operator=(LPCTSTR text);
    CString& operator+=(const CString& other);
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.m_text == (b ? b : ""); }

private:
    std::string m_text;
};
