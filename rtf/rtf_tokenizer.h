#pragma once

#include <QByteArrayView>

namespace rtf {

enum class TokenKind {
    End,
    GroupStart,
    GroupEnd,
    ControlWord,   // name, and parameter when hasParameter
    ControlSymbol, // symbol: the character after the backslash
    HexByte,       // byte: the value of \'hh
    Text,          // text: bytes without braces, backslashes or line ends
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QByteArrayView text; // Text bytes, or the control word's name
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
    uchar byte = 0;
};

// Splits RTF bytes into tokens. Never reads past the end, whatever the input: control words are cut
// at maxNameLength letters and parameters at maxParameterDigits digits, so no value overflows.
class Tokenizer
{
public:
    static constexpr int maxNameLength = 32;
    static constexpr int maxParameterDigits = 10;

    explicit Tokenizer(QByteArrayView data)
        : m_data(data)
    {}

    Token next();

    // The second byte of a double-byte character: a following \'hh, or a raw byte that can be
    // one. Returns false, taking nothing, before anything else: a brace or a backslash keeps its
    // meaning.
    bool takeTrailByte(uchar *byte);
    // Takes \binN data: at most the bytes that are left.
    QByteArrayView takeBytes(qint64 count);
    qsizetype size() const { return m_data.size(); }
    // Where the next token starts (the bytes taken so far), and the bytes from a position before it up to there.
    qsizetype position() const { return m_position; }
    QByteArrayView bytesFrom(qsizetype start) const
    {
        return m_data.sliced(start, m_position - start);
    }

private:
    Token controlSequence();
    bool hexByte(uchar *byte);

    QByteArrayView m_data;
    qsizetype m_position = 0;
};

} // namespace rtf
