// CString: a UTF-8 text value.
#include <framework/CString.h>

#include <utility>

CString::CString(LPCTSTR text) : m_text(text ? text : "") {}

CString::CString(LPCTSTR text, int length) {
    if (text && length > 0) m_text.assign(text, std::size_t(length));
}

CString::CString(std::string text) : m_text(std::move(text)) {}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(m_text.substr(0, std::size_t(count)));
}

CString& CString::operator=(LPCTSTR text) {
    // The text may point into this very string.
    std::string copy(text ? text : "");
    m_text = std::move(copy);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}
