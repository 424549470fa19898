#include "cli/file_names.h"

#include <QTextCodec>

namespace {

constexpr int kUtf8Mib = 106;
constexpr ushort kEscapeBase = 0xDC00; // U+DC80..U+DCFF: bytes 0x80..0xFF

bool continuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at `s` (at most `left` bytes) and its
// code point; 0 when it is no well-formed sequence (overlong forms,
// surrogates and code points past U+10FFFF included).
int sequence(const uchar *s, int left, uint *code)
{
    const uchar b = s[0];
    int n;
    uint low, high; // the range the second byte must lie in
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, low = 0x80, high = 0xBF;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (left < n || s[1] < low || s[1] > high)
        return 0;
    uint c = b & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if (!continuation(s[i]))
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    *code = c;
    return n;
}

void append_utf8(QByteArray &out, uint c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-8 that keeps every byte: decoding then encoding gives the bytes back,
// whatever they are. Text converted piece by piece (with a state) is plain
// UTF-8: only whole names need the bytes kept.
class ByteKeepingUtf8 : public QTextCodec {
  public:
    QByteArray name() const override { return "x-deroruv-utf-8-keeping-bytes"; }
    int mibEnum() const override { return -kUtf8Mib; }

  protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override
    {
        if (state)
            return utf8()->toUnicode(in, length, state);
        const auto *s = reinterpret_cast<const uchar *>(in);
        QString out;
        out.reserve(length);
        for (int i = 0; i < length;) {
            uint c = 0;
            const int n = s[i] < 0x80 ? 1 : sequence(s + i, length - i, &c);
            if (n == 1) {
                out += QChar(s[i]);
            } else if (n == 0) {
                out += QChar(ushort(kEscapeBase + s[i]));
                i += 1;
                continue;
            } else if (c >= 0x10000) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(ushort(c));
            }
            i += n;
        }
        return out;
    }

    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override
    {
        if (state)
            return utf8()->fromUnicode(in, length, state);
        QByteArray out;
        out.reserve(length);
        for (int i = 0; i < length; ++i) {
            const ushort u = in[i].unicode();
            if (QChar::isHighSurrogate(u) && i + 1 < length && in[i + 1].isLowSurrogate()) {
                append_utf8(out, QChar::surrogateToUcs4(u, in[i + 1].unicode()));
                ++i;
            } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
                out += char(u - kEscapeBase);
            } else if (QChar::isSurrogate(u)) {
                out += '?';
            } else {
                append_utf8(out, u);
            }
        }
        return out;
    }

  private:
    static QTextCodec *utf8() { return QTextCodec::codecForMib(kUtf8Mib); }
};

} // namespace

void keep_names_as_given()
{
    if (QTextCodec::codecForLocale()->mibEnum() != kUtf8Mib)
        return;
    // Qt keeps every codec made until the program ends.
    QTextCodec::setCodecForLocale(new ByteKeepingUtf8);
}
