/*
 * Builds expat's 256-entry byte map for three single-byte encodings from Qt's codec tables. The
 * name selects a codec, each byte from 0x80 up is decoded on its own, and the result is adjusted
 * by encoding before the finished map is copied out.
 */
#include "jovxml/XmlExpatEncodings.h"

#include <QTextCodec>

#include <cctype>
#include <cstring>

namespace jov {

namespace {

// Both names must end together, so a mere prefix does not match. The casts matter because
// std::tolower is undefined for negative char values.
bool SameName(const char* name, const char* expected)
{
    for (; *name != 0 && *expected != 0; ++name, ++expected) {
        if (std::tolower(static_cast<unsigned char>(*name)) != std::tolower(static_cast<unsigned char>(*expected))) {
            return false;
        }
    }
    return *name == 0 && *expected == 0;
}

// The code point of a byte in the toolkit's table of the encoding; -1 when
// the table has none.
int Decode(QTextCodec& codec, int byte)
{
    const char ch = static_cast<char>(byte);
    const QString text = codec.toUnicode(&ch, 1);
    if (text.size() != 1 || text.at(0) == QChar::ReplacementCharacter) {
        return -1;
    }
    return text.at(0).unicode();
}

} // namespace

bool FillSingleByteEncoding(const char* name, XML_Encoding* info)
{
    if (name == nullptr || info == nullptr) {
        return false;
    }
    enum class Kind { windows1252, windows1251, iso8859_2 };
    Kind kind;
    const char* codecName;
    if (SameName(name, "Windows-1252")) {
        kind = Kind::windows1252;
        codecName = "windows-1252";
    } else if (SameName(name, "Windows-1251")) {
        kind = Kind::windows1251;
        codecName = "windows-1251";
    } else if (SameName(name, "ISO-8859-2")) {
        kind = Kind::iso8859_2;
        codecName = "ISO-8859-2";
    } else {
        return false;
    }
    QTextCodec* codec = QTextCodec::codecForName(codecName);
    if (codec == nullptr) {
        return false;
    }
    // Filled locally and copied at the end, after the last return that reports failure.
    int map[256];
    for (int byte = 0; byte < 256; ++byte) {
        if (byte < 0x80) {
            map[byte] = byte;
            continue;
        }
        const int codePoint = Decode(*codec, byte);
        switch (kind) {
        case Kind::windows1252:
            // The five bytes the table leaves undefined stand for themselves.
            map[byte] = codePoint >= 0 ? codePoint : byte;
            break;
        case Kind::windows1251:
            map[byte] = byte == 0x98 ? -1 : codePoint;
            break;
        case Kind::iso8859_2:
            // The bytes 0x80 to 0x9F are refused whatever the codec makes of them.
            map[byte] = byte < 0xA0 ? -1 : codePoint;
            break;
        }
    }
    std::memcpy(info->map, map, sizeof map);
    info->data = nullptr;
    // No convert function is needed, since the map has no entry for a multi-byte sequence.
    info->convert = nullptr;
    info->release = nullptr;
    return true;
}

} // namespace jov
