// Texts in the fixed-size char fields of records and row buffers: UTF-8, always terminated,
// never read past the field's end.
#pragma once

#include <QString>

#include <cstddef>

class CFieldText
{
public:
    // The field's text up to its first zero, or up to its end when it holds none.
    static QString Read(const char* field, size_t size);
    // The text's UTF-8 form, cut at a character boundary so that the terminator fits; the rest
    // of the field is cleared. Nothing for size 0.
    static void Write(char* field, size_t size, const QString& text);
    // Copies a whole field; the copy ends with a zero even when the source did not.
    static void Copy(char* dst, const char* src, size_t size);
    // Compares the two fields as zero-terminated byte strings, within the field size.
    static bool Equal(const char* a, const char* b, size_t size);

    template <size_t N>
    static QString Read(const char (&field)[N])
    {
        return Read(field, N);
    }
    template <size_t N>
    static void Write(char (&field)[N], const QString& text)
    {
        Write(field, N, text);
    }
    template <size_t N>
    static void Copy(char (&dst)[N], const char (&src)[N])
    {
        Copy(dst, src, N);
    }
    template <size_t N>
    static bool Equal(const char (&a)[N], const char (&b)[N])
    {
        return Equal(a, b, N);
    }
};
