#pragma once

#include <cstdarg>
#include <string>

// What each character width needs from the run time; defined in CStringT.cpp.
template <typename CharT>
struct StringTraits;

template <>
struct StringTraits<wchar_t> {
    // A "%s" takes a wide string, as the class library's wide formatting does.
    static std::wstring format(const wchar_t* format, va_list args);
    static bool isSpace(wchar_t c);
};

template <>
struct StringTraits<char> {
    static std::string format(const char* format, va_list args);
};

// Owning string with the handful of operations the tools use.
template <typename CharT>
class CStringT {
public:
    CStringT() = default;
    CStringT(const CharT* text) : text_(text ? text : std::basic_string<CharT>()) {}
    CStringT(const CharT* text, int length) : text_(text, length) {}

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    const CharT* GetString() const { return text_.c_str(); }
    // Writable, NUL-terminated, GetLength() characters long; for APIs that take a non-const buffer.
    CharT* GetBuffer() { return &text_[0]; }

    void Format(const CharT* format, ...)
    {
        va_list args;
        va_start(args, format);
        FormatV(format, args);
        va_end(args);
    }
    void FormatV(const CharT* format, va_list args) { text_ = StringTraits<CharT>::format(format, args); }

    // Index of the first occurrence of text, or -1.
    int Find(const CharT* text) const
    {
        auto at = text_.find(text);
        return at == std::basic_string<CharT>::npos ? -1 : static_cast<int>(at);
    }

    // Never reaches past the end; starting at or after the end gives the empty string.
    CStringT Mid(int first, int count) const
    {
        long long length = GetLength();
        long long i = first < 0 ? 0 : first;
        long long n = count < 0 ? 0 : count;
        if (i + n > length)
            n = length - i;
        if (i > length)
            n = 0;
        CStringT part;
        if (n > 0)
            part.text_ = text_.substr(static_cast<size_t>(i), static_cast<size_t>(n));
        return part;
    }
    CStringT Mid(int first) const { return first < 0 ? Mid(0, GetLength()) : Mid(first, GetLength() - first); }

    // Removes every occurrence of c; returns how many there were.
    int Remove(CharT c)
    {
        int removed = 0;
        std::basic_string<CharT> kept;
        for (CharT x : text_) {
            if (x == c)
                ++removed;
            else
                kept.push_back(x);
        }
        text_.swap(kept);
        return removed;
    }

    CStringT& Trim()
    {
        size_t begin = 0, end = text_.size();
        while (begin < end && StringTraits<CharT>::isSpace(text_[begin]))
            ++begin;
        while (end > begin && StringTraits<CharT>::isSpace(text_[end - 1]))
            --end;
        text_ = text_.substr(begin, end - begin);
        return *this;
    }

    int Compare(const CharT* other) const { return text_.compare(other); }
    friend bool operator==(const CStringT& a, const CharT* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CStringT& a, const CharT* b) { return a.Compare(b) != 0; }

private:
    std::basic_string<CharT> text_;
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
